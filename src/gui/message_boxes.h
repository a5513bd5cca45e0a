// SPDX-License-Identifier: GPL-3.0-or-later
// The plain error box and yes/no question, installed as the core's dialogs.
#pragma once

#include <QWidget>

#include "core/seams/dialogs.h"

namespace kelvo {

class TQtDialogs : public TDialogs {
  public:
    // Parent of the boxes; may be null.
    explicit TQtDialogs(QWidget* TheParent = nullptr) : Parent(TheParent) {}
    void ShowError(const std::string& S) override;
    int YesNo(const std::string& S) override;

  private:
    QWidget* Parent;
};

} // namespace kelvo
