/*
 * Builds the go-to-time dialog: a prompt, the minutes edit, ":" and the seconds edit on one line
 * inside a group, with Отмена and OK below. Each button ends the modal run with its own result.
 */
#include "forms/gototimedlg.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildGoToTimeDlg(ui::TForm& form, TGoToTimeDlgComponents& c) {
    ApplyFrame(form, {"GoToTimeDlg", "Переход по заданному времени", 233, 105});

    // Children of the group are placed inside its frame, below its caption.
    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 4, 217, 57);
    c.GroupBox1->SetCaption("");

    // Top 12 centres the 13-pixel label on the 21-pixel edits at top 8: 8 + (21 - 13) / 2 = 12.
    c.Label1 = Make<ui::TLabel>(form, c.GroupBox1, "Label1", 4, 12, 138, 13);
    c.Label1->SetCaption("Перейти в точку (М)ММ:СС");

    c.Edit1 = Make<ui::TEdit>(form, c.GroupBox1, "Edit1", 146, 8, 28, 21);
    c.Edit1->SetText("00");

    // The colon sits in the gap between the minutes edit, which ends at 146 + 28 = 174, and the
    // seconds edit at 183.
    c.Label2 = Make<ui::TLabel>(form, c.GroupBox1, "Label2", 177, 12, 4, 13);
    c.Label2->SetCaption(":");

    c.Edit2 = Make<ui::TEdit>(form, c.GroupBox1, "Edit2", 183, 8, 28, 21);
    c.Edit2->SetText("00");

    c.CancelBtn = Make<ui::TButton>(form, &form, "CancelBtn", 70, 72, 75, 25);
    c.CancelBtn->SetCaption("Отмена");
    c.CancelBtn->SetCancel(true);
    c.CancelBtn->SetModalResult(ui::mrCancel);

    // OK ends at 150 + 75 = 225, the group's right edge (8 + 217).
    c.OKBtn = Make<ui::TButton>(form, &form, "OKBtn", 150, 72, 75, 25);
    c.OKBtn->SetCaption("&ОК");
    c.OKBtn->SetDefault(true);
    c.OKBtn->SetModalResult(ui::mrOk);
}

}  // namespace forms
