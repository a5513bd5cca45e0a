#include "file_save.h"

#include <QBuffer>

#include <string>

#include "support/file_write.h"

namespace kelvo {

QString SaveBytesToFile(const QString& File, const QByteArray& Data) {
    if (File.isEmpty()) return QStringLiteral("Не задано имя файла");
    const std::string R =
        WriteFileAtomically(File.toStdString(), "Не удалось записать файл ", [&](std::ostream& F) {
            F.write(Data.constData(), static_cast<std::streamsize>(Data.size()));
        });
    return QString::fromStdString(R);
}

QString SavePngToFile(const QString& File, const QImage& Image) {
    QByteArray Png;
    QBuffer Out(&Png);
    Out.open(QIODevice::WriteOnly);
    if (!Image.save(&Out, "PNG")) return "Не удалось записать файл " + File;
    return SaveBytesToFile(File, Png);
}

} // namespace kelvo
