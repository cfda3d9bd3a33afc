/*
 * Lays out the histogram window as three captioned groups stacked top to bottom: rhythmogram
 * image, histogram image and result memo, with a close button below. Both popup menus are made
 * first, so each image can be given its own copy menu when it is created.
 */
#include "forms/dlghist.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildDlgHist(ui::TForm& form, const ui::THandlers& h, TDlgHistComponents& c) {
    ApplyFrame(form, {"DlgHist", "Построение гистограммы", 620, 520});

    c.PopupMenu2 = CopyMenu(form, h, "PopupMenu2", "ItemSave2", c.ItemSave2);
    c.PopupMenu1 = CopyMenu(form, h, "PopupMenu1", "ItemSave1", c.ItemSave1);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 8, 4, 604, 173);
    c.GroupBox2->SetCaption("Линейная ритмограмма");
    c.Image2 = Make<ui::TImage>(form, c.GroupBox2, "Image2", 1, 2, 600, 150);
    c.Image2->SetPopupMenu(c.PopupMenu2);

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 180, 604, 173);
    c.GroupBox1->SetCaption("Гистограмма");
    c.Image1 = Make<ui::TImage>(form, c.GroupBox1, "Image1", 1, 2, 600, 150);
    c.Image1->SetPopupMenu(c.PopupMenu1);

    c.GroupBox3 = Make<ui::TGroupBox>(form, &form, "GroupBox3", 8, 356, 604, 125);
    c.GroupBox3->SetCaption("Расчетные данные");
    c.Memo1 = Make<ui::TMemo>(form, c.GroupBox3, "Memo1", 1, 2, 600, 102);
    c.Memo1->SetScrollBars(ui::ssVertical);

    // 537 + 75 = 612 matches the groups' right edge, 8 + 604.
    c.BitBtn1 = CloseButton(form, "BitBtn1", 537, 488, 75, 25);
}

}  // namespace forms
