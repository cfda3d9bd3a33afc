// Window description of DlgSvedParam, the parameters of the combined plot.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Параметры сведения"; client area 313 x 185; fixed single border with
// only the system menu; centred on the screen.
void BuildDlgSvedParam(ui::TForm& form);

}  // namespace forms
