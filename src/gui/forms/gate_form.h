// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialogs of the gates: the NOT gate's name; the AND and OR gates' name, number of
// inputs and output inversion.
#pragma once

#include "name_form.h"

class QCheckBox;
class QSpinBox;

namespace kelvo {

class TTwoInputGate;

class TNotForm : public TNameForm {
    Q_OBJECT
  public:
    explicit TNotForm(QWidget* Parent = nullptr);
};

class TGateForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TGateForm(QWidget* Parent = nullptr);
    // Shows the gate ItemNum (AND or OR); Rejected without showing anything for another kind.
    int Execute(int32_t ItemNum);

    QLabel* NameLabel;
    QLabel* InputsLabel;
    QSpinBox* InputsEdit;
    QCheckBox* InversionBox;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

  protected:
    void OkBtnClick() override;

  private:
    // Makes the gate have N inputs: new ones are added at the end, the last ones removed with
    // the wires on them. Answers false, changing nothing, when the user keeps the wires.
    bool SetInputCount(TTwoInputGate& G, int32_t N);
};

} // namespace kelvo
