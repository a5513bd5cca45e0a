// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing files so that a failed, cut or killed write never damages or replaces what is there.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvo {

// The system's text for an errno value.
std::string ErrnoText(int E);

// Writes FileName through Write so that nothing but a complete write changes it:
// - a regular file with one name is replaced by a temporary file beside it, written, flushed to
//   disk and renamed over it (mode and owner kept); a killed write leaves no file behind;
// - a regular file with several hard links gets the new content written whole to a temporary first,
//   then its old content copied to a backup (".NAME.bakDIGITS") and the new content copied over it;
//   a failed copy puts the old content back, a killed one leaves the backup (see BackupsOf);
// - a FIFO or a device is written through directly (a FIFO nobody reads is refused, never waited on);
// - a symbolic link, dangling or not, is followed to its final target; a loop is refused;
// - a folder or a socket is refused.
// An existing target is locked (flock) for the whole save, so that two saves take turns; one that
// cannot have the lock within a few seconds fails. Once the new content is complete on disk, the
// temporaries and backups that killed saves left beside FileName are removed. Answers "Ok", or
// FailurePrefix + FileName + ": " + why (Russian).
std::string WriteFileAtomically(const std::string& FileName, const std::string& FailurePrefix,
                                const std::function<void(std::ostream&)>& Write);

// Appends Text to FileName, created when missing. Anything but a regular file (a FIFO, a device, a
// folder) is refused rather than opened, so that an append never blocks. Answers "Ok" or the reason.
std::string AppendToRegularFile(const std::string& FileName, const std::string& Text, bool Truncate = false);

// A write beyond the file-size limit then fails with EFBIG instead of killing the process.
void IgnoreFileSizeSignal();

// The backups of FileName's old content that killed in-place saves left beside it, newest first.
std::vector<std::string> BackupsOf(const std::string& FileName);

// For fault tests: the process kills itself (SIGKILL) at its Nth write into a file being saved; 0
// turns it off. Without a call, KELVO_TEST_KILL_AT_WRITE gives N.
void SetKillAtWrite(long N);
// For tests: how long a save waits for another save of the same file (5 s by default).
void SetSaveLockTimeout(int Milliseconds);

// For tests: whether unnamed temporary files (O_TMPFILE) may be used; true by default.
void SetUnnamedTemporariesAllowed(bool Allowed);

} // namespace kelvo
