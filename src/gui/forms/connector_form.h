// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of a wire: the two ends, the transfer coefficient, whether to show it, and
// how the wire is drawn.
#pragma once

#include "name_form.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace kelvo {

class TConnectorForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TConnectorForm(QWidget* Parent = nullptr);

    // Edits wire ItemNum of the scheme modally; answers the dialog's result. An index that names
    // no wire shows nothing and answers Rejected.
    int Execute(int32_t ItemNum);

    QLabel* ConnectionLabel;
    QLabel* Label1;
    QLineEdit* ValueEdit;
    QCheckBox* ShowValueBox;
    QGroupBox* ConnectionTypeRadio;
    QRadioButton* SegmentedButton;
    QRadioButton* LinearButton;
    QPushButton* OkBtn;
    QPushButton* BitBtn2;

  protected:
    void OkBtnClick() override;

  private:
    void ValueEditChange(const QString& Text);
};

} // namespace kelvo
