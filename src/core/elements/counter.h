// SPDX-License-Identifier: GPL-3.0-or-later
// Four-bit counter of rising edges on "C", cleared while "R" is 1.
#pragma once

#include <limits>

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t CounterWidth = 50, CounterHeight = 80;

class TCounter;
// One pass of a counter on plain values: C and R are its inputs, Out its NOut outputs, each
// written only where Linked(K) says output K feeds something. The compiled pass calls its two
// parts, CounterCount and CounterBit, itself.
template <class TLinked>
void CounterStep(TCounter& E, double C, double R, double* Out, size_t NOut, TLinked Linked);

class TCounter : public TItem {
  public:
    int32_t NameLabelFontSize() const override { return 8; }
    explicit TCounter(std::string TheItemName);
    // Input C as seen in the previous pass: an edge is measured between passes.
    double PreviousCState = 0;
    int32_t Value = 0;

    std::string ItemType() const override { return "TCounter"; }
    TVectorRole VectorRole() const override { return vrCountOutput; }
    double VectorOutput() const override { return Value; }
    void AppendPassState(std::vector<double>& S) const override {
        S.push_back(Value);
        S.push_back(PreviousCState);
    }
    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return CounterWidth; }
    int32_t Height(TCanvas&) override { return CounterHeight; }
    // Clears the count and the edge memory; the inputs are pulled again in the first pass.
    void StartProcess() override;
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

// One pass of a counter's count: cleared by R, advanced by a rising edge of C (measured
// between passes), wrapping after the largest count NOut outputs can show. Answers the count.
inline int32_t CounterCount(TCounter& E, double C, double R, size_t NOut) {
    if (R >= Logical1Bottom) {
        E.Value = 0;
    } else if (E.PreviousCState < Logical1Bottom && C >= Logical1Bottom) {
        // The largest count the outputs can show; a record with 31 or more outputs would
        // otherwise overflow the 32-bit count.
        const int64_t Top = NOut >= 31 ? std::numeric_limits<int32_t>::max() : (int64_t{1} << NOut) - 1;
        E.Value = E.Value < Top ? E.Value + 1 : 0;
    }
    E.PreviousCState = C;
    return E.Value;
}

// Output K of a counter at count V: its binary digit; a negative count shows nothing.
inline double CounterBit(int32_t V, size_t K) {
    return V >= 0 && K < 31 && ((V >> K) & 1) ? 1 : 0;
}

template <class TLinked>
void CounterStep(TCounter& E, double C, double R, double* Out, size_t NOut, TLinked Linked) {
    const int32_t V = CounterCount(E, C, R, NOut);
    for (size_t K = 0; K < NOut; ++K)
        if (Linked(K)) Out[K] = CounterBit(V, K);
}

} // namespace kelvo
