// Window description of DlgFurie, the result of the spectral analysis.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Спектральный анализ"; client area 581 x 440; fixed single border
// with only the system menu; centred on the screen.
void BuildDlgFurie(ui::TForm& form);

}  // namespace forms
