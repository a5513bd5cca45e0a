// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the text label: its text and font size.
#pragma once

#include "name_form.h"

class QSpinBox;

namespace kelvo {

class TTextForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TTextForm(QWidget* Parent = nullptr);
    int Execute(int32_t ItemNum);

    QLineEdit* Edit1;
    QLabel* Label1;
    QSpinBox* SpinEdit1;
    QPushButton* OkBtn;
    QPushButton* BitBtn2;

  protected:
    void OkBtnClick() override;
};

} // namespace kelvo
