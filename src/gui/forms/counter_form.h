// The counter's dialog: what its pins mean.
#pragma once

#include "help_text_form.h"

namespace kelvo {

class TCounterForm : public THelpTextForm {
    Q_OBJECT
  public:
    explicit TCounterForm(QWidget* Parent = nullptr);
};

} // namespace kelvo
