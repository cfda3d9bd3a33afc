// Window description of DlgBrush, the result of the fragment plot.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "График фрагмента"; client area 822 x 420; fixed single border with
// only the system menu; centred on the screen.
void BuildDlgBrush(ui::TForm& form);

}  // namespace forms
