// Loads a fuzzed scheme and paints every element through a canvas that checks what it gets, at
// a few zoom levels and scroll offsets, with the hit tests and bounds the editor asks for after a
// load. Painting must change nothing: the scheme is written before and after and compared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/canvas.h"
#include "core/scheme.h"
#include "core/scheme_file.h"

namespace {

using namespace kelvo;

// Draws nothing; traps on a coordinate past what a canvas can draw (a clamped pixel plus one
// scaled offset at most).
class TCheckingCanvas : public TNullCanvas {
  public:
    static void Check(int64_t V) {
        if (V > 2 * int64_t{CanvasLimit} || V < -2 * int64_t{CanvasLimit}) std::abort();
    }
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override {
        for (int32_t V : {X1, Y1, X2, Y2})
            Check(V);
    }
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { Line(X1, Y1, X2, Y2); }
    void Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) override { Line(CX, CY, RX, RY); }
    void Polygon(const std::vector<TPoint>& Points) override {
        for (const TPoint& P : Points)
            Line(P.X, P.Y, 0, 0);
    }
    void TextOut(int32_t X, int32_t Y, const std::string&) override { Line(X, Y, 0, 0); }
};

std::string SchemeText() {
    std::ostringstream Out;
    WriteScheme(Out);
    return Out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::istringstream F(std::string(reinterpret_cast<const char*>(Data), Size));
    if (LoadSchemeFromStream(F) == "Ok") {
        BuildLayers();
        const std::string Before = SchemeText();
        TCheckingCanvas C;
        struct TView {
            double Scale;
            int32_t DX, DY;
        };
        const TView Views[] = {{1, 0, 0}, {0.01, -5, 7}, {37.5, 2147483647, -2147483647 - 1}};
        for (const TView& V : Views) {
            Scale = V.Scale;
            SchemeDX = V.DX;
            SchemeDY = V.DY;
            DrawScheme(C);
            (void)RightPoint(C);
            (void)BottomPoint(C);
            TGeometryScope Geometry;
            for (auto& E : Scheme) {
                (void)E->MouseOnPart(C, 10, 10);
                (void)E->MouseOnInput(C, 10, 10);
                (void)E->MouseOnOutput(C, 10, 10);
            }
        }
        Scale = 1;
        SchemeDX = SchemeDY = 0;
        if (SchemeText() != Before) std::abort();
    }
    DeleteScheme();
    return 0;
}
