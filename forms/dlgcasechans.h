// Window description of DlgCaseChans, the channel choice of the interval selection.
#pragma once

#include "ui/binding.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgCaseChansComponents {
    ui::TGroupBox* GroupBox1 = nullptr;
    ui::TLabel* Label1 = nullptr;       // "Назначение"
    ui::TComboBox* ComboCH = nullptr;   // "Канал 1".."Канал 4": item i - 1 is channel i; editable
    ui::TBitBtn* BitBtn1 = nullptr;     // "Отмена", cancel button, modal result 2
    ui::TBitBtn* BitBtn2 = nullptr;     // "&ОК", default button, modal result 1
};

// Caption "Выбор канала"; client area 201 x 113; fixed single border with only
// the system menu; centred on the screen. A framed group holds the label and
// the channel combo; the two buttons stand below it. The form's creation
// handler is "FormCreate".
void BuildDlgCaseChans(ui::TForm& form, const ui::THandlers& handlers, TDlgCaseChansComponents& c);

}  // namespace forms
