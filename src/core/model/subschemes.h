// SPDX-License-Identifier: GPL-3.0-or-later
// What the rest of the core and the editor ask about subschemes without knowing their class: the
// ports of a box, the level an element lies on, the level the editor shows, signal paths, the load
// check. The box itself is elements/subscheme.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/item.h"

namespace kelvo {

// The box's ports, in the order of their vertical positions inside (then horizontal, then index):
// element indices.
struct TSubschemePorts {
    std::vector<int32_t> Inputs, Outputs;
};
const TSubschemePorts& PortsOf(int32_t Box);
const TSubschemePorts& PortsOfBox(const TItem& Box);
// The box's index, found without a search of the scheme.
int32_t BoxIndexOf(const TItem& Box);
// Whether E is a port of the subscheme it lies in directly: its box, whether an input, and its number.
struct TPortPlace {
    int32_t Box = -1;
    bool Input = false;
    int32_t Number = -1;
};
TPortPlace PortPlaceOf(const TItem& E);
// Whether an element of this kind and name would be an input (output) port inside a subscheme.
bool IsInputPortKind(const TItem& E);
bool IsOutputPortKind(const TItem& E);
// Port answers are worked out again after any edit (names, positions, elements).
void SubschemePortsChanged();

// The level a wire on E's pin lies on: E's parent, or for a port's outer pin (a source's input, a
// lamp's or voltmeter's output; AtInput tells which side) the level around its box.
int32_t OuterLevelOf(const TItem& E, bool AtInput);
// The nearest subscheme the element lies in (-1 at the top level).
int32_t SubschemeOf(const TItem& E);
// The element and pin an outer wire joins for pin Pin of element Item, an input when Input: a
// box's pin is its port's (whose pin is made when missing, reported to the open edit); any other
// element answers itself.
void ResolvePortPin(int32_t& Item, int32_t& Pin, bool Input);

// Gives every subscheme from index First on whose name another element of its level has already
// a name of its own (ha, ha2, ha3...): copies pasted side by side stay apart in signal paths.
void RenamePastedSubschemes(size_t First);

// The load check: every subscheme's port names are unique among its inputs and among its
// outputs, and a port's outer pin is joined from outside its box. "Ok" or the fault.
std::string CheckSubschemes();

// The subscheme the editor shows the inside of (-1: the top level) and its path of names.
int32_t ShownSubscheme();
void ShowSubscheme(int32_t Box);
// Whether the view shows E: its nearest subscheme is the one shown.
bool ShownInView(const TItem& E);
// A new element placed at absolute X, Y of the view goes on the level shown.
void PlaceOnShownLevel(TItem& E);
// "Схема › add4 › fa2" for the shown subscheme.
std::string ShownPath();
// The signal path of E for dumps and tables: the names of the subschemes it lies in and its own,
// joined by dots ("add4.fa2.S").
std::string SignalPath(const TItem& E);
// Whether Path names E: its own name at the top level, its signal path inside a subscheme.
bool NamedByPath(const TItem& E, const std::string& Path);
// The names of the subschemes E lies in, the outermost first (empty at the top level).
std::vector<std::string> SubschemeNamesOf(const TItem& E);
// The element a path names ("add4.fa2.S"): each name a child of the subscheme before; -1 when none.
int32_t ElementAtPath(const std::string& Path);

} // namespace kelvo
