#include "workstation/dlgabout.h"

#include "forms/dlgabout.h"
#include "ui/binding.h"

TDlgAbout* DlgAbout = nullptr;

TDlgAbout::TDlgAbout(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("FormKeyPress", this, &TDlgAbout::FormKeyPress);
    forms::BuildDlgAbout(*this, h, *this);
}

TDlgAbout::~TDlgAbout() {
    if (DlgAbout == this) DlgAbout = nullptr;
}

void TDlgAbout::FormKeyPress(ui::TObject*, char& Key) {
    // Consumed, so Enter and Escape do not act a second time.
    Key = 0;
    Close();
}
