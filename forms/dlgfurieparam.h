// Window description of DlgFurieParam, the parameters of the spectral analysis.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Параметры спектрального анализа"; client area 225 x 233; fixed
// single border with only the system menu; centred on the screen.
void BuildDlgFurieParam(ui::TForm& form);

}  // namespace forms
