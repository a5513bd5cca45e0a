// SPDX-License-Identifier: GPL-3.0-or-later
// Scheme fragments for the clipboard: a selection with its children and the wires between its
// elements, renumbered into a self-contained scheme text (the file format, so a fragment is also
// a scheme file), and pasting such a text as new elements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/seams/canvas.h"

namespace kelvo {

constexpr const char* FragmentMimeType = "application/x-kelvo-scheme";

// The elements of Indices, the children of every element taken (at any depth) and every wire
// whose ends are all taken, as a fragment text; links to elements left behind are cut the way
// removing those elements would cut them. An element whose parent stays behind keeps its place
// in the scheme. Empty when nothing is taken.
std::string CopyFragment(TCanvas& Canvas, const std::vector<int32_t>& Indices);
// The same for the selected elements.
std::string CopySelectedFragment(TCanvas& Canvas);

// Appends the elements of a fragment text, moved by DX, DY scheme units, and leaves exactly them
// selected. Answers "Ok" (Count set), or a Russian message with nothing changed when Text is no
// fragment.
std::string PasteFragment(const std::string& Text, double DX, double DY, int32_t* Count = nullptr);

// The scheme point of the fragment's top left element corner (the least X and Y of its
// top-level elements); false when Text is no fragment.
bool FragmentOrigin(const std::string& Text, double& X, double& Y);

} // namespace kelvo
