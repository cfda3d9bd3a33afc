// Window description of DlgBrush, the result of the fragment plot.
#pragma once

#include "ui/binding.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgBrushComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "Фрагмент"
    ui::TImage* Image = nullptr;         // the plot, 800 x 150
    ui::TPopupMenu* PopupMenu = nullptr; // Image's menu
    ui::TMenuItem* ItemSave1 = nullptr;  // "Копировать": the picture to the clipboard
    ui::TGroupBox* GroupBox2 = nullptr;  // "Расчетные данные"
    ui::TMemo* Memo1 = nullptr;          // the result lines
    ui::TBitBtn* BitBtn1 = nullptr;      // "&Закрыть"
};

// Caption "График фрагмента"; client area 822 x 420; fixed single border with
// only the system menu; centred on the screen. The group "Фрагмент" with the
// picture across the top, the group "Расчетные данные" with the memo (vertical
// scroll bar) below it, the close button at the bottom right. Binds ItemSave1
// to "ItemSave1Click".
void BuildDlgBrush(ui::TForm& form, const ui::THandlers& h, TDlgBrushComponents& c);

}  // namespace forms
