/*
 * Builds the combined-plot window, laid out like the rhythmogram window. Here the picture's press,
 * move and release go to named handlers, and neither child is aligned to its group, so both keep
 * the fixed bounds given here.
 */
#include "forms/dlgsved.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildDlgSved(ui::TForm& form, const ui::THandlers& h, TDlgSvedComponents& c) {
    ApplyFrame(form, {"DlgSved", "Сведение", 581, 440});

    c.PopupMenu1 = CopyMenu(form, h, "PopupMenu1", "ItemSave1", c.ItemSave1);

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 5, 4, 571, 254);
    c.GroupBox1->SetCaption("График сведения");
    c.Image = Make<ui::TImage>(form, c.GroupBox1, "Image", 1, 2, 565, 231);
    c.Image->SetPopupMenu(c.PopupMenu1);
    // Press, move and release each bind their own handler name on the same picture.
    c.Image->OnMouseDown = h.Mouse("ImageMouseDown");
    c.Image->OnMouseMove = h.MouseMove("ImageMouseMove");
    c.Image->OnMouseUp = h.Mouse("ImageMouseUp");

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 5, 262, 571, 140);
    c.GroupBox2->SetCaption("Расчетные данные");
    c.Memo1 = Make<ui::TMemo>(form, c.GroupBox2, "Memo1", 1, 2, 565, 117);
    c.Memo1->SetScrollBars(ui::ssVertical);

    // 501 + 75 = 576, the right edge of both groups (5 + 571).
    c.BitBtn1 = CloseButton(form, "BitBtn1", 501, 408, 75, 25);
}

}  // namespace forms
