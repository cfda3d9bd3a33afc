/*
 * Builds the rhythmogram result window in a fixed order: the frame, then the copy pop-up, then the
 * two groups with the controls that fill them, then the close button. The pop-up has to exist
 * before the picture can take it as its menu.
 */
#include "forms/dlgritm.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildDlgRitm(ui::TForm& form, const ui::THandlers& h, TDlgRitmComponents& c) {
    ApplyFrame(form, {"DlgRitm", "Построение ритмограммы", 581, 440});

    c.PopupMenu1 = CopyMenu(form, h, "PopupMenu1", "ItemSave1", c.ItemSave1);

    // The picture fills its group: 569 wide less the frame is 565, 250 high
    // less caption and frame is 231.
    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 6, 4, 569, 250);
    c.GroupBox1->SetCaption("Корреляционная ритмограмма");
    c.Image = Make<ui::TImage>(form, c.GroupBox1, "Image", 0, 0, 565, 231);
    // With alClient the picture follows its group's inner size and ignores the bounds given above.
    c.Image->SetAlign(ui::alClient);
    c.Image->SetPopupMenu(c.PopupMenu1);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 6, 258, 569, 142);
    c.GroupBox2->SetCaption("Расчетные данные");
    c.Memo1 = Make<ui::TMemo>(form, c.GroupBox2, "Memo1", 0, 0, 565, 123);
    c.Memo1->SetAlign(ui::alClient);
    c.Memo1->SetScrollBars(ui::ssVertical);

    // 500 + 75 = 575, the right edge of both groups (6 + 569); the button ends at 408 + 25 = 433
    // in a client area 440 high.
    c.BitBtn1 = CloseButton(form, "BitBtn1", 500, 408, 75, 25);
}

}  // namespace forms
