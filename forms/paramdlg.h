// Window description of ParamDlg, the settings dialog: a page control of
// seven pages above the buttons "Отмена" and "&ОК".
#pragma once

#include "ui/binding.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

namespace forms {

// The filter of the coefficient file dialogs.
inline constexpr const char* kCoefFileFilter = "Файлы калибровки (*.klb)|*.klb|Все файлы (*.*)|*.*";

// The settings dialog's named fields, page by page in tab order. Group boxes
// and labels are named components of the form (GroupBox1.., Label1..) but
// carry no field: no code reads them.
struct TParamDlgComponents {
    ui::TPageControl* PageControl1 = nullptr;

    // "АЦП": group "Соединение", group "Таймер", group "Точки", the setup button.
    ui::TTabSheet* TabSheet1 = nullptr;
    ui::TSpinEdit* SpinCh1 = nullptr;  // device input of display channel 1, 0..7
    ui::TSpinEdit* SpinCh2 = nullptr;
    ui::TSpinEdit* SpinCh3 = nullptr;
    ui::TSpinEdit* SpinCh4 = nullptr;
    ui::TCheckBox* CheckBoxDiff1 = nullptr;  // "Производная канала 1"
    ui::TCheckBox* CheckBoxDiff2 = nullptr;  // "Производная канала 2"
    ui::TSpinEdit* SpinTimer = nullptr;      // polling interval, 1..10000000 ms
    ui::TSpinEdit* SpinN = nullptr;          // points per sweep and page, 10..10000
    ui::TButton* Button1 = nullptr;          // "DAQ Setup"

    // "Калибровка": group "Коэффициенты" (Y = a + b X), group "Калибровка ПД".
    ui::TTabSheet* TabSheet2 = nullptr;
    ui::TEdit* EditCH1A = nullptr;
    ui::TEdit* EditCH1B = nullptr;
    ui::TEdit* EditCH2A = nullptr;
    ui::TEdit* EditCH2B = nullptr;
    ui::TEdit* EditCH3A = nullptr;
    ui::TEdit* EditCH3B = nullptr;
    ui::TEdit* EditCH4A = nullptr;
    ui::TEdit* EditCH4B = nullptr;
    ui::TBitBtn* BitBtn3 = nullptr;  // "Открыть": a coefficient file into the eight edits
    ui::TBitBtn* BitBtn4 = nullptr;  // "Сохранить": the eight edits into a coefficient file
    // 3 columns x 10 rows, no header row; column 0 fixed with the levels
    // "150".."240", columns 1 and 2 the table's a and b, edited in place.
    ui::TStringGrid* StringGrid = nullptr;

    // "Отображение": groups "Канал 1".."Канал 4", group "Полный график".
    ui::TTabSheet* TabSheet3 = nullptr;
    ui::TEdit* EditMin1 = nullptr;
    ui::TEdit* EditMax1 = nullptr;
    ui::TEdit* EditMin2 = nullptr;
    ui::TEdit* EditMax2 = nullptr;
    ui::TEdit* EditMin3 = nullptr;
    ui::TEdit* EditMax3 = nullptr;
    ui::TEdit* EditMin4 = nullptr;
    ui::TEdit* EditMax4 = nullptr;
    ui::TComboBox* ComboFullCH = nullptr;  // "Канал 1".."Канал 4"
    ui::TEdit* EditMin5 = nullptr;
    ui::TEdit* EditMax5 = nullptr;
    ui::TCheckBox* CheckBoxShowSignal = nullptr;

    // "Оси": group "Названия" with sub-groups "Канал 1".."Канал 4" and
    // "Полный график".
    ui::TTabSheet* TabSheet4 = nullptr;
    ui::TEdit* EditAxCH1X = nullptr;
    ui::TEdit* EditAxCH1Y = nullptr;
    ui::TEdit* EditAxCH2X = nullptr;
    ui::TEdit* EditAxCH2Y = nullptr;
    ui::TEdit* EditAxCH3X = nullptr;
    ui::TEdit* EditAxCH3Y = nullptr;
    ui::TEdit* EditAxCH4X = nullptr;
    ui::TEdit* EditAxCH4Y = nullptr;
    ui::TEdit* EditAxFullX = nullptr;
    ui::TEdit* EditAxFullY = nullptr;
    ui::TCheckBox* CheckBox4 = nullptr;     // "Метки событий"
    ui::TCheckBox* CheckBoxGrid = nullptr;  // "Сетка"

