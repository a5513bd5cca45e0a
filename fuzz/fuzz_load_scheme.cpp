// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds whole files to the loader, then runs a pass and writes the scheme back, so that
// whatever a file manages to load is also exercised.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/scheme.h"
#include "core/scheme_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace kelvo;
    std::istringstream F(std::string(reinterpret_cast<const char*>(Data), Size));
    if (LoadSchemeFromStream(F) == "Ok") {
        BuildLayers();
        StartProcess();
        for (int I = 0; I < 2; ++I) {
            ClearProcessedFlags();
            ProcessItems();
        }
        std::ostringstream Out;
        WriteScheme(Out);
    }
    DeleteScheme();
    return 0;
}
