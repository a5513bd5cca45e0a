// SPDX-License-Identifier: GPL-3.0-or-later
// The counter's dialog: its name, and what its pins mean.
#pragma once

#include "name_form.h"

namespace kelvo {

class TCounterForm : public TNameForm {
    Q_OBJECT
  public:
    explicit TCounterForm(QWidget* Parent = nullptr);
};

} // namespace kelvo
