// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers typed in dialogs: the decimal separator of the chosen language is taken as the point ("0,6" is
// what a Russian user types). Files keep "." whatever was typed.
#pragma once

#include <QDoubleSpinBox>
#include <QString>

#include <cstdint>
#include <string>

namespace kelvo {

// Text with every decimal separator of the language turned into "." and surrounding blanks removed.
QString WithDecimalPoint(const QString& Text);
// Parses a typed real the way the file format does, after WithDecimalPoint.
bool ReadTypedReal(const QString& Text, double& V);

// A real spin box that takes the language's decimal separator as well as a point.
class TRealSpinBox : public QDoubleSpinBox {
    Q_OBJECT
  public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QValidator::State validate(QString& Input, int& Pos) const override;
    double valueFromText(const QString& Text) const override;
};

// N with the Russian form of the word that goes with it: One for 1, 21, 31 …; Few for 2–4,
// 22–24 …; Many for 0, 5–20, 25 … ("3 элемента", "5 элементов", "21 элемент").
std::string CountText(int64_t N, const char* One, const char* Few, const char* Many);
// The same with the words translated: the Russian rule in Russian; in English One for 1, else Many.
QString CountText(int64_t N, const QString& One, const QString& Few, const QString& Many);
// UseLanguage(TLanguage::Russian): Qt's own windows (file dialogs, standard buttons) speak Russian.
// Answers whether the translation was found.
bool InstallRussianTranslations();

} // namespace kelvo
