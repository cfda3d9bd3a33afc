// Window description of DlgInfo, the description of a recording.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgInfoComponents {
    ui::TMemo* Memo = nullptr;      // the lines of the description file
    ui::TButton* BitBtn1 = nullptr;  // "&ОК"
};

// Caption "Информация"; client area 417 x 361; fixed single border with only
// the system menu; centred on the screen. The memo fills the window above
// the "&ОК" button (default, modal result OK).
void BuildDlgInfo(ui::TForm& form, TDlgInfoComponents& c);

}  // namespace forms
