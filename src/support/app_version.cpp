// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_version.h"

#include <cstdio>

namespace kelvo {

std::array<int, 4> AppVersion() {
    std::array<int, 4> V{0, 0, 0, 0};
    std::sscanf(KELVO_VERSION_4, "%d.%d.%d.%d", &V[0], &V[1], &V[2], &V[3]);
    return V;
}

std::string AppVersionString() {
    return KELVO_VERSION_4;
}

} // namespace kelvo
