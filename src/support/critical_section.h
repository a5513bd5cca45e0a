// SPDX-License-Identifier: GPL-3.0-or-later
// The re-entrant lock that serialises writes to the log file and the settings file.
#pragma once

#include <cstdint>

namespace kelvo {

extern bool CriticalSectionInitialized;
extern int32_t CriticalSectionCounter;

// Marks the lock ready; calling it again keeps the same lock.
void InitCriticalSection();
// The lock is re-entrant: the same thread may enter again before it leaves.
void EnterFileCriticalSection();
void LeaveFileCriticalSection();

// Holds the file lock for the lifetime of the object, also when an exception passes.
class TFileLockGuard {
  public:
    TFileLockGuard() { EnterFileCriticalSection(); }
    ~TFileLockGuard() { LeaveFileCriticalSection(); }
    TFileLockGuard(const TFileLockGuard&) = delete;
    TFileLockGuard& operator=(const TFileLockGuard&) = delete;
};

} // namespace kelvo
