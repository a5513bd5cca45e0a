// SPDX-License-Identifier: GPL-3.0-or-later
// Builds adders the way a user would with subschemes: the shipped half adder pasted and wrapped,
// a full adder of two of them wrapped again, a four-bit ripple adder of four full adders.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/elements/gates.h"
#include "core/elements/lamp.h"
#include "core/elements/on_off.h"
#include "core/elements/subscheme.h"
#include "core/elements/subscheme_edit.h"
#include "core/model/fragment.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"

namespace kelvo::test {

inline std::string HalfAdderText() {
    std::ifstream F(KELVO_EXAMPLES "/half_adder.kvo", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
}

// Joins output pin Out of From to input pin In of To with a wire; a box's pins are its ports'.
inline int32_t Wire(TCanvas& C, int32_t From, int32_t Out, int32_t To, int32_t In) {
    ResolvePortPin(From, Out, false);
    ResolvePortPin(To, In, true);
    return Connect2Items(C, From, Out, To, In);
}

inline int32_t Place(std::unique_ptr<TItem> E, double X, double Y) {
    E->TheX = X;
    E->TheY = Y;
    return AddItem(std::move(E));
}

// Selects exactly the elements from index First on that lie on the shown level, and wraps them.
inline int32_t WrapFrom(TCanvas& C, size_t First, const std::string& Name) {
    DeselectAll();
    for (size_t I = First; I < Scheme.size(); ++I)
        Scheme[I]->Selected = Scheme[I]->ParentItem == ShownSubscheme();
    return MakeSubscheme(C, Name);
}

inline int32_t HalfAdderBox(TCanvas& C, double X, double Y, const std::string& Name) {
    const size_t First = Scheme.size();
    if (PasteFragment(HalfAdderText(), X, Y) != "Ok") return -1;
    return WrapFrom(C, First, Name);
}

// A full adder box: inputs A, B, Cin; outputs S, Cout.
inline int32_t FullAdderBox(TCanvas& C, double X, double Y, const std::string& Name) {
    const size_t First = Scheme.size();
    const int32_t A = Place(std::make_unique<TOnOff>("A"), X, Y);
    const int32_t B = Place(std::make_unique<TOnOff>("B"), X, Y + 60);
    const int32_t Cin = Place(std::make_unique<TOnOff>("Cin"), X, Y + 120);
    const int32_t H1 = HalfAdderBox(C, X + 100, Y, "ha1");
    const int32_t H2 = HalfAdderBox(C, X + 250, Y + 60, "ha2");
    const int32_t Or = Place(std::make_unique<TOr>(""), X + 400, Y + 120);
    const int32_t S = Place(std::make_unique<TLamp>("S"), X + 500, Y);
    const int32_t Cout = Place(std::make_unique<TLamp>("Cout"), X + 500, Y + 120);
    Wire(C, A, 0, H1, 0);
    Wire(C, B, 0, H1, 1);
    Wire(C, H1, 0, H2, 0);
    Wire(C, Cin, 0, H2, 1);
    Wire(C, H2, 0, S, 0);
    Wire(C, H1, 1, Or, 0);
    Wire(C, H2, 1, Or, 1);
    Wire(C, Or, 0, Cout, 0);
    return WrapFrom(C, First, Name);
}

// The sources A0..A3, B0..B3, Cin and lamps S0..S3, Cout of a four-bit ripple adder of four full
// adders fa0..fa3, from index First on; with Wrap they are wrapped into one subscheme add4.
inline int32_t Adder4(TCanvas& C, double X, double Y, bool Wrap) {
    const size_t First = Scheme.size();
    std::vector<int32_t> As, Bs, Ss, Fa;
    for (int K = 0; K < 4; ++K)
        As.push_back(Place(std::make_unique<TOnOff>("A" + std::to_string(K)), X, Y + 200 * K));
    for (int K = 0; K < 4; ++K)
        Bs.push_back(Place(std::make_unique<TOnOff>("B" + std::to_string(K)), X, Y + 200 * K + 60));
    const int32_t Cin = Place(std::make_unique<TOnOff>("Cin"), X, Y + 800);
    for (int K = 0; K < 4; ++K)
        Fa.push_back(FullAdderBox(C, X + 150, Y + 200 * K, "fa" + std::to_string(K)));
    for (int K = 0; K < 4; ++K)
        Ss.push_back(Place(std::make_unique<TLamp>("S" + std::to_string(K)), X + 400, Y + 200 * K));
    const int32_t Cout = Place(std::make_unique<TLamp>("Cout"), X + 400, Y + 800);
    for (int K = 0; K < 4; ++K) {
        Wire(C, As[K], 0, Fa[K], 0);
        Wire(C, Bs[K], 0, Fa[K], 1);
        Wire(C, K == 0 ? Cin : Fa[K - 1], K == 0 ? 0 : 1, Fa[K], 2);
        Wire(C, Fa[K], 0, Ss[K], 0);
    }
    Wire(C, Fa[3], 1, Cout, 0);
    return Wrap ? WrapFrom(C, First, "add4") : -1;
}

} // namespace kelvo::test
