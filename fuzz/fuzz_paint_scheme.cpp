// SPDX-License-Identifier: GPL-3.0-or-later
// Loads a fuzzed scheme and paints every element through a canvas that checks what it gets, at
// a few zoom levels and scroll offsets, with the hit tests and bounds the editor asks for after a
// load. Painting must change nothing: the scheme is written before and after and compared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "bounds_canvas.h"
#include "core/files/scheme_file.h"
#include "core/model/scheme.h"
#include "core/seams/canvas.h"

namespace {

using namespace kelvo;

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
        test::TBoundsCanvas C;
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
            if (!C.WithinLimit()) std::abort(); // past what a canvas can draw
        }
        Scale = 1;
        SchemeDX = SchemeDY = 0;
        if (SchemeText() != Before) std::abort();
    }
    DeleteScheme();
    return 0;
}
