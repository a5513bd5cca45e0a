// SPDX-License-Identifier: GPL-3.0-or-later
// The touchscreen's dialog shown when one is placed: its name and grid size.
#pragma once

#include "name_form.h"

class QSpinBox;

namespace kelvo {

class TTouchScreenForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TTouchScreenForm(QWidget* Parent = nullptr);
    // Proposes ARows x ACols for element ItemNum; true when closed with OK. The caller
    // builds the grid from RowsEdit and ColsEdit.
    bool Execute(int32_t ItemNum, int32_t ARows, int32_t ACols);
    // Placing a touchscreen: the dialog with 8 x 8 proposed and, on OK, the grid built
    // from the chosen size. False on Cancel, when the caller removes the element again.
    bool ExecuteAndBuild(int32_t ItemNum);

    QLabel* Label2;
    QLabel* Label1;
    QSpinBox* RowsEdit;
    QLabel* Label3;
    QSpinBox* ColsEdit;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

  protected:
    void OkBtnClick() override;
};

} // namespace kelvo
