// SPDX-License-Identifier: GPL-3.0-or-later
// Property dialog of the voltmeter: its name.
#pragma once

#include "name_form.h"

namespace kelvo {

class TVoltmeterForm : public TNameForm {
    Q_OBJECT
  public:
    explicit TVoltmeterForm(QWidget* Parent = nullptr);
};

} // namespace kelvo
