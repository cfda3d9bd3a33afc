// Window description of DlgCase, the interval selection.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Выбор интервала"; client area 600 x 190; fixed single border with
// only the system menu; centred on the screen.
void BuildDlgCase(ui::TForm& form);

}  // namespace forms
