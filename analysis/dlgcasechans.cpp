#include "analysis/dlgcasechans.h"

#include "forms/dlgcasechans.h"

TDlgCaseChans* DlgCaseChans = nullptr;

TDlgCaseChans::TDlgCaseChans(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgCaseChans(*this); }

TDlgCaseChans::~TDlgCaseChans() {
    if (DlgCaseChans == this) DlgCaseChans = nullptr;
}
