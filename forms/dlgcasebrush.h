// Window description of DlgCaseBrush, the parameters of the fragment plot.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "График фрагмента"; client area 385 x 200; fixed single border with
// only the system menu; centred on the screen.
void BuildDlgCaseBrush(ui::TForm& form);

}  // namespace forms
