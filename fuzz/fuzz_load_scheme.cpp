// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds whole files to the loader, then runs a pass and writes the scheme back, so that
// whatever a file manages to load is also exercised; a task in it goes the grader's way (its
// fixed elements found in the scheme, its public rows bound and run).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/files/scheme_file.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/model/task.h"
#include "core/simulation/test_vectors.h"

namespace {

void GradeTask() {
    using namespace kelvo;
    // A scheme holds its own fixed elements, and an edit that changed nothing changed none.
    if (CheckFixedPresent(FixedSignatures()) != "Ok") __builtin_trap();
    if (!FixedChange(TakeFixedSnapshot()).empty()) __builtin_trap();
    TVectorTable Table;
    if (ParseVectorTable(CurrentDocument().Task.PublicRows, Table) != "Ok" || Table.Rows.size() > 64) return;
    if (BindVectorTable(Table) != "Ok") return;
    for (size_t C = 0; C < Table.Columns.size(); ++C)
        if (Table.Columns[C].Kind == vcPasses)
            for (auto& Row : Table.Rows)
                if (Row[C].size() > 2) Row[C] = "9";
    TVectorOptions Options;
    Options.PassLimit = 5;
    RunVectorTable(Table, Options);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace kelvo;
    std::istringstream F(std::string(reinterpret_cast<const char*>(Data), Size));
    if (LoadSchemeFromStream(F) == "Ok") {
        BuildLayers();
        if (HasTask()) GradeTask();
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
