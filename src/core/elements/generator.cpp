// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/generator.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/elements/record_fields.h"
#include "core/records/record_text.h"

namespace kelvo {

TGenerator::TGenerator(std::string TheName) : TItem(std::move(TheName)) {
    AddOutput("");
}

void TGenerator::Draw(TCanvas& Canvas) {
    Canvas.Pen.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out element must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const int64_t RCY = RY + Round(Scale * 25);
    const int64_t SegmentWidth = Round(Scale * 10), SegmentHeight = Round(Scale * 10);
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(Scale * 40)), Px(RY + Round(Scale * 50)));
    // Low run, high pulse, low run.
    int64_t PX = RX + Round(Scale * 5), PY = RCY + SegmentHeight / 2;
    auto LineBy = [&](int64_t DX, int64_t DY) {
        Canvas.Line(Px(PX), Px(PY), Px(PX + DX), Px(PY + DY));
        PX += DX;
        PY += DY;
    };
    LineBy(SegmentWidth, 0);
    LineBy(0, -SegmentHeight);
    LineBy(SegmentWidth, 0);
    LineBy(0, SegmentHeight);
    LineBy(SegmentWidth, 0);
    DrawOutputs(Canvas);
}

void TGenerator::StartProcess() {
    TItem::StartProcess();
    T = 0;
}

namespace {

// The output is 0 while the time T (at the end of the pass) is below half the period, give or
// take 1e-7; the period ends once T reaches it. Both tests run in extended precision.
bool LowAt(double T, long double Period) {
    return 2.0L * T - Period < 1e-7L;
}
bool EndsAt(double T, long double Period) {
    return T >= Period;
}

// The least double at which Test(T) holds, starting the search at Guess; Test holds from some
// point on (the tests above are monotonic in T). False when it is not within a few steps.
template <class TTest> bool LeastWhere(double Guess, TTest Test, double& Least) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    double X = Guess;
    for (int I = 0; I < 64; ++I) {
        if (Test(X)) {
            const double Below = std::nextafter(X, -Inf);
            if (!Test(Below)) {
                Least = X;
                return true;
            }
            X = Below;
        } else {
            X = std::nextafter(X, Inf);
        }
    }
    return false;
}

} // namespace

void SetPeriod(TGenerator& E) {
    E.Period = 1.0L / static_cast<long double>(E.Freq);
    E.PeriodFreq = E.Freq;
    const long double P = E.Period;
    constexpr long double Big = std::numeric_limits<double>::max() / 4;
    E.Thresholds =
        P > -Big && P < Big &&
        LeastWhere(
            static_cast<double>((P + 1e-7L) / 2), [P](double T) { return !LowAt(T, P); }, E.HighFrom) &&
        LeastWhere(
            static_cast<double>(P), [P](double T) { return EndsAt(T, P); }, E.EndFrom);
}

void GeneratorTests(const TGenerator& E, bool& Low, bool& Ends) {
    Low = LowAt(E.T, E.Period);
    Ends = EndsAt(E.T, E.Period);
}

TProcessState TGenerator::Calculate() {
    double V = 0;
    if (!GeneratorStep(*this, V)) return psError;
    if (Outputs.empty()) return psError; // a record may leave it without its output
    Outputs[0].Value = V;
    return psDone;
}

std::string TGenerator::AsString() {
    return "Generator" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Freq=" + FloatToStr(Freq) + "; Outputs:" + OutputsToStr();
}

std::string TGenerator::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TGenerator.GetFromString: Unksnow error";
    if (!ReadPosition(S, *this)) return Unknown;
    if (!ReadReal(S, Freq)) return Unknown;
    return ReadPinLists(S, *this);
}

} // namespace kelvo
