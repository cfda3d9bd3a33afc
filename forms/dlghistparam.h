// Window description of DlgHistParam, the parameters of the histogram.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Параметры гистограммы"; client area 225 x 233; fixed single border
// with only the system menu; centred on the screen.
void BuildDlgHistParam(ui::TForm& form);

}  // namespace forms
