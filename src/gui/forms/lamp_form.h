// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the lamp: name, colour, text and font size.
#pragma once

#include <QFrame>
#include <functional>
#include <optional>

#include "name_form.h"

class QSpinBox;

namespace kelvo {

// A rectangle filled with one colour; a press on it asks for another.
class TColorShape : public QFrame {
    Q_OBJECT
  public:
    explicit TColorShape(QWidget* Parent = nullptr);
    // The colour as the element stores it (0x00BBGGRR, possibly a named system value).
    int32_t FillColor() const { return Color; }
    void SetFillColor(int32_t C);
  signals:
    void Pressed();

  protected:
    void mousePressEvent(QMouseEvent* E) override;

  private:
    int32_t Color = 0;
};

class TLampForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TLampForm(QWidget* Parent = nullptr);
    int Execute(int32_t ItemNum);

    QLabel* Label1;
    TColorShape* Shape1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLabel* Label3;
    QSpinBox* SpinEdit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    // The colour choice: the system colour dialog preset with the twenty basic colours.
    // Answers the chosen colour, or nothing when cancelled. Replaceable for tests.
    std::function<std::optional<int32_t>(int32_t Current)> ColorDialog1;

  protected:
    void OkBtnClick() override;

  private:
    void Shape1MouseDown();
};

} // namespace kelvo
