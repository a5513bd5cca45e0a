#include "voltmeter_form.h"

#include "core/elements/voltmeter.h"

namespace kelvo {

TVoltmeterForm::TVoltmeterForm(QWidget* Parent) : TNameForm("VoltmeterForm", IsKind<TVoltmeter>, Parent) {}

} // namespace kelvo
