/*
 * Builds the calibration dialog by creating each control with Make inside its parent, setting its
 * caption or text, and binding events to named handlers from the given set. The left column holds
 * the channel choice and the data group with the point table and the fit edits; the right column
 * holds the two plots above the close button. The spin edit's change handler is attached last,
 * after every other control exists.
 */
#include "forms/dlgcalibr.h"

#include <string>

#include "forms/frame.h"

namespace forms {

namespace {


// Every label here is 13 high; callers give only the position, width and text, and the caption is
// set right after creation.
ui::TLabel* MakeLabel(ui::TForm& form, ui::TWinControl* parent, const std::string& name, int32_t left,
                      int32_t top, int32_t width, const std::string& caption) {
    ui::TLabel* l = Make<ui::TLabel>(form, parent, name, left, top, width, 13);
    l->SetCaption(caption);
    return l;
}

}  // namespace

void BuildDlgCalibr(ui::TForm& form, TDlgCalibrComponents& c, const ui::THandlers& handlers) {
    ApplyFrame(form, {"DlgCalibr", "Калибровка", 666, 410});
    form.OnCreate = handlers.Notify("FormCreate");

    // Children of a group are placed inside its frame, below its caption.
    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 4, 4, 217, 49);
    c.GroupBox1->SetCaption("Кривая");
    c.Label1 = MakeLabel(form, c.GroupBox1, "Label1", 8, 8, 64, "Назначение");
    c.ComboCH = Make<ui::TComboBox>(form, c.GroupBox1, "ComboCH", 80, 2, 129, 25);
    // Items are added in channel order, so item index 0 is the first channel.
    for (const char* item : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) c.ComboCH->Items().Add(item);
    // Only the four channels can be chosen: typed text would leave no
    // channel at all, and the channel indexes the device's reply and the
    // calibration pairs.
    c.ComboCH->SetStyle(ui::csDropDownList);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 4, 57, 217, 348);
    c.GroupBox2->SetCaption("Данные");
    c.Label2 = MakeLabel(form, c.GroupBox2, "Label2", 8, 6, 52, "Значение");
    c.Edit1 = Make<ui::TEdit>(form, c.GroupBox2, "Edit1", 80, 2, 129, 21);
    c.Edit1->SetText("0");
    c.Label3 = MakeLabel(form, c.GroupBox2, "Label3", 8, 32, 40, "Сигнал");
    c.Edit2 = Make<ui::TEdit>(form, c.GroupBox2, "Edit2", 80, 28, 129, 21);
    c.Edit2->SetText("0");
    c.Button1 = Make<ui::TButton>(form, c.GroupBox2, "Button1", 8, 54, 120, 25);
    c.Button1->SetCaption("Получить сигнал ");
    c.Button1->OnClick = handlers.Notify("Button1Click");
    c.Button2 = Make<ui::TButton>(form, c.GroupBox2, "Button2", 134, 54, 75, 25);
    c.Button2->SetCaption("Принять");
    c.Button2->OnClick = handlers.Notify("Button2Click");
    c.Label4 = MakeLabel(form, c.GroupBox2, "Label4", 8, 88, 66, "Число точек");
    c.SpinEdit1 = Make<ui::TSpinEdit>(form, c.GroupBox2, "SpinEdit1", 88, 84, 121, 22);
    // The range is set before the value, so the starting value 0 already lies inside 0..100.
    c.SpinEdit1->SetMinValue(0);
    c.SpinEdit1->SetMaxValue(100);
    c.SpinEdit1->SetValue(0);

    c.Label5 = MakeLabel(form, c.GroupBox2, "Label5", 10, 112, 12, "№");
    c.Label6 = MakeLabel(form, c.GroupBox2, "Label6", 42, 112, 52, "Давление");
    c.Label7 = MakeLabel(form, c.GroupBox2, "Label7", 126, 112, 40, "Сигнал");
    c.StringGrid1 = Make<ui::TStringGrid>(form, c.GroupBox2, "StringGrid1", 8, 128, 201, 120);
    // Three columns under the three labels placed above. Widths 32 + 84 + 80 = 196 fit within the
    // grid's width of 201.
    c.StringGrid1->SetColCount(3);
    c.StringGrid1->SetRowCount(1);
    c.StringGrid1->SetFixedCols(1);
    // With no fixed row, Label5..Label7 at top 112 act as the column headings just above the grid
    // at top 128.
    c.StringGrid1->SetFixedRows(0);
    c.StringGrid1->SetDefaultRowHeight(18);
    c.StringGrid1->SetColWidths(0, 32);
    c.StringGrid1->SetColWidths(1, 84);
    c.StringGrid1->SetColWidths(2, 80);
    c.StringGrid1->SetScrollBars(ui::ssVertical);
    // goEditing lets the cells be typed into; column 0 is fixed and holds the row number.
    c.StringGrid1->SetOptions({ui::goFixedVertLine, ui::goFixedHorzLine, ui::goVertLine, ui::goHorzLine,
                               ui::goRangeSelect, ui::goEditing});

    c.Label8 = MakeLabel(form, c.GroupBox2, "Label8", 8, 256, 16, "А=");
    c.Edit3 = Make<ui::TEdit>(form, c.GroupBox2, "Edit3", 28, 252, 181, 21);
    c.Edit3->SetText("0");
    c.Label9 = MakeLabel(form, c.GroupBox2, "Label9", 8, 280, 16, "B=");
    c.Edit4 = Make<ui::TEdit>(form, c.GroupBox2, "Edit4", 28, 276, 181, 21);
    // A starts at 0 and B at 1, an offset of 0 and a slope of 1, until a calculation replaces
    // them.
    c.Edit4->SetText("1");
    c.Button3 = Make<ui::TButton>(form, c.GroupBox2, "Button3", 8, 302, 98, 25);
    c.Button3->SetCaption("Рассчитать");
    c.Button3->OnClick = handlers.Notify("Button3Click");
    c.Button4 = Make<ui::TButton>(form, c.GroupBox2, "Button4", 111, 302, 98, 25);
    c.Button4->SetCaption("Сохранить");
    c.Button4->OnClick = handlers.Notify("Button4Click");

    // Each plot fills its group: 433 wide less the frame is 429, the
    // heights less caption and frame are 143 and 191.
    c.GroupBox3 = Make<ui::TGroupBox>(form, &form, "GroupBox3", 225, 4, 433, 162);
    c.GroupBox3->SetCaption("Сигнал");
    c.Image1 = Make<ui::TImage>(form, c.GroupBox3, "Image1", 0, 0, 429, 143);
    c.Image1->SetAlign(ui::alClient);
    c.GroupBox4 = Make<ui::TGroupBox>(form, &form, "GroupBox4", 225, 166, 433, 210);
    c.GroupBox4->SetCaption("Значение = f(Сигнал)");
    c.Image2 = Make<ui::TImage>(form, c.GroupBox4, "Image2", 0, 0, 429, 191);
    c.Image2->SetAlign(ui::alClient);

    // 583 + 75 = 658 lines up with the plots' right edge, 225 + 433; top 380 is below GroupBox4,
    // which ends at 166 + 210 = 376.
    c.Button5 = Make<ui::TButton>(form, &form, "Button5", 583, 380, 75, 25);
    c.Button5->SetCaption("&Закрыть");
    // Cancel makes Esc press this button, and mrCancel closes the modal dialog with that result.
    c.Button5->SetCancel(true);
    c.Button5->SetModalResult(ui::mrCancel);

    // The spin edit's handler is bound last, so laying out the table above
    // runs no handler.
    c.SpinEdit1->OnChange = handlers.Notify("SpinEdit1Change");
}

}  // namespace forms
