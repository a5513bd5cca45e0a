// SPDX-License-Identifier: GPL-3.0-or-later
// Readers and writers of the fields that many element records share.
#pragma once

#include <string>

#include "core/model/item.h"

namespace kelvo {

// "...=<real>;" from the front of S; false when a delimiter is missing or the text is no number.
bool ReadReal(std::string& S, double& Value);
// "...=<32-bit integer>;".
bool ReadInt(std::string& S, int32_t& Value);
// "...=<V>;" (or "...=<V>" ending the record) where V must be a number: on success V is stored and
// S moves past it; on
// failure S is left starting at the bad text, which the caller's error text then shows.
bool ReadValue(std::string& S, double& V);
bool ReadValue(std::string& S, int32_t& V);
// "x=<X>; y=<Y>;", each stored as soon as it is read.
// The text of the field ReadValue would read next, from its value on (for error texts).
std::string ValueText(const std::string& S);
bool ReadPosition(std::string& S, TItem& Item);
// "Color=<colour text>;"; answers "Ok" when read, else Parser + ": Unknown error" for a missing
// field or Parser + ": Invalid color " + the text.
std::string ReadColor(std::string& S, int32_t& Color, const std::string& Parser);
// " Inputs:<list>; Outputs:<list>": the input list runs to the next ";" (none there: no inputs,
// which is how records with only an output list read), the output list to the end.
std::string ReadPinLists(std::string& S, TItem& Item);
// "x=..; y=..; Inputs:..; Outputs:..", the tail of most element records.
std::string PositionAndPins(TItem& Item);

} // namespace kelvo
