// SPDX-License-Identifier: GPL-3.0-or-later
// File names between the file system (bytes) and Qt (text). Qt's own conversion replaces bytes
// that are not UTF-8, so that such a name would lead to another file; these keep every byte: a
// byte that is not part of valid UTF-8 travels as the lone surrogate U+DC80 + byte and comes back
// as that byte.
#pragma once

#include <QString>

#include <string>

namespace kelvo {

QString NameToQt(const std::string& Bytes);
QString NameToQt(const char* Bytes);
std::string NameFromQt(const QString& Name);

} // namespace kelvo
