// SPDX-License-Identifier: GPL-3.0-or-later
// NOT, AND and OR gates.
#pragma once

#include <algorithm>

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t NotWidth = 40, NotHeight = 50;
// AND and OR share one body; beyond four inputs it grows by 10 a pin, so that pins stay apart.
constexpr int32_t TwoInputGateWidth = 40, TwoInputGateHeight = 50;
// The input counts the gate dialog offers.
constexpr int32_t MinGateInputs = 2, MaxGateInputs = 16;

// The gates' rules on plain values, shared by their Calculate and the compiled pass: an input
// is 1 from Logical1Bottom up, and the output is 1 or 0. In(J) gives input J of N.
inline double NotValue(double X) {
    return X < Logical1Bottom ? 1 : 0;
}
template <class TIn> inline double AndValue(size_t N, TIn In) {
    bool All = true;
    for (size_t J = 0; J < N; ++J)
        All = All && In(J) >= Logical1Bottom;
    return All ? 1 : 0;
}
template <class TIn> inline double OrValue(size_t N, TIn In) {
    bool Any = false;
    for (size_t J = 0; J < N; ++J)
        Any = Any || In(J) >= Logical1Bottom;
    return Any ? 1 : 0;
}

class TNot : public TItem {
  public:
    explicit TNot(std::string TheName);
    std::string ItemType() const override { return "TNot"; }
    void Draw(TCanvas& Canvas) override;
    int32_t NameLabelFontSize() const override { return 8; }
    int32_t Width(TCanvas&) override { return NotWidth; }
    int32_t Height(TCanvas&) override { return NotHeight; }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

// AND and OR share their body, record and parser; they differ in keyword, sign and function.
// Inversion negates the output (NAND, NOR) and is drawn as a circle at it.
class TTwoInputGate : public TItem {
  public:
    bool Inversion = false;
    void Draw(TCanvas& Canvas) override;
    int32_t NameLabelFontSize() const override { return 8; }
    int32_t Width(TCanvas&) override { return TwoInputGateWidth; }
    int32_t Height(TCanvas&) override {
        return std::max<int32_t>(TwoInputGateHeight, 10 * (static_cast<int32_t>(Inputs.size()) + 1));
    }
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;

  protected:
    TTwoInputGate(std::string TheName, const char* Keyword, const char* Sign);
    const char* Keyword;
    const char* Sign;
};

class TAnd : public TTwoInputGate {
  public:
    explicit TAnd(std::string TheName) : TTwoInputGate(std::move(TheName), "And", "&") {}
    std::string ItemType() const override { return "TAnd"; }
    TProcessState Calculate() override;
};

class TOr : public TTwoInputGate {
  public:
    explicit TOr(std::string TheName) : TTwoInputGate(std::move(TheName), "Or", "1") {}
    std::string ItemType() const override { return "TOr"; }
    TProcessState Calculate() override;
};

} // namespace kelvo
