// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the neuron: name, bias, activation function; the sum and output shown.
#pragma once

#include "name_form.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvo {

class TNeuronForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TNeuronForm(QWidget* Parent = nullptr);
    // Answers Rejected without showing anything when ItemNum is not a neuron.
    int Execute(int32_t ItemNum);

    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* SumEdit;
    QLabel* Label4;
    QLineEdit* OutEdit;
    QLabel* Label1;
    QLineEdit* BiasEdit;
    QGroupBox* ActivationFunctionBox;
    QRadioButton* FunctionItems[3];
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

  protected:
    void OkBtnClick() override;

  private:
    QButtonGroup* Functions;
};

} // namespace kelvo
