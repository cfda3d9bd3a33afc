// Window description of GoToTimeDlg, the jump to a time.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Переход по заданному времени"; client area 233 x 105; fixed single
// border with only the system menu; centred on the screen.
void BuildGoToTimeDlg(ui::TForm& form);

}  // namespace forms
