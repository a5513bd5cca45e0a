// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the on/off source: its name and the level it outputs when on.
#pragma once

#include "name_form.h"

class QDoubleSpinBox;

namespace kelvo {

class TOnOffForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TOnOffForm(QWidget* Parent = nullptr);
    int Execute(int32_t ItemNum);

    QLabel* Label1;
    QLabel* Label2;
    QDoubleSpinBox* LevelEdit;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

  protected:
    void OkBtnClick() override;
};

} // namespace kelvo
