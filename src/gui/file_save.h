// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files the editor writes from Qt data (pictures, tables) go through the same safe writer as schemes.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace kelvo {

// Writes Data to File; answers "Ok", or a Russian text naming the file and why.
QString SaveBytesToFile(const QString& File, const QByteArray& Data);
// Encodes Image as PNG and writes it the same way.
QString SavePngToFile(const QString& File, const QImage& Image);
// Writes as SVG, of Size and titled Title, what Paint draws, the same way.
QString SaveSvgToFile(const QString& File, QSize Size, const QString& Title,
                      const std::function<void(QPainter&)>& Paint);

} // namespace kelvo