    // "Алгоритмы": groups "Предварительная фильтрация", "Окончательное
    // сглаживание", "Время аритмий".
    ui::TTabSheet* TabSheet5 = nullptr;
    ui::TComboBox* ComboFiltrCh1 = nullptr;
    ui::TComboBox* ComboFiltrCh2 = nullptr;
    ui::TComboBox* ComboFiltrCh3 = nullptr;
    ui::TComboBox* ComboFiltrCh4 = nullptr;
    ui::TCheckBox* CheckSmooth1 = nullptr;
    ui::TEdit* EditRo1 = nullptr;
    ui::TCheckBox* CheckSmooth2 = nullptr;
    ui::TEdit* EditRo2 = nullptr;
    ui::TCheckBox* CheckSmooth3 = nullptr;
    ui::TEdit* EditRo3 = nullptr;
    ui::TCheckBox* CheckSmooth4 = nullptr;
    ui::TEdit* EditRo4 = nullptr;
    ui::TEdit* Edit11 = nullptr;  // "Считать аритмией давление ниже"

    // "Каналы": group "Назначение".
    ui::TTabSheet* TabSheet6 = nullptr;
    ui::TComboBox* ComboBox1 = nullptr;
    ui::TComboBox* ComboBox2 = nullptr;
    ui::TComboBox* ComboBox3 = nullptr;
    ui::TComboBox* ComboBox4 = nullptr;

    // "Вид": groups "Сенсорная панель", "Окно информации", "Оформление" (with
    // sub-groups "Шрифт текста" and "Шрифт на графиках").
    ui::TTabSheet* TabSheet7 = nullptr;
    ui::TCheckBox* CheckBoxTouchPanel = nullptr;
    ui::TCheckBox* CheckBoxShowInfo = nullptr;
    ui::TColorBox* ColorBoxBrushGraph = nullptr;
    ui::TColorBox* ColorBoxPenGraph = nullptr;
    ui::TColorBox* ColorBoxAxisGraph = nullptr;
    ui::TComboBox* TextFontBox = nullptr;  // font names; any name may be typed
    ui::TSpinEdit* EditTextSize = nullptr;  // 6..100
    ui::TComboBox* GraphFontBox = nullptr;
    ui::TSpinEdit* EditGraphSize = nullptr;  // 6..100

    ui::TBitBtn* BitBtn2 = nullptr;  // "Отмена", cancel button (Escape), modal result Cancel
    ui::TBitBtn* BitBtn1 = nullptr;  // "&ОК", default button (Enter), modal result OK

    ui::TOpenDialog* OpenDialog1 = nullptr;  // coefficient files, default extension ".klb"
    ui::TSaveDialog* SaveDialog1 = nullptr;  // the same, no question before updating a file
};

// The items of the pre-filter lists (TNulFilterKind) and of the signal-kind
// lists (TChType), in item-index order.
inline constexpr const char* kNulFilterItems[] = {"Нет", "Скользящще среднее", "Гаусса", "Полосовой"};
inline constexpr const char* kChTypeItems[] = {
    "Перфузионное давление",
    "Артериальное давление",
    "Температура",
    "Пульсации (неинвазивный датчик)",
    "Внутрижелудочковое давление (ВЖД)",
    "Производная (ВЖД)",
    "Масса (вес)",
    "Произвольный сигнал (без вычислений)",
};

// Caption "Параметры"; client area 289 x 401; fixed single border with only
// the system menu; centred on the screen; the page "АЦП" shown first. Binds
// FormCreate, Button1Click, BitBtn3Click and BitBtn4Click.
//
// The choice lists (ComboFullCH, ComboFiltrCh1..4, ComboBox1..4) accept only
// their items, so the index they give is always one the rest of the system
// expects.
void BuildParamDlg(ui::TForm& form, const ui::THandlers& h, TParamDlgComponents& c);

}  // namespace forms
