// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the seven-segment indicator: its name.
#pragma once

#include "name_form.h"

namespace kelvo {

class TIndicator7Form : public TNameForm {
    Q_OBJECT
  public:
    explicit TIndicator7Form(QWidget* Parent = nullptr);
};

} // namespace kelvo
