// Window description of DlgSvedParam, the parameters of the combined plot.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgSvedParamComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "Каналы"
    ui::TCheckBox* CheckBox1 = nullptr;  // "Канал 1": channel 1 is drawn (ticked)
    ui::TCheckBox* CheckBox2 = nullptr;  // "Канал 2" (ticked)
    ui::TCheckBox* CheckBox3 = nullptr;  // "Канал 3" (not ticked)
    ui::TCheckBox* CheckBox4 = nullptr;  // "Канал 4" (not ticked)
    ui::TGroupBox* GroupBox2 = nullptr;  // "Оси"
    ui::TLabel* Label1 = nullptr;        // "Основная"
    ui::TComboBox* ComboCH1 = nullptr;   // main channel: item i - 1 is channel i
    ui::TLabel* Label2 = nullptr;        // "Вспомогательная"
    ui::TComboBox* ComboCH2 = nullptr;   // auxiliary channel
    ui::TBitBtn* BitBtn1 = nullptr;      // "&ОК", modal result 1, default
    ui::TBitBtn* BitBtn2 = nullptr;      // "Отмена", modal result 2
};

// Caption "Параметры сведения"; client area 313 x 185; fixed single border with
// only the system menu; centred on the screen. The group "Каналы" with the four
// channel boxes on the left, the group "Оси" with the two channel combos on the
// right, the buttons at the bottom right.
void BuildDlgSvedParam(ui::TForm& form, TDlgSvedParamComponents& c);

}  // namespace forms
