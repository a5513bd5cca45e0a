// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing scheme files: "Kelvo", the version, the element count, one record per line.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kelvo {

constexpr const char* SchemeFileProduct = "Kelvo";
constexpr const char* SchemeFileVersion = "2.0";
// Every how many loaded elements the progress callback is called.
constexpr int32_t LoadProgressStep = 100;

// Called with "Загружено элементов: " + count during a load; the editor shows the text and
// processes pending events.
using TLoadProgress = std::function<void(const std::string& Text)>;

// Replaces the scheme by the file's content; answers "Ok" or an error text.
std::string LoadScheme(const std::string& FileName, const TLoadProgress& Progress = nullptr);
// The same on an open stream positioned at the first line (the product word).
std::string LoadSchemeFromStream(std::istream& F, const TLoadProgress& Progress = nullptr);
// Reads what follows the version line of a version 2.0 file.
std::string LoadScheme_V2(std::istream& F, const TLoadProgress& Progress = nullptr);
// Reads what follows the version line of a version 1.0 or 1.1 file (no count line, the keyword
// ends at the first ":").
std::string LoadScheme_V1(std::istream& F, const TLoadProgress& Progress = nullptr);

// The keywords known to versions 1.0 and 1.1.
const std::vector<std::string>& KeywordsV1();

// Rebuilds the internal layer lists of the neural net at Index from the loaded elements.
void BuildNeuronsLayers(int32_t Index);

// Checks that every link and parent names an existing element and pin and that no parent chain
// loops; answers "Ok" or a
// text naming the first bad reference.
std::string CheckSchemeLinks();

// Writes the whole file (product, version, count, records) with CR LF line ends.
void WriteScheme(std::ostream& F);
// Writes the file atomically: a temporary file in the same folder, flushed and renamed over
// FileName. Answers "Ok", or why (Russian) with the old file kept.
std::string WriteSchemeFile(const std::string& FileName);
// Asks before overwriting an existing file; false when the user declines (nothing written) or
// the write fails (the error has been shown through the dialogs interface, the old file kept).
bool SaveScheme(const std::string& FileName);

} // namespace kelvo
