// The clock generator: a square wave of 0 and 1 counted in passes of 0.1 s.
#pragma once

#include "../item.h"

namespace kelvo {

constexpr int32_t GeneratorWidth = 40, GeneratorHeight = 50;

class TGenerator;
// One pass of a generator: advances its time and answers its output in Out; false for a zero
// frequency. Shared with the compiled pass.
bool GeneratorStep(TGenerator& E, double& Out);

class TGenerator : public TItem {
  public:
    explicit TGenerator(std::string TheName);
    std::string ItemType() const override { return "TGenerator"; }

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

} // namespace kelvo
