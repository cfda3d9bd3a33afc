// Window description of DlgTimeLine, the event editor.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Редактор событий"; client area 415 x 204; fixed single border with
// only the system menu; centred on the screen.
void BuildDlgTimeLine(ui::TForm& form);

}  // namespace forms
