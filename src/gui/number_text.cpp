// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include "core/records/record_text.h"
#include "gui/language.h"

namespace kelvo {

QString WithDecimalPoint(const QString& Text) {
    QString S = Text.trimmed();
    S.replace(DecimalSeparator(), QLatin1Char('.'));
    return S;
}

bool ReadTypedReal(const QString& Text, double& V) {
    return TryStrToFloat(WithDecimalPoint(Text).toStdString(), V);
}

QValidator::State TRealSpinBox::validate(QString& Input, int& Pos) const {
    // The same length, so the cursor position stays right.
    Input.replace(DecimalSeparator(), QLatin1Char('.'));
    return QDoubleSpinBox::validate(Input, Pos);
}

double TRealSpinBox::valueFromText(const QString& Text) const {
    QString S = Text;
    S.replace(DecimalSeparator(), QLatin1Char('.'));
    return QDoubleSpinBox::valueFromText(S);
}

std::string CountText(int64_t N, const char* One, const char* Few, const char* Many) {
    const int64_t A = N < 0 ? -(N % 100) : N % 100, Last = A % 10;
    const char* Word = (A >= 11 && A <= 14) ? Many : Last == 1 ? One : (Last >= 2 && Last <= 4) ? Few : Many;
    return std::to_string(N) + " " + Word;
}

QString CountText(int64_t N, const QString& One, const QString& Few, const QString& Many) {
    if (CurrentLanguage() == TLanguage::Russian)
        return QString::fromStdString(
            CountText(N, One.toStdString().c_str(), Few.toStdString().c_str(), Many.toStdString().c_str()));
    return QString::number(N) + " " + (N == 1 || N == -1 ? One : Many);
}

bool InstallRussianTranslations() {
    return UseLanguage(TLanguage::Russian);
}

} // namespace kelvo
