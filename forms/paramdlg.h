// Window description of ParamDlg, the settings dialog.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Параметры"; client area 289 x 401; fixed single border with only the
// system menu; centred on the screen.
void BuildParamDlg(ui::TForm& form);

}  // namespace forms
