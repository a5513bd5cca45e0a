// SPDX-License-Identifier: GPL-3.0-or-later
// The bits of a scheme's weights, for tests that compare weights exactly (export and import,
// write-back): shared by the core and the editor's suites.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/elements/connector.h"
#include "core/elements/neuron.h"
#include "core/model/scheme.h"

namespace kelvo::test {

// The bits of every wire value and neuron bias of the current scheme, in index order.
inline std::vector<uint64_t> WeightBits() {
    std::vector<uint64_t> R;
    auto Add = [&R](double V) {
        uint64_t B;
        std::memcpy(&B, &V, sizeof B);
        R.push_back(B);
    };
    for (const auto& P : Scheme) {
        if (auto* W = dynamic_cast<TConnector*>(P.get())) Add(W->Value);
        if (auto* N = dynamic_cast<TNeuron*>(P.get())) Add(N->Bias);
    }
    return R;
}

} // namespace kelvo::test
