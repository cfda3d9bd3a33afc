/*
 * Builds the fragment-plot parameter dialog from two small helpers that create a captioned label
 * or a pre-filled edit inside a group. Three groups are laid out: the channel choice, the start
 * and end times as separate minute and second edits, and the display range with the event-mark
 * switch. OK and cancel buttons close it with their modal results.
 */
#include "forms/dlgcasebrush.h"

#include <string>

#include "forms/frame.h"

namespace forms {

namespace {

// Children of a group are placed inside its frame, below its caption.

ui::TLabel* Caption(ui::TForm& form, ui::TWinControl* parent, const std::string& name, int32_t left, int32_t top,
                    int32_t width, const std::string& text) {
    // Labels are always 13 high and edits 21, so callers give only the position, width and text.
    ui::TLabel* l = Make<ui::TLabel>(form, parent, name, left, top, width, 13);
    l->SetCaption(text);
    return l;
}

ui::TEdit* Field(ui::TForm& form, ui::TWinControl* parent, const std::string& name, int32_t left, int32_t top,
                 int32_t width, const std::string& text) {
    ui::TEdit* e = Make<ui::TEdit>(form, parent, name, left, top, width, 21);
    e->SetText(text);
    return e;
}

}  // namespace

void BuildDlgCaseBrush(ui::TForm& form, const ui::THandlers& h, TDlgCaseBrushComponents& c) {
    ApplyFrame(form, {"DlgCaseBrush", "График фрагмента", 385, 200});
    form.OnCreate = h.Notify("FormCreate");

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 4, 185, 50);
    c.GroupBox1->SetCaption("Кривая");
    c.Label1 = Caption(form, c.GroupBox1, "Label1", 6, 8, 60, "Назначение");
    c.ComboCH = Make<ui::TComboBox>(form, c.GroupBox1, "ComboCH", 72, 2, 105, 25);
    // csDropDown keeps an edit field, so typed text that names no item leaves no item chosen.
    c.ComboCH->SetStyle(ui::csDropDown);
    for (const char* item : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) c.ComboCH->Items().Add(item);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 8, 60, 185, 70);
    c.GroupBox2->SetCaption("Интервал времени");
    c.Label2 = Caption(form, c.GroupBox2, "Label2", 6, 2, 80, "Начало, ММ:СС");
    // Each time is two edits split by a ":" label. The colon at x 37 sits just after the minutes
    // edit, which ends at 6 + 28 = 34, and before the seconds edit at 43.
    c.Edit1 = Field(form, c.GroupBox2, "Edit1", 6, 18, 28, "00");
    c.Label3 = Caption(form, c.GroupBox2, "Label3", 37, 22, 4, ":");
    c.Edit2 = Field(form, c.GroupBox2, "Edit2", 43, 18, 28, "00");
    c.Label4 = Caption(form, c.GroupBox2, "Label4", 96, 2, 80, "Конец, ММ:СС");
    c.Edit3 = Field(form, c.GroupBox2, "Edit3", 96, 18, 28, "00");
    c.Label5 = Caption(form, c.GroupBox2, "Label5", 127, 22, 4, ":");
    c.Edit4 = Field(form, c.GroupBox2, "Edit4", 133, 18, 28, "00");

    c.GroupBox3 = Make<ui::TGroupBox>(form, &form, "GroupBox3", 200, 4, 177, 126);
    c.GroupBox3->SetCaption("Отображение");
    c.Label6 = Caption(form, c.GroupBox3, "Label6", 6, 2, 60, "Минимум");
    c.Edit5 = Field(form, c.GroupBox3, "Edit5", 6, 18, 80, "0");
    c.Label7 = Caption(form, c.GroupBox3, "Label7", 6, 44, 60, "Максимум");
    c.Edit6 = Field(form, c.GroupBox3, "Edit6", 6, 60, 80, "250");
    c.CheckBox1 = Make<ui::TCheckBox>(form, c.GroupBox3, "CheckBox1", 6, 88, 150, 17);
    c.CheckBox1->SetCaption("Метки событий");
    c.CheckBox1->SetChecked(true);

    // OK stands left of cancel: 216 + 75 = 291 leaves 11 pixels before 302, and 302 + 75 = 377
    // lines up with GroupBox3's right edge, 200 + 177.
    c.BitBtn2 = Make<ui::TBitBtn>(form, &form, "BitBtn2", 216, 166, 75, 25);
    c.BitBtn2->SetCaption("&ОК");
    c.BitBtn2->SetDefault(true);
    c.BitBtn2->SetModalResult(ui::mrOk);

    c.BitBtn1 = Make<ui::TBitBtn>(form, &form, "BitBtn1", 302, 166, 75, 25);
    c.BitBtn1->SetCaption("Отмена");
    c.BitBtn1->SetCancel(true);
    c.BitBtn1->SetModalResult(ui::mrCancel);
}

}  // namespace forms
