#pragma once
// Writing files so that a failed, cut or killed write never damages or replaces what is there.
#include <functional>
#include <ostream>
#include <string>

namespace kelvo {

// The system's text for an errno value.
std::string ErrnoText(int E);

// Writes FileName through Write so that nothing but a complete write changes it:
// - a regular file with one name is replaced by a temporary file beside it, written, flushed to
//   disk and renamed over it (mode and owner kept); a killed write leaves no file behind;
// - a regular file with several hard links is written in place, its old content kept in a
//   temporary copy until the write is complete and put back when it fails;
// - a FIFO or a device is written through directly (a FIFO nobody reads is refused, never waited on);
// - a symbolic link, dangling or not, is followed to its final target; a loop is refused;
// - a folder or a socket is refused.
// Temporaries that a killed write left beside FileName are removed. Answers "Ok", or
// FailurePrefix + FileName + ": " + why (Russian).
std::string WriteFileAtomically(const std::string& FileName, const std::string& FailurePrefix,
                                const std::function<void(std::ostream&)>& Write);

// Appends Text to FileName, created when missing. Anything but a regular file (a FIFO, a device, a
// folder) is refused rather than opened, so that an append never blocks. Answers "Ok" or the reason.
std::string AppendToRegularFile(const std::string& FileName, const std::string& Text, bool Truncate = false);

// A write beyond the file-size limit then fails with EFBIG instead of killing the process.
void IgnoreFileSizeSignal();

// For tests: whether unnamed temporary files (O_TMPFILE) may be used; true by default.
void SetUnnamedTemporariesAllowed(bool Allowed);

} // namespace kelvo
