// SPDX-License-Identifier: GPL-3.0-or-later
// The items list: every element's record with its drawing layer.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kelvo {

// One line of the list: "i: <record>; Layer=j; Number=k" for every place the index has in a layer.
std::string ItemsListLine(int32_t I);

class TItemsList : public QDialog {
    Q_OBJECT
  public:
    explicit TItemsList(QWidget* Parent = nullptr);
    QPlainTextEdit* Memo1;

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    void FormShow();
};

} // namespace kelvo
