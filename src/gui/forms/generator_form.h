// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the clock generator.
#pragma once

#include "name_form.h"

class QDoubleSpinBox;

namespace kelvo {

class TGeneratorForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TGeneratorForm(QWidget* Parent = nullptr);
    // Shows the dialog for the generator at ItemNum; answers the dialog's result.
    int Execute(int32_t ItemNum);

    QLabel* Label1;
    QDoubleSpinBox* FloatSpinEdit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

  protected:
    void OkBtnClick() override;
};

} // namespace kelvo
