/*
 * Builds the rhythmogram parameter dialog: a channel combo in one group, MinRR and MaxRR edits in
 * another, then OK and Отмена, each ending the modal run with its result. The buttons end at 142 +
 * 75 = 217, the same right edge as the groups (8 + 209).
 */
#include "forms/dlgritmparam.h"

#include <string>

#include "forms/frame.h"

namespace forms {

namespace {

// Children of a group are placed inside its frame, below its caption.

ui::TLabel* Caption(ui::TForm& form, ui::TWinControl* parent, const std::string& name, int32_t left, int32_t top,
                    int32_t width, const std::string& text) {
    // Labels are 13 pixels high, and callers choose a top that centres them on the control beside
    // them: 2 + (25 - 13) / 2 = 8 for the combo at top 2.
    ui::TLabel* l = Make<ui::TLabel>(form, parent, name, left, top, width, 13);
    l->SetCaption(text);
    return l;
}

}  // namespace

void BuildDlgRitmParam(ui::TForm& form, TDlgRitmParamComponents& c) {
    ApplyFrame(form, {"DlgRitmParam", "Параметры ритмограммы", 225, 201});

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 4, 209, 50);
    c.GroupBox1->SetCaption("Кривая");
    c.Label1 = Caption(form, c.GroupBox1, "Label1", 6, 8, 60, "Назначение");
    c.ComboCH = Make<ui::TComboBox>(form, c.GroupBox1, "ComboCH", 80, 2, 115, 25);
    // Drop-down style offers the four channels but also accepts typed text, so whoever reads
    // ComboCH can get free text.
    c.ComboCH->SetStyle(ui::csDropDown);
    for (const char* item : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) c.ComboCH->Items().Add(item);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 8, 60, 209, 98);
    c.GroupBox2->SetCaption("Параметры");
    c.Label2 = Caption(form, c.GroupBox2, "Label2", 6, 6, 70, "MinRR, ms");
    // Each edit starts 4 pixels above its label (2 and 6, 34 and 38), which centres 13 within 21.
    c.Edit2 = Make<ui::TEdit>(form, c.GroupBox2, "Edit2", 80, 2, 115, 21);
    c.Edit2->SetText("100");
    c.Label3 = Caption(form, c.GroupBox2, "Label3", 6, 38, 70, "MaxRR, ms");
    c.Edit3 = Make<ui::TEdit>(form, c.GroupBox2, "Edit3", 80, 34, 115, 21);
    c.Edit3->SetText("200");

    c.BitBtn2 = Make<ui::TBitBtn>(form, &form, "BitBtn2", 56, 168, 75, 25);
    c.BitBtn2->SetCaption("&ОК");
    // Default and cancel roles split across the two buttons, so Enter gives mrOk and Esc gives
    // mrCancel.
    c.BitBtn2->SetDefault(true);
    c.BitBtn2->SetModalResult(ui::mrOk);

    c.BitBtn1 = Make<ui::TBitBtn>(form, &form, "BitBtn1", 142, 168, 75, 25);
    c.BitBtn1->SetCaption("Отмена");
    c.BitBtn1->SetCancel(true);
    c.BitBtn1->SetModalResult(ui::mrCancel);
}

}  // namespace forms
