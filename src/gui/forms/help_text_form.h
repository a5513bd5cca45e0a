// SPDX-License-Identifier: GPL-3.0-or-later
// A modal window that shows a read-only help text; the counter and the ALU use it.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kelvo {

class THelpTextForm : public QDialog {
    Q_OBJECT
  public:
    THelpTextForm(const QString& Caption, const QString& Text, QWidget* Parent = nullptr);
    // Shows the text; the element is not used and nothing is changed.
    int Execute(int32_t ItemNum);

    QPlainTextEdit* Memo1;
};

} // namespace kelvo
