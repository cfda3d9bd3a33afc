/*
 * Lays out the interval-selection window: an image across the top whose mouse events go to named
 * handlers, with cancel and OK buttons beneath it.
 */
#include "forms/dlgcase.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildDlgCase(ui::TForm& form, const ui::THandlers& h, TDlgCaseComponents& c) {
    ApplyFrame(form, {"DlgCase", "Выбор интервала", 600, 190});

    c.Image = Make<ui::TImage>(form, "Image", 0, 0, 600, 150);
    c.Image->OnMouseDown = h.Mouse("ImageMouseDown");
    c.Image->OnMouseMove = h.MouseMove("ImageMouseMove");
    c.Image->OnMouseUp = h.Mouse("ImageMouseUp");

    c.BitBtn1 = Make<ui::TBitBtn>(form, "BitBtn1", 416, 157, 83, 27);
    c.BitBtn1->SetCaption("Отмена");
    c.BitBtn1->SetCancel(true);
    c.BitBtn1->SetModalResult(ui::mrCancel);

    // 508 + 83 = 591 leaves a 9-pixel margin to the 600 width, the same as the gap between the
    // buttons, from 416 + 83 = 499 to 508.
    c.BitBtn2 = Make<ui::TBitBtn>(form, "BitBtn2", 508, 157, 83, 27);
    c.BitBtn2->SetCaption("&ОК");
    c.BitBtn2->SetDefault(true);
    c.BitBtn2->SetModalResult(ui::mrOk);
}

}  // namespace forms
