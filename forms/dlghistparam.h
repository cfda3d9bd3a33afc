// Window description of DlgHistParam, the parameters of the histogram.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgHistParamComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "Кривая"
    ui::TLabel* Label1 = nullptr;        // "Назначение"
    ui::TComboBox* ComboCH = nullptr;    // "Канал 1".."Канал 4": item i - 1 is channel i; editable
    ui::TGroupBox* GroupBox2 = nullptr;  // "Параметры"
    ui::TLabel* Label2 = nullptr;        // "MinRR, ms"
    ui::TEdit* Edit2 = nullptr;          // MinRR, whole milliseconds
    ui::TLabel* Label3 = nullptr;        // "MaxRR, ms"
    ui::TEdit* Edit3 = nullptr;          // MaxRR, whole milliseconds
    ui::TLabel* Label4 = nullptr;        // "NInt"
    ui::TEdit* Edit4 = nullptr;          // number of bins
    ui::TBitBtn* BitBtn1 = nullptr;      // "Отмена", cancel button, modal result 2
    ui::TBitBtn* BitBtn2 = nullptr;      // "&ОК", default button, modal result 1
};

// Caption "Параметры гистограммы"; client area 225 x 233; fixed single border
// with only the system menu; centred on the screen. The group "Кривая" holds
// the label and the channel combo, the group "Параметры" the three labelled
// edits one below the other; the two buttons stand at the bottom.
void BuildDlgHistParam(ui::TForm& form, TDlgHistParamComponents& c);

}  // namespace forms
