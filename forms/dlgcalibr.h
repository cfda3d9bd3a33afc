// Window description of DlgCalibr, the calibration dialog.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Калибровка"; client area 666 x 410; fixed single border with only
// the system menu; centred on the screen.
void BuildDlgCalibr(ui::TForm& form);

}  // namespace forms
