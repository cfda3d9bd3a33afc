#include "forms/dlgcase.h"

#include <string>

#include "forms/frame.h"

namespace forms {

namespace {

template <class T>
T* Make(ui::TForm& form, const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height) {
    T* c = new T(&form);
    c->SetName(name);
    c->SetParent(&form);
    c->SetBounds(left, top, width, height);
    return c;
}

}  // namespace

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

    c.BitBtn2 = Make<ui::TBitBtn>(form, "BitBtn2", 508, 157, 83, 27);
    c.BitBtn2->SetCaption("&ОК");
    c.BitBtn2->SetDefault(true);
    c.BitBtn2->SetModalResult(ui::mrOk);
}

}  // namespace forms
