/*
 * Lays out the about box on a given form and stores each control it creates in the caller's
 * TDlgAboutComponents, so the form's own class can reach them afterwards. The icon is an embedded
 * XPM picture read at build time; the name, notice and address go on labels; a default OK button
 * ends the modal run with mrOk. The form's key-press handler is taken by name from the handlers
 * object, not stored among the components.
 */
#include "forms/dlgabout.h"

#include <string>

#include "forms/frame.h"
#include "ui/menus.h"

namespace forms {

namespace {

// the program's icon: a monitor showing a pulse trace and a heart
const char* const icon_xpm[] = {
    "32 32 7 1",
    ". c None",
    "k c #000000",
    "n c #000080",
    "s c #C0C0C0",
    "d c #808080",
    "l c #00FF00",
    "r c #FF0000",
    "................................",
    "................................",
    "................................",
    "..nnnnnnnnnnnnnnnnnnnnnnnnnnnn..",
    "..nssssssssssssssssssssssssssn..",
    "..nskkkkkkkkkkkkkkkkkkkkkkkksn..",
    "..nskkkkkkkkkkkklkkkkkrrkrrksn..",
    "..nskkkkkkkkkkkklkkkkkrrrrrksn..",
    "..nskkkkkkkkkkkklkkkkkkrrrkksn..",
    "..nskkkkkkkkkkkklkkkkkkkrkkksn..",
    "..nskkkkkkkkkkkkllkkkkkkkkkksn..",
    "..nskkkkkkkkkkklklkkkkkklkkksn..",
    "..nskkkkkkkklkklklkkkkklklkksn..",
    "..nskkkkkkklklklklkkkkklklkksn..",
    "..nskllllllkkkllklkllllkkklksn..",
    "..nskkkkkkkkkkkkklklkkkkkkkksn..",
    "..nskkkkkkkkkkkkkkllkkkkkkkksn..",
    "..nskkkkkkkkkkkkkklkkkkkkkkksn..",
    "..nskkkkkkkkkkkkkklkkkkkkkkksn..",
    "..nskkkkkkkkkkkkkklkkkkkkkkksn..",
    "..nskkkkkkkkkkkkkkkkkkkkkkkksn..",
    "..nskkkkkkkkkkkkkkkkkkkkkkkksn..",
    "..nssssssssssssssssssssssssssn..",
    "..nnnnnnnnnnnnnnnnnnnnnnnnnnnn..",
    ".............dddddd.............",
    ".............dddddd.............",
    ".............dddddd.............",
    ".......ssssssssssssssssss.......",
    ".......dddddddddddddddddd.......",
    "................................",
    "................................",
    "................................"
};


}  // namespace

void BuildDlgAbout(ui::TForm& form, const ui::THandlers& handlers, TDlgAboutComponents& c) {
    ApplyFrame(form, {"DlgAbout", "О программе", 301, 113});

    // A 32 by 32 image at (8, 8), left of the product name.
    c.ProgramIcon = Make<ui::TImage>(form, "ProgramIcon", 8, 8, 32, 32);
    c.ProgramIcon->Picture().Assign(ui::ReadXpm(icon_xpm));
    // Drawn transparent, so the picture's see-through pixels show the form behind it.
    c.ProgramIcon->SetTransparent(true);

    // Blue, bold italic, 24 pixels high (18 points).
    c.ProductName = Make<ui::TLabel>(form, "ProductName", 56, 8, 237, 29);
    c.ProductName->SetFont(ui::TFont{kWindowFont.Name, 18, ui::clBlue, {ui::fsBold, ui::fsItalic}});
    c.ProductName->SetCaption("Vardelo Sorvanti");

    // One small 7-point font for the two lower labels; the address copies its name and size but is
    // drawn in blue.
    const ui::TFont small{kWindowFont.Name, 7, ui::clWindowText, {}};
    // The notice (74 to 234), the address (106 to 206) and the button (122 to 197) all have their
    // centres near x = 155.
    c.Copyright = Make<ui::TLabel>(form, "Copyright", 74, 40, 160, 13);
    c.Copyright->SetFont(small);
    c.Copyright->SetCaption(kAboutNotice);
    c.WebAddress = Make<ui::TLabel>(form, "WebAddress", 106, 56, 100, 13);
    c.WebAddress->SetFont(ui::TFont{small.Name, small.Size, ui::clBlue, {}});
    c.WebAddress->SetCaption(kAboutWebAddress);

    c.OKButton = Make<ui::TButton>(form, "OKButton", 122, 80, 75, 25);
    c.OKButton->SetCaption("&ОК");
    // As the default button it answers Enter, and its modal result closes a modal showing with
    // mrOk.
    c.OKButton->SetDefault(true);
    c.OKButton->SetModalResult(ui::mrOk);

    // The handler is looked up under the name "FormKeyPress", so the handlers object must provide
    // that name.
    form.OnKeyPress = handlers.KeyPress("FormKeyPress");
}

}  // namespace forms
