// SPDX-License-Identifier: GPL-3.0-or-later
// The low-level edits every higher operation (undo, redo, paste) is built from: an element made
// from its record, renumbering of references, removing and inserting elements at any index, and
// the check of the link invariant.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/item.h"

namespace kelvo {

// A new element parsed from a whole record line ("Keyword rest", as AsString writes it);
// nullptr with Error set when the keyword is unknown or the record refused. The record is read
// as one of the current file version, whatever file was loaded last.
std::unique_ptr<TItem> ItemFromRecord(const std::string& Record, std::string& Error);

// Passes every reference of Item (pins, parent, the element's own index lists) through NewIndex;
// a pin whose element maps to -1 is cut (both of its fields become -1).
void RenumberReferences(TItem& Item, const std::function<int32_t(int32_t)>& NewIndex);

// Removes the elements at the ascending indices Drop and inserts the elements of Put at their
// ascending final indices, renumbering the references of every element that stays (references to
// removed elements are cut). The inserted elements' own references are taken as final. Answers
// false, with nothing changed, when an index does not fit.
using TPlacedItems = std::vector<std::pair<int32_t, std::unique_ptr<TItem>>>;
bool RemoveAndInsertItems(const std::vector<int32_t>& Drop, TPlacedItems Put);

// Joins output FromOutput of element From to input ToInput of element To, both ends at once;
// answers false, with nothing changed, when either pin does not exist. Whatever either pin was
// joined to before is not touched (callers join free pins).
bool LinkPins(int32_t From, int32_t FromOutput, int32_t To, int32_t ToInput);

// The history's report to its open action that the element is about to change, with no more
// said of how than a geometry change; the first report of an element in an action keeps its state
// before. Code that changes elements reports through the edit instead (TEdit::Report and its
// companions, edit.h), which says how; these stay for driving the history directly, as its tests
// do. Removal and insertion report themselves (RemoveAndInsertItems); elements made during the
// action need no report.
void TouchItem(int32_t Index);
void TouchItem(const TItem* Item);
// The element and every element its pins are joined to: a pin change reaches both ends.
void TouchLinked(int32_t Index);
void TouchLinked(const TItem* Item);
// Every element whose parent chain leads to Index (a net's inner elements), and Index itself.
void TouchWithChildren(int32_t Index);
// Rebuilds the layer lists of every neural net in the scheme.
void BuildAllNeuronsLayers();

// The link invariant: every index names an existing element and pin and every pin link is
// answered by the pin it names. Answers "Ok" or a text naming the first fault.
std::string CheckLinkInvariant();
// The same for the elements at Indices only: their parents exist and lead to no loop, their pins
// name existing pins that answer. After an edit that reported what it changed, these are the only
// places where the invariant can have broken.
std::string CheckLinksAt(const std::vector<int32_t>& Indices);

} // namespace kelvo
