// Window description of DlgCalibr, the calibration dialog.
#pragma once

#include "ui/binding.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

namespace forms {

// The dialog's components, in the order of its description.
struct TDlgCalibrComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "Кривая"
    ui::TLabel* Label1 = nullptr;        // "Назначение"
    ui::TComboBox* ComboCH = nullptr;    // "Канал 1".."Канал 4": channel = item index + 1

    ui::TGroupBox* GroupBox2 = nullptr;  // "Данные"
    ui::TLabel* Label2 = nullptr;        // "Значение"
    ui::TEdit* Edit1 = nullptr;          // reference value of the next point, "0"
    ui::TLabel* Label3 = nullptr;        // "Сигнал"
    ui::TEdit* Edit2 = nullptr;          // signal of the next point, "0"
    ui::TButton* Button1 = nullptr;      // "Получить сигнал ": the capture
    ui::TButton* Button2 = nullptr;      // "Принять": append the next point
    ui::TLabel* Label4 = nullptr;        // "Число точек"
    ui::TSpinEdit* SpinEdit1 = nullptr;  // rows of the point table, 0..100
    ui::TLabel* Label5 = nullptr;        // "№"
    ui::TLabel* Label6 = nullptr;        // "Давление"
    ui::TLabel* Label7 = nullptr;        // "Сигнал"
    ui::TStringGrid* StringGrid1 = nullptr;  // number | value | signal; column 0 fixed
    ui::TLabel* Label8 = nullptr;        // "А="
    ui::TEdit* Edit3 = nullptr;          // fitted offset A, "0"
    ui::TLabel* Label9 = nullptr;        // "B="
    ui::TEdit* Edit4 = nullptr;          // fitted slope B, "1"
    ui::TButton* Button3 = nullptr;      // "Рассчитать"
    ui::TButton* Button4 = nullptr;      // "Сохранить"

    ui::TGroupBox* GroupBox3 = nullptr;  // "Сигнал"
    ui::TImage* Image1 = nullptr;        // the captured signal, 429 x 143
    ui::TGroupBox* GroupBox4 = nullptr;  // "Значение = f(Сигнал)"
    ui::TImage* Image2 = nullptr;        // the table's points, 429 x 191

    ui::TButton* Button5 = nullptr;      // "&Закрыть"
};

// Caption "Калибровка"; client area 666 x 410; fixed single border with only
// the system menu; centred on the screen. On the left the group "Кривая"
// with the channel choice above the group "Данные" with the edits, the point
// table and the buttons; on the right the two plots, each filling its group;
// "&Закрыть" below them. Binds "FormCreate", "Button1Click" .. "Button4Click"
// and "SpinEdit1Change".
void BuildDlgCalibr(ui::TForm& form, TDlgCalibrComponents& c, const ui::THandlers& handlers);

}  // namespace forms
