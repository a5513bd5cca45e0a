// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical_section.h"

#include <mutex>

namespace kelvo {

bool CriticalSectionInitialized = false;
int32_t CriticalSectionCounter = 0;

namespace {
// A function-local static so that the lock exists even when a caller enters it before
// InitCriticalSection, and during the destruction of other globals.
std::recursive_mutex& FileCriticalSection() {
    static std::recursive_mutex M;
    return M;
}
} // namespace

void InitCriticalSection() {
    if (!CriticalSectionInitialized) FileCriticalSection();
    CriticalSectionInitialized = true;
    CriticalSectionCounter = 0;
}

void EnterFileCriticalSection() {
    FileCriticalSection().lock();
}

void LeaveFileCriticalSection() {
    FileCriticalSection().unlock();
}

} // namespace kelvo
