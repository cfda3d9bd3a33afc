// Window description of DlgFurieParam, the parameters of the spectral analysis.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgFurieParamComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "Кривая"
    ui::TLabel* Label1 = nullptr;        // "Назначение"
    ui::TComboBox* ComboCH = nullptr;    // "Канал 1" .. "Канал 4": item i - 1 is channel i
    ui::TGroupBox* GroupBox2 = nullptr;  // "Параметры"
    ui::TLabel* Label2 = nullptr;        // "VLF/LF, Гц"
    ui::TEdit* Edit2 = nullptr;          // f1, the VLF/LF boundary in Hz
    ui::TLabel* Label3 = nullptr;        // "LF/HF, Гц"
    ui::TEdit* Edit3 = nullptr;          // f2, the LF/HF boundary in Hz
    ui::TLabel* Label4 = nullptr;        // "-HF, Гц"
    ui::TEdit* Edit4 = nullptr;          // f3, the upper end of HF in Hz
    ui::TBitBtn* BitBtn2 = nullptr;      // "&ОК", default, modal result OK
    ui::TBitBtn* BitBtn1 = nullptr;      // "Отмена", cancel, modal result Cancel
};

// Caption "Параметры спектрального анализа"; client area 225 x 233; fixed
// single border with only the system menu; centred on the screen. The group
// "Кривая" with the channel choice above the group "Параметры" with the three
// band limits, each edit beside its label; the buttons below.
void BuildDlgFurieParam(ui::TForm& form, TDlgFurieParamComponents& c);

}  // namespace forms
