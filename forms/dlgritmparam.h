// Window description of DlgRitmParam, the parameters of the correlation rhythmogram.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Параметры ритмограммы"; client area 225 x 201; fixed single border
// with only the system menu; centred on the screen.
void BuildDlgRitmParam(ui::TForm& form);

}  // namespace forms
