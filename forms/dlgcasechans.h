// Window description of DlgCaseChans, the channel choice of the interval selection.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Выбор канала"; client area 201 x 113; fixed single border with only
// the system menu; centred on the screen.
void BuildDlgCaseChans(ui::TForm& form);

}  // namespace forms
