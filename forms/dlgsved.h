// Window description of DlgSved, the combined plot.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Сведение"; client area 581 x 440; fixed single border with only the
// system menu; centred on the screen.
void BuildDlgSved(ui::TForm& form);

}  // namespace forms
