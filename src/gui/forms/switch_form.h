// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the rotary switch: its name.
#pragma once

#include "name_form.h"

namespace kelvo {

class TSwitchForm : public TNameForm {
    Q_OBJECT
  public:
    explicit TSwitchForm(QWidget* Parent = nullptr);
};

} // namespace kelvo
