// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/record_text.h"

namespace kelvo {

QString WithDecimalPoint(const QString& Text) {
    QString S = Text.trimmed();
    S.replace(QLatin1Char(','), QLatin1Char('.'));
    return S;
}

bool ReadTypedReal(const QString& Text, double& V) {
    return TryStrToFloat(WithDecimalPoint(Text).toStdString(), V);
}

QValidator::State TRealSpinBox::validate(QString& Input, int& Pos) const {
    // The same length, so the cursor position stays right.
    Input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleSpinBox::validate(Input, Pos);
}

double TRealSpinBox::valueFromText(const QString& Text) const {
    QString S = Text;
    S.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleSpinBox::valueFromText(S);
}

std::string CountText(int64_t N, const char* One, const char* Few, const char* Many) {
    const int64_t A = N < 0 ? -(N % 100) : N % 100, Last = A % 10;
    const char* Word = (A >= 11 && A <= 14) ? Many : Last == 1 ? One : (Last >= 2 && Last <= 4) ? Few : Many;
    return std::to_string(N) + " " + Word;
}

bool InstallRussianTranslations() {
    static QTranslator* Installed = nullptr;
    if (Installed) return true;
    auto* T = new QTranslator(QCoreApplication::instance());
    if (!T->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete T;
        return false;
    }
    QCoreApplication::installTranslator(T);
    Installed = T;
    return true;
}

} // namespace kelvo
