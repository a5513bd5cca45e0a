// SPDX-License-Identifier: GPL-3.0-or-later
// Value change dumps (the IEEE 1364 VCD format) of signals from the simulation's history: one time
// step per pass, $timescale 100 ms; a signal whose values are all 0 or 1 is a 1-bit wire, any other
// a real.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/simulation/history.h"

namespace kelvo {

// The dump of Signals over passes From..To (clamped to the passes the history keeps).
void WriteVcd(std::ostream& Out, const std::vector<TSignal>& Signals, uint32_t From, uint32_t To);
// Writes the dump to FileName through a temporary file; "Ok" or the reason.
std::string WriteVcdFile(const std::string& FileName, const std::vector<TSignal>& Signals, uint32_t From,
                         uint32_t To);

} // namespace kelvo
