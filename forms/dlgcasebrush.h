// Window description of DlgCaseBrush, the parameters of the fragment plot.
#pragma once

#include "ui/binding.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgCaseBrushComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "Кривая"
    ui::TLabel* Label1 = nullptr;        // "Назначение"
    ui::TComboBox* ComboCH = nullptr;    // "Канал 1" .. "Канал 4": item i - 1 is channel i
    ui::TGroupBox* GroupBox2 = nullptr;  // "Интервал времени"
    ui::TLabel* Label2 = nullptr;        // "Начало, ММ:СС"
    ui::TEdit* Edit1 = nullptr;          // start minutes, "00" at first
    ui::TLabel* Label3 = nullptr;        // ":"
    ui::TEdit* Edit2 = nullptr;          // start seconds, "00" at first
    ui::TLabel* Label4 = nullptr;        // "Конец, ММ:СС"
    ui::TEdit* Edit3 = nullptr;          // end minutes, "00" at first
    ui::TLabel* Label5 = nullptr;        // ":"
    ui::TEdit* Edit4 = nullptr;          // end seconds, "00" at first
    ui::TGroupBox* GroupBox3 = nullptr;  // "Отображение"
    ui::TLabel* Label6 = nullptr;        // "Минимум"
    ui::TEdit* Edit5 = nullptr;          // lower display limit, "0" at first
    ui::TLabel* Label7 = nullptr;        // "Максимум"
    ui::TEdit* Edit6 = nullptr;          // upper display limit, "250" at first
    ui::TCheckBox* CheckBox1 = nullptr;  // "Метки событий", ticked at first
    ui::TBitBtn* BitBtn2 = nullptr;      // "&ОК", default, modal result OK
    ui::TBitBtn* BitBtn1 = nullptr;      // "Отмена", cancel, modal result Cancel
};

// Caption "График фрагмента"; client area 385 x 200; fixed single border with
// only the system menu; centred on the screen. Left: the group "Кривая" with
// the channel choice above the group "Интервал времени" with the start and
// end as minutes ":" seconds side by side; right: the group "Отображение"
// with the two display limits and the event-mark switch; the buttons below
// on the right. Binds the form's OnCreate to "FormCreate".
void BuildDlgCaseBrush(ui::TForm& form, const ui::THandlers& h, TDlgCaseBrushComponents& c);

}  // namespace forms
