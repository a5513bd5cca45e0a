// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_save.h"
#include "gui/file_names.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <string>

#include "support/file_write.h"

namespace kelvo {

QString SaveBytesToFile(const QString& File, const QByteArray& Data) {
    if (File.isEmpty()) return QCoreApplication::translate("FileSave", "Не задано имя файла");
    const std::string R = WriteFileAtomically(
        NameFromQt(File), QCoreApplication::translate("FileSave", "Не удалось записать файл ").toStdString(),
        [&](std::ostream& F) { F.write(Data.constData(), static_cast<std::streamsize>(Data.size())); });
    return QString::fromStdString(R);
}

QString SavePngToFile(const QString& File, const QImage& Image) {
    QByteArray Png;
    QBuffer Out(&Png);
    Out.open(QIODevice::WriteOnly);
    if (!Image.save(&Out, "PNG"))
        return QCoreApplication::translate("FileSave", "Не удалось записать файл ") + File;
    return SaveBytesToFile(File, Png);
}

QString SaveSvgToFile(const QString& File, QSize Size, const QString& Title,
                      const std::function<void(QPainter&)>& Paint) {
    const QString Failed = QCoreApplication::translate("FileSave", "Не удалось записать файл ") + File;
    QByteArray Data;
    QBuffer Out(&Data);
    Out.open(QIODevice::WriteOnly);
    QSvgGenerator Svg;
    Svg.setOutputDevice(&Out);
    Svg.setSize(Size);
    Svg.setViewBox(QRect(QPoint(0, 0), Size));
    Svg.setTitle(Title);
    QPainter P;
    if (!P.begin(&Svg)) return Failed;
    Paint(P);
    if (!P.end()) return Failed;
    Out.close();
    return SaveBytesToFile(File, Data);
}

} // namespace kelvo
