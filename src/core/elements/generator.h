// SPDX-License-Identifier: GPL-3.0-or-later
// The clock generator: a square wave of 0 and 1 counted in passes of 0.1 s.
#pragma once

#include <bit>
#include <cstdint>

#include "core/model/item.h"

namespace kelvo {

constexpr int32_t GeneratorWidth = 40, GeneratorHeight = 50;

class TGenerator;
// One pass of a generator: advances its time and answers its output in Out; false for a zero
// frequency. Shared with the compiled pass, which runs it inline.
inline bool GeneratorStep(TGenerator& E, double& Out);
// Finds the period and the thresholds for the frequency, after a change of it.
void SetPeriod(TGenerator& E);
// Whether the output is 0, and whether the period ends, at the time E.T, tested in extended
// precision.
void GeneratorTests(const TGenerator& E, bool& Low, bool& Ends);

class TGenerator : public TItem {
  public:
    explicit TGenerator(std::string TheName);
    std::string ItemType() const override { return "TGenerator"; }
    void AppendPassState(std::vector<double>& S) const override { S.push_back(T); }

    double Freq = 5;
    double Value = 0;
    double T = 0;
    // 1 / Freq in extended precision and the frequency it is for: a division per pass saved.
    long double Period = 0;
    double PeriodFreq = 0;
    // For that period, the least time at which the output is 1 and the least at which the period
    // ends, when both tests can be made on the double time alone (Thresholds).
    double HighFrom = 0, EndFrom = 0;
    bool Thresholds = false;

    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return GeneratorWidth; }
    int32_t Height(TCanvas&) override { return GeneratorHeight; }
    void StartProcess() override;
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

inline bool GeneratorStep(TGenerator& E, double& Out) {
    // A zero frequency has no period; the pass fails as any arithmetic fault would.
    if (E.Freq == 0) return false;
    if (std::bit_cast<uint64_t>(E.Freq) != std::bit_cast<uint64_t>(E.PeriodFreq)) SetPeriod(E);
    // The sum runs in extended precision and T is stored back as a double: the rounding of the
    // accumulated T decides the pass in which a period ends.
    E.T = static_cast<double>(static_cast<long double>(E.T) + 0.1L);
    bool Low, Ends;
    if (E.Thresholds) { // the same tests, found once per period as the points where they change
        Low = E.T < E.HighFrom;
        Ends = E.T >= E.EndFrom;
    } else {
        GeneratorTests(E, Low, Ends);
    }
    E.Value = Low ? 0 : 1;
    if (Ends) E.T = 0;
    Out = E.Value;
    return true;
}

} // namespace kelvo
