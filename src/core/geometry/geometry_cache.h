// SPDX-License-Identifier: GPL-3.0-or-later
// Positions that painting and the scheme's bounds read many times over: the offset an element
// gets from its parents, and where a wire fed by another wire starts. While a TGeometryScope
// is alive each is worked out once per element, so that a sweep over the scheme stays linear
// however deep parents nest or however long a chain of wires runs. The scheme must not change
// while a scope is alive (painting and the bounds change nothing).
#pragma once

#include <cstdint>

namespace kelvo {

class TCanvas;

class TGeometryScope {
  public:
    TGeometryScope();
    ~TGeometryScope();
    TGeometryScope(const TGeometryScope&) = delete;
    TGeometryScope& operator=(const TGeometryScope&) = delete;
};

// The sum of GetX / GetY of element Parent and of every element above it. The chain is cut
// where it would meet an element again (a parent cycle) and after as many steps as the scheme
// has elements, so a broken file gives a defined offset and never a hang.
void AncestorOffset(int32_t Parent, double& X, double& Y);

// Where the route of wire Wire ends: its start plus the sum of its segments. A chain of wires
// feeding one another is followed back to the first wire fed by an element other than a wire;
// false when the chain never reaches one (a wire feeding itself, a ring of wires) or an input
// on the way names no pin.
bool WireRouteEnd(TCanvas& Canvas, int32_t Wire, double& X, double& Y);

} // namespace kelvo
