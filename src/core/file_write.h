#pragma once
// Writing a file so that a failed or interrupted write never damages the old content.
#include <functional>
#include <ostream>
#include <string>

namespace kelvo {

// The system's text for an errno value.
std::string ErrnoText(int E);

// Writes FileName through Write into a temporary file beside it, which replaces the old file only once
// it is complete and on disk. On failure answers false and ErrorText = FailurePrefix + FileName + ": " + why.
bool WriteFileAtomically(const std::string& FileName, const std::string& FailurePrefix,
                         const std::function<void(std::ostream&)>& Write, std::string& ErrorText);

} // namespace kelvo
