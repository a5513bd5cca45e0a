// SPDX-License-Identifier: GPL-3.0-or-later
// The executable's four-part version, recorded by the build.
#pragma once

#include <array>
#include <string>

namespace kelvo {

std::array<int, 4> AppVersion();
std::string AppVersionString();

} // namespace kelvo
