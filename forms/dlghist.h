// Window description of DlgHist, the histogram with the linear rhythmogram.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Построение гистограммы"; client area 620 x 520; fixed single border
// with only the system menu; centred on the screen.
void BuildDlgHist(ui::TForm& form);

}  // namespace forms
