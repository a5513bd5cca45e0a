// kelvo-cli test: checks a scheme against a table of test vectors.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

// test FILE.kvo VECTORS.csv [--limit N] [--tolerance T]; answers the exit code.
int TestVectorsCommand(const std::vector<std::string>& Args);

} // namespace kelvo
