// SPDX-License-Identifier: GPL-3.0-or-later
// The operations that join two pins by a new wire element of the scheme, and the node a used
// output fans out through.
#pragma once

#include <cstdint>

#include "core/model/scheme.h"
#include "core/seams/canvas.h"

namespace kelvo {

class TNode;

// Finishes the wire in hand, drawn from an output, on input Input of element I (the wire in hand
// becomes a wire of the scheme and the hand is empty). Answers the new wire's index, or -1
// (nothing changed) when a pin involved does not exist.
int32_t ConnectOutputToInput(TCanvas& Canvas, TWireInHand W, int32_t I, int32_t Input);
// Finishes the wire in hand, drawn from an input, on output Output of element I.
int32_t ConnectInputToOutput(TCanvas& Canvas, TWireInHand W, int32_t I, int32_t Output);
// The editor's entry points: NewConnector on input SelectedInp (output SelectedOutp) of element I.
int32_t ConnectOutputToInput(TCanvas& Canvas, int32_t I);
int32_t ConnectInputToOutput(TCanvas& Canvas, int32_t I);
// Joins output FromOutput of FromItem to input ToInput of ToItem by a new wire.
int32_t Connect2Items(TCanvas& Canvas, int32_t FromItem, int32_t FromOutput, int32_t ToItem, int32_t ToInput);
// Output O of element I feeds a wire already: a node put just right of the pin takes that wire
// over and is fed by the output through a short wire, so that more wires can leave the node.
// When the wire already goes to a node, that node is answered.
// Answers the node, nullptr when the output feeds something else or the element is nested.
TNode* InsertFanOutNode(TCanvas& Canvas, int32_t I, int32_t O);
// The wire on input Inp of element I is taken off: it goes, and the editor's wire in hand
// (NewConnector), from the same source output with the same route, takes its place, to be put on
// another input. False, with nothing changed, when a wire is in hand already or the input is not
// fed by a plain wire from an element's output (a wire fed by a wire or a bus follows their rules).
bool TakeUpWireEnd(TCanvas& Canvas, int32_t I, int32_t Inp);

} // namespace kelvo
