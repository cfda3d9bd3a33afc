/*
 * Builds the event editor: a group holding four labels that serve as the grid's header, an
 * editable four-column grid below them, and a column of buttons on the right. Add and Delete only
 * call named handlers and leave the dialog open. OK and Отмена end the modal run with their
 * results.
 */
#include "forms/dlgtimeline.h"

#include <string>

#include "forms/frame.h"

namespace forms {

namespace {


// Column widths of the grid; with the grid lines, its border and the vertical
// scroll bar they fill its 281 pixels, and the labels stand over them.
constexpr int32_t kColWidths[4] = {24, 62, 62, 107};
// The grid's left edge inside the group; the labels start 3 pixels further in.
constexpr int32_t kGridLeft = 6;
// Top 16 leaves room for the 13-pixel labels at top 0 above the grid.
constexpr int32_t kGridTop = 16;

}  // namespace

void BuildDlgTimeLine(ui::TForm& form, TDlgTimeLineComponents& c, const ui::THandlers& handlers) {
    ApplyFrame(form, {"DlgTimeLine", "Редактор событий", 415, 204});

    // Children of the group are placed inside its frame, below its caption.
    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 4, 2, 297, 198);
    c.GroupBox1->SetCaption("События");

    // Pointers to the label fields let one loop create all four and store each in its own member.
    ui::TLabel** labels[4] = {&c.Label1, &c.Label2, &c.Label3, &c.Label4};
    const char* captions[4] = {"N", "Время, ММ", "Время, СС", "Метка"};
    // x starts 3 inside the grid and moves on by each column width plus one grid line. That puts
    // the labels at 9, 34, 97 and 160, over columns 0 to 3.
    int32_t x = kGridLeft + 3;
    for (int i = 0; i < 4; ++i) {
        *labels[i] = Make<ui::TLabel>(form, c.GroupBox1, "Label" + std::to_string(i + 1), x, 0, kColWidths[i], 13);
        (*labels[i])->SetCaption(captions[i]);
        x += kColWidths[i] + 1;
    }

    c.StringGrid = Make<ui::TStringGrid>(form, c.GroupBox1, "StringGrid", kGridLeft, kGridTop, 281, 161);
    c.StringGrid->SetColCount(4);
    // One row and no fixed row: the grid opens with a single event row, its first cell fixed and
    // the other three editable.
    c.StringGrid->SetRowCount(1);
    c.StringGrid->SetFixedCols(1);
    c.StringGrid->SetFixedRows(0);
    c.StringGrid->SetDefaultRowHeight(18);
    // Columns take their widths from the same table as the label positions, so changing kColWidths
    // moves labels and columns together.
    for (int i = 0; i < 4; ++i) c.StringGrid->SetColWidths(i, kColWidths[i]);
    c.StringGrid->SetFixedColor(ui::clSilver);
    c.StringGrid->SetScrollBars(ui::ssVertical);
    // goEditing lets cells be typed into, and goTabs makes Tab move between cells instead of
    // leaving the grid.
    c.StringGrid->SetOptions({ui::goFixedVertLine, ui::goFixedHorzLine, ui::goVertLine, ui::goHorzLine,
                              ui::goRangeSelect, ui::goEditing, ui::goTabs});

    // The buttons are 105 wide at left 305, ending at 410, right of the group's edge at 4 + 297 =
    // 301.
    c.BitBtn3 = Make<ui::TBitBtn>(form, &form, "BitBtn3", 305, 10, 105, 25);
    c.BitBtn3->SetCaption("Add");
    c.BitBtn3->OnClick = handlers.Notify("BitBtn3Click");

    c.BitBtn4 = Make<ui::TBitBtn>(form, &form, "BitBtn4", 305, 42, 105, 25);
    c.BitBtn4->SetCaption("Delete");
    c.BitBtn4->OnClick = handlers.Notify("BitBtn4Click");

    c.BitBtn1 = Make<ui::TBitBtn>(form, &form, "BitBtn1", 305, 137, 105, 25);
    c.BitBtn1->SetCaption("&ОК");
    c.BitBtn1->SetDefault(true);
    c.BitBtn1->SetModalResult(ui::mrOk);

    c.BitBtn2 = Make<ui::TBitBtn>(form, &form, "BitBtn2", 305, 169, 105, 25);
    c.BitBtn2->SetCaption("Отмена");
    c.BitBtn2->SetCancel(true);
    c.BitBtn2->SetModalResult(ui::mrCancel);
}

}  // namespace forms
