/*
 * Lays out the fragment-plot result window. The copy menu is built first so the plot image can
 * take it when created, then the plot and the result memo each go inside a captioned group.
 */
#include "forms/dlgbrush.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildDlgBrush(ui::TForm& form, const ui::THandlers& h, TDlgBrushComponents& c) {
    ApplyFrame(form, {"DlgBrush", "График фрагмента", 822, 420});

    c.PopupMenu = CopyMenu(form, h, "PopupMenu", "ItemSave1", c.ItemSave1);

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 4, 806, 173);
    c.GroupBox1->SetCaption("Фрагмент");
    c.Image = Make<ui::TImage>(form, c.GroupBox1, "Image", 1, 2, 800, 150);
    c.Image->SetPopupMenu(c.PopupMenu);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 8, 182, 806, 198);
    c.GroupBox2->SetCaption("Расчетные данные");
    c.Memo1 = Make<ui::TMemo>(form, c.GroupBox2, "Memo1", 1, 2, 800, 175);
    c.Memo1->SetScrollBars(ui::ssVertical);

    // The right edge, 739 + 75 = 814, lines up with the groups' right edge, 8 + 806.
    c.BitBtn1 = CloseButton(form, "BitBtn1", 739, 388, 75, 25);
}

}  // namespace forms
