// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <cmath>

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

QString RoundedNumber(double V, int Digits, int Decimals) {
    // Places after the point for Digits significant digits, never more than Decimals.
    int After = Decimals;
    if (std::isfinite(V) && V != 0) {
        const int Magnitude = static_cast<int>(std::floor(std::log10(std::fabs(V)))) + 1;
        After = std::clamp(Digits - Magnitude, 0, Decimals);
    }
    QString S = QLocale(QLocale::Russian).toString(V, 'f', After);
    // Trailing zeros after the separator say nothing.
    const QChar Sep = QLocale(QLocale::Russian).decimalPoint().front();
    if (S.contains(Sep)) {
        while (S.endsWith('0'))
            S.chop(1);
        if (S.endsWith(Sep)) S.chop(1);
    }
    return S;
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
