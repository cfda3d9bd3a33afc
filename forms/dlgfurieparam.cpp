/*
 * Builds the spectral-analysis parameter dialog: a channel combo in one group, three band-limit
 * edits with their labels in another, and OK and cancel buttons that close it with their modal
 * results. No event handlers are bound.
 */
#include "forms/dlgfurieparam.h"

#include <string>

#include "forms/frame.h"

namespace forms {

namespace {

// Children of a group are placed inside its frame, below its caption.

ui::TLabel* Caption(ui::TForm& form, ui::TWinControl* parent, const std::string& name, int32_t top,
                    const std::string& text) {
    // Every label sits at x 6, 80 wide, 4 pixels below the given top. Passing an edit's top lines
    // the label's text up with that edit: top 6 puts Label2 at 10, beside Edit2 at 6.
    ui::TLabel* l = Make<ui::TLabel>(form, parent, name, 6, top + 4, 80, 13);
    l->SetCaption(text);
    return l;
}

}  // namespace

void BuildDlgFurieParam(ui::TForm& form, TDlgFurieParamComponents& c) {
    ApplyFrame(form, {"DlgFurieParam", "Параметры спектрального анализа", 225, 233});

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 4, 209, 50);
    c.GroupBox1->SetCaption("Кривая");
    c.Label1 = Caption(form, c.GroupBox1, "Label1", 4, "Назначение");
    c.ComboCH = Make<ui::TComboBox>(form, c.GroupBox1, "ComboCH", 96, 2, 105, 25);
    c.ComboCH->SetStyle(ui::csDropDown);
    for (const char* item : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) c.ComboCH->Items().Add(item);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 8, 60, 209, 130);
    c.GroupBox2->SetCaption("Параметры");
    c.Label2 = Caption(form, c.GroupBox2, "Label2", 6, "VLF/LF, Гц");
    // The rows step by 34, with edits at 6, 40 and 74. Each edit is 21 high, which leaves 13
    // pixels between them.
    c.Edit2 = Make<ui::TEdit>(form, c.GroupBox2, "Edit2", 96, 6, 105, 21);
    c.Label3 = Caption(form, c.GroupBox2, "Label3", 40, "LF/HF, Гц");
    c.Edit3 = Make<ui::TEdit>(form, c.GroupBox2, "Edit3", 96, 40, 105, 21);
    c.Label4 = Caption(form, c.GroupBox2, "Label4", 74, "-HF, Гц");
    c.Edit4 = Make<ui::TEdit>(form, c.GroupBox2, "Edit4", 96, 74, 105, 21);

    c.BitBtn2 = Make<ui::TBitBtn>(form, &form, "BitBtn2", 56, 200, 75, 25);
    c.BitBtn2->SetCaption("&ОК");
    c.BitBtn2->SetDefault(true);
    c.BitBtn2->SetModalResult(ui::mrOk);

    c.BitBtn1 = Make<ui::TBitBtn>(form, &form, "BitBtn1", 142, 200, 75, 25);
    c.BitBtn1->SetCaption("Отмена");
    c.BitBtn1->SetCancel(true);
    c.BitBtn1->SetModalResult(ui::mrCancel);
}

}  // namespace forms
