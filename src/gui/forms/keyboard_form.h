// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the keyboard: the sixteen key labels.
#pragma once

#include <functional>

#include "name_form.h"

class QTableWidget;

namespace kelvo {

class TKeybForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TKeybForm(QWidget* Parent = nullptr);
    int Execute(int32_t ItemNum);

    // Row i holds key i: its number in column 0 (read-only), its label in column 1.
    QTableWidget* StringGrid1;
    QPushButton* OkBtn;
    QPushButton* BitBtn2;
    // The plain message shown for a refused label; replaceable so tests need no message box.
    std::function<void(const QString&)> ShowMessage;

  protected:
    void OkBtnClick() override;
};

} // namespace kelvo
