// Window description of DlgTimeLine, the event editor.
#pragma once

#include "ui/binding.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgTimeLineComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "События"
    ui::TLabel* Label1 = nullptr;        // "N", over column 0
    ui::TLabel* Label2 = nullptr;        // "Время, ММ", over column 1
    ui::TLabel* Label3 = nullptr;        // "Время, СС", over column 2
    ui::TLabel* Label4 = nullptr;        // "Метка", over column 3
    // Row r is event r + 1: number (fixed column), minutes, seconds, text.
    // No header row: the labels above stand for one.
    ui::TStringGrid* StringGrid = nullptr;
    ui::TBitBtn* BitBtn3 = nullptr;  // "Add", bound to "BitBtn3Click"
    ui::TBitBtn* BitBtn4 = nullptr;  // "Delete", bound to "BitBtn4Click"
    ui::TBitBtn* BitBtn1 = nullptr;  // "&ОК", default, modal result OK
    ui::TBitBtn* BitBtn2 = nullptr;  // "Отмена", cancel, modal result Cancel
};

// Caption "Редактор событий"; client area 415 x 204; fixed single border with
// only the system menu; centred on the screen. On the left the group
// "События" holds the four column labels and below them the grid (281 x 161,
// 4 columns of which the first is fixed and silver, cells editable, Tab
// moving between them, vertical scroll bar). On the right four buttons 105
// pixels wide stand one above the other: Add, Delete, OK, Cancel.
void BuildDlgTimeLine(ui::TForm& form, TDlgTimeLineComponents& c, const ui::THandlers& handlers);

}  // namespace forms
