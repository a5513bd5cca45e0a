// SPDX-License-Identifier: GPL-3.0-or-later
// The ALU's dialog: what its pins and operation codes mean.
#pragma once

#include "help_text_form.h"

namespace kelvo {

class TALUForm : public THelpTextForm {
    Q_OBJECT
  public:
    explicit TALUForm(QWidget* Parent = nullptr);
};

} // namespace kelvo
