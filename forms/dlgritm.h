// Window description of DlgRitm, the correlation rhythmogram.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Построение ритмограммы"; client area 581 x 440; fixed single border
// with only the system menu; centred on the screen.
void BuildDlgRitm(ui::TForm& form);

}  // namespace forms
