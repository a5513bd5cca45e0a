#pragma once
// Files the editor writes from Qt data (pictures, tables) go through the same safe writer as schemes.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kelvo {

// Writes Data to File; answers "Ok", or a Russian text naming the file and why.
QString SaveBytesToFile(const QString& File, const QByteArray& Data);
// Encodes Image as PNG and writes it the same way.
QString SavePngToFile(const QString& File, const QImage& Image);

} // namespace kelvo
