/*
 * Builds the histogram parameter dialog: a channel combo in the first group, three label-and-edit
 * rows generated from a table in the second, then cancel and OK buttons. No handlers are bound.
 */
#include "forms/dlghistparam.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildDlgHistParam(ui::TForm& form, TDlgHistParamComponents& c) {
    ApplyFrame(form, {"DlgHistParam", "Параметры гистограммы", 225, 233});

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 4, 209, 65);
    c.GroupBox1->SetCaption("Кривая");
    c.Label1 = Make<ui::TLabel>(form, c.GroupBox1, "Label1", 10, 6, 70, 13);
    c.Label1->SetCaption("Назначение");
    // Drop-down with an edit field: it takes typed text that need not name
    // an item, which leaves the item index at -1.
    c.ComboCH = Make<ui::TComboBox>(form, c.GroupBox1, "ComboCH", 10, 22, 185, 25);
    c.ComboCH->SetStyle(ui::csDropDown);
    for (const char* item : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) c.ComboCH->Items().Add(item);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 8, 74, 209, 115);
    c.GroupBox2->SetCaption("Параметры");
    // Each row holds references to fields of c, so assigning through r.label and r.edit in the
    // loop fills c directly. The array is const, but the pointers it refers to are not.
    const struct {
        ui::TLabel*& label;
        ui::TEdit*& edit;
        const char* labelName;
        const char* editName;
        const char* caption;
    } rows[] = {
        {c.Label2, c.Edit2, "Label2", "Edit2", "MinRR, ms"},
        {c.Label3, c.Edit3, "Label3", "Edit3", "MaxRR, ms"},
        {c.Label4, c.Edit4, "Label4", "Edit4", "NInt"},
    };
    int32_t top = 6;
    for (const auto& r : rows) {
        r.label = Make<ui::TLabel>(form, c.GroupBox2, r.labelName, 10, top + 4, 80, 13);
        r.label->SetCaption(r.caption);
        r.edit = Make<ui::TEdit>(form, c.GroupBox2, r.editName, 110, top, 85, 21);
        // The rows step by 30, with edits at 6, 36 and 66 and each label 4 below its edit. The
        // last edit ends at 66 + 21 = 87, inside the 115-high group.
        top += 30;
    }

    c.BitBtn1 = Make<ui::TBitBtn>(form, &form, "BitBtn1", 40, 198, 83, 27);
    c.BitBtn1->SetCaption("Отмена");
    c.BitBtn1->SetCancel(true);
    c.BitBtn1->SetModalResult(ui::mrCancel);

    c.BitBtn2 = Make<ui::TBitBtn>(form, &form, "BitBtn2", 134, 198, 83, 27);
    c.BitBtn2->SetCaption("&ОК");
    c.BitBtn2->SetDefault(true);
    c.BitBtn2->SetModalResult(ui::mrOk);
}

}  // namespace forms
