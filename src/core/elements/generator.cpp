#include "generator.h"

#include <bit>
#include <cstdint>

#include "../record_fields.h"
#include "../record_text.h"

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

bool GeneratorStep(TGenerator& E, double& Out) {
    // A zero frequency has no period; the pass fails as any arithmetic fault would.
    if (E.Freq == 0) return false;
    // The sum and the tests run in extended precision and T is stored back as a double: the
    // rounding of the accumulated T decides the pass in which a period ends.
    E.T = static_cast<double>(static_cast<long double>(E.T) + 0.1L);
    if (std::bit_cast<uint64_t>(E.Freq) != std::bit_cast<uint64_t>(E.PeriodFreq)) {
        E.Period = 1.0L / static_cast<long double>(E.Freq);
        E.PeriodFreq = E.Freq;
    }
    const long double Period = E.Period;
    long double TX = E.T;
    E.Value = (2.0L * TX - Period < 1e-7L) ? 0 : 1;
    if (TX >= Period) E.T = 0;
    Out = E.Value;
    return true;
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
