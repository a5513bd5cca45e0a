// SPDX-License-Identifier: GPL-3.0-or-later
// Making a subscheme of part of a scheme and taking one apart again, each one edit: the circuit
// computes the same before and after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/seams/canvas.h"

namespace kelvo {

// Moves the selected elements of the level shown (the top level or the inside of the shown
// subscheme) into a new subscheme named Name placed where they were. Every link that crossed the
// selection's border goes through a new port: a named source inside for a link coming in, a named
// lamp for one going out, the outer wire joined to the box's pin. Answers the box's index, -1 when
// nothing was selected.
int32_t MakeSubscheme(TCanvas& Canvas, const std::string& Name);
// Puts the inside of subscheme Box back on the level around it: every port joined on both sides
// gives way to a direct join of its wires, the others stay as plain sources and lamps; the box goes.
// Answers false when Box is no subscheme.
bool UnmakeSubscheme(TCanvas& Canvas, int32_t Box);
// Makes the whole scheme of the file Text (a scheme file's content) one subscheme at X, Y on the
// level shown, remembering FileName. Answers "Ok" with Box set, or the load's error.
std::string InsertSubschemeFromText(TCanvas& Canvas, const std::string& Text, const std::string& FileName,
                                    double X, double Y, int32_t& Box);
// Replaces the inside of every subscheme that came from FileName by the file's scheme (Text),
// keeping the outer wires by pin name. Answers "Ok" or the load's error; Gone gets the names of
// pins that are no longer there (their wires are cut), Count the number of subschemes updated.
std::string UpdateSubschemesFromText(TCanvas& Canvas, const std::string& Text, const std::string& FileName,
                                     std::vector<std::string>& Gone, int32_t& Count);
// A name for a new subscheme that no element of the level shown has yet ("sub1", "sub2"...).
std::string FreeSubschemeName();

} // namespace kelvo
