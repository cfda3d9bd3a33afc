// The frame of a window as its description gives it: name, caption, size,
// border, place and stacking.
#pragma once

#include <cstdint>
#include <string>

#include "ui/binding.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace forms {

// The font every window of the workstation is designed in: "MS Sans Serif",
// 11 pixels high (8 points at 96 dpi), in the window-text colour.
inline const ui::TFont kWindowFont{"MS Sans Serif", 8, ui::clWindowText, {}};

struct TWindowFrame {
    std::string Name;     // the window's global: "ParamDlg", "XYWINDOWCH1"
    std::string Caption;
    int32_t Width = 0;    // of the client area, or of the whole window when !ClientSize
    int32_t Height = 0;
    bool ClientSize = true;
    ui::TFormBorderStyle Border = ui::bsSingle;
    ui::TBorderIcons Icons{ui::biSystemMenu};
    ui::TPosition Position = ui::poScreenCenter;
    ui::TFormStyle Style = ui::fsNormal;
};

// Gives the form its name, caption, font, border, icons, place rule,
// stacking and size. Call it after the main menu is set, so that a client
// height counts below the menu bar.
void ApplyFrame(ui::TForm& form, const TWindowFrame& frame);

// A component of `form` named `name` that is placed on no parent (menus).
template <class T>
T* Make(ui::TForm& form, const std::string& name) {
    T* c = new T(&form);
    c->SetName(name);
    return c;
}

// A component of `form` named `name`, placed on `parent` at the given bounds.
template <class T>
T* Make(ui::TForm& form, ui::TWinControl* parent, const std::string& name, int32_t left, int32_t top,
        int32_t width, int32_t height) {
    T* c = Make<T>(form, name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// A component placed on the form itself.
template <class T>
T* Make(ui::TForm& form, const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height) {
    return Make<T>(form, &form, name, left, top, width, height);
}

// The "Копировать" pop-up of a result picture: menu `menuName` holding the
// item `itemName`, bound to the handler itemName + "Click".
ui::TPopupMenu* CopyMenu(ui::TForm& form, const ui::THandlers& h, const std::string& menuName,
                         const std::string& itemName, ui::TMenuItem*& item);

// The "&Закрыть" button of a result dialog: default and cancel button at
// once, closing the dialog.
ui::TBitBtn* CloseButton(ui::TForm& form, const std::string& name, int32_t left, int32_t top, int32_t width,
                         int32_t height);

}  // namespace forms
