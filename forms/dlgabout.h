// Window description of DlgAbout, the about box.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "О программе"; client area 301 x 113; fixed single border with only
// the system menu; centred on the screen.
void BuildDlgAbout(ui::TForm& form);

}  // namespace forms
