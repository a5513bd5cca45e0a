#include "file_save.h"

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

} // namespace kelvo
