// The operations that join two pins by a new wire element of the scheme.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace kelvo {

// Finishes NewConnector, drawn from an output, on input SelectedInp of element I.
// Answers the new wire's index, or -1 (nothing changed) when a pin involved does not exist.
int32_t ConnectOutputToInput(TCanvas& Canvas, int32_t I);
// Finishes NewConnector, drawn from an input, on output SelectedOutp of element I.
int32_t ConnectInputToOutput(TCanvas& Canvas, int32_t I);
// Joins output FromOutput of FromItem to input ToInput of ToItem by a new wire.
int32_t Connect2Items(TCanvas& Canvas, int32_t FromItem, int32_t FromOutput, int32_t ToItem, int32_t ToInput);

} // namespace kelvo
