// Window description of GoToTimeDlg, the jump to a time.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TGoToTimeDlgComponents {
    ui::TGroupBox* GroupBox1 = nullptr;
    ui::TLabel* Label1 = nullptr;   // "Перейти в точку (М)ММ:СС"
    ui::TEdit* Edit1 = nullptr;     // minutes, "00" at first
    ui::TLabel* Label2 = nullptr;   // ":"
    ui::TEdit* Edit2 = nullptr;     // seconds, "00" at first
    ui::TButton* CancelBtn = nullptr;  // "Отмена", modal result Cancel
    ui::TButton* OKBtn = nullptr;      // "&ОК", default, modal result OK
};

// Caption "Переход по заданному времени"; client area 233 x 105; fixed single
// border with only the system menu; centred on the screen. A framed group
// holds the prompt, the minutes edit, ":" and the seconds edit on one line;
// the two buttons stand below it on the right.
void BuildGoToTimeDlg(ui::TForm& form, TGoToTimeDlgComponents& c);

}  // namespace forms
