#include "forms/dlgcasechans.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildDlgCaseChans(ui::TForm& form, const ui::THandlers& h, TDlgCaseChansComponents& c) {
    ApplyFrame(form, {"DlgCaseChans", "Выбор канала", 201, 113});

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 4, 185, 65);
    c.GroupBox1->SetCaption("");

    c.Label1 = Make<ui::TLabel>(form, c.GroupBox1, "Label1", 10, 6, 70, 13);
    c.Label1->SetCaption("Назначение");

    // Drop-down with an edit field: it takes typed text that need not name
    // an item, which leaves the item index at -1.
    c.ComboCH = Make<ui::TComboBox>(form, c.GroupBox1, "ComboCH", 10, 24, 161, 25);
    c.ComboCH->SetStyle(ui::csDropDown);
    for (const char* item : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) c.ComboCH->Items().Add(item);

    c.BitBtn1 = Make<ui::TBitBtn>(form, &form, "BitBtn1", 16, 78, 83, 27);
    c.BitBtn1->SetCaption("Отмена");
    c.BitBtn1->SetCancel(true);
    c.BitBtn1->SetModalResult(ui::mrCancel);

    c.BitBtn2 = Make<ui::TBitBtn>(form, &form, "BitBtn2", 104, 78, 83, 27);
    c.BitBtn2->SetCaption("&ОК");
    c.BitBtn2->SetDefault(true);
    c.BitBtn2->SetModalResult(ui::mrOk);

    form.OnCreate = h.Notify("FormCreate");
}

}  // namespace forms
