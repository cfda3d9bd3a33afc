/*
 * Applies a frame description to a form and builds two pieces that several result dialogs share:
 * the one-item copy pop-up and the close button.
 */
#include "forms/frame.h"

namespace forms {

void ApplyFrame(ui::TForm& form, const TWindowFrame& frame) {
    form.SetName(frame.Name);
    form.SetCaption(frame.Caption);
    form.SetFont(kWindowFont);
    form.SetBorderStyle(frame.Border);
    form.SetBorderIcons(frame.Icons);
    form.SetPosition(frame.Position);
    form.SetFormStyle(frame.Style);
    // With ClientSize the sizes leave out border, caption and menu bar.
    if (frame.ClientSize) {
        form.SetClientWidth(frame.Width);
        form.SetClientHeight(frame.Height);
    } else {
        // Otherwise the form keeps its current left and top, and the outer width and height are
        // set.
        form.SetBounds(form.Left(), form.Top(), frame.Width, frame.Height);
    }
}

ui::TPopupMenu* CopyMenu(ui::TForm& form, const ui::THandlers& h, const std::string& menuName,
                         const std::string& itemName, ui::TMenuItem*& item) {
    ui::TPopupMenu* menu = Make<ui::TPopupMenu>(form, menuName);
    item = Make<ui::TMenuItem>(form, itemName);
    item->SetCaption("Копировать");
    // The handler name comes from the item name: "ItemSave1" binds "ItemSave1Click".
    item->OnClick = h.Notify(itemName + "Click");
    menu->Items().Add(item);
    return menu;
}

ui::TBitBtn* CloseButton(ui::TForm& form, const std::string& name, int32_t left, int32_t top, int32_t width,
                         int32_t height) {
    ui::TBitBtn* b = Make<ui::TBitBtn>(form, &form, name, left, top, width, height);
    b->SetCaption("&Закрыть");
    b->SetDefault(true);
    // Default and cancel at once, so both Enter and Esc press it and end the dialog with mrClose.
    b->SetCancel(true);
    b->SetModalResult(ui::mrClose);
    return b;
}

}  // namespace forms
