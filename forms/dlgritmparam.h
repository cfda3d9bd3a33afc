// Window description of DlgRitmParam, the parameters of the correlation rhythmogram.
#pragma once

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgRitmParamComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "Кривая"
    ui::TLabel* Label1 = nullptr;        // "Назначение"
    ui::TComboBox* ComboCH = nullptr;    // "Канал 1".."Канал 4", also takes typed text
    ui::TGroupBox* GroupBox2 = nullptr;  // "Параметры"
    ui::TLabel* Label2 = nullptr;        // "MinRR, ms"
    ui::TEdit* Edit2 = nullptr;          // MinRR, whole milliseconds
    ui::TLabel* Label3 = nullptr;        // "MaxRR, ms"
    ui::TEdit* Edit3 = nullptr;          // MaxRR, whole milliseconds
    ui::TBitBtn* BitBtn2 = nullptr;      // "&ОК", modal result OK, default
    ui::TBitBtn* BitBtn1 = nullptr;      // "Отмена", modal result Cancel
};

// Caption "Параметры ритмограммы"; client area 225 x 201; fixed single border
// with only the system menu; centred on the screen. The group "Кривая" with
// the channel combo on top, the group "Параметры" with the two labelled
// edits below it, the OK and cancel buttons at the bottom right.
void BuildDlgRitmParam(ui::TForm& form, TDlgRitmParamComponents& c);

}  // namespace forms
