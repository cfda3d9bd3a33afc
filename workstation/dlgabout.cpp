#include "workstation/dlgabout.h"

#include "forms/dlgabout.h"

TDlgAbout* DlgAbout = nullptr;

TDlgAbout::TDlgAbout(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgAbout(*this); }

TDlgAbout::~TDlgAbout() {
    if (DlgAbout == this) DlgAbout = nullptr;
}
