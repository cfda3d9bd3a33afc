/*
 * Builds the channel choice dialog of the interval selection and binds FormCreate, which selects
 * its first item.
 */
#include "analysis/dlgcasechans.h"

#include "ui/binding.h"

TDlgCaseChans* DlgCaseChans = nullptr;

TDlgCaseChans::TDlgCaseChans(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("FormCreate", this, &TDlgCaseChans::FormCreate);
    forms::BuildDlgCaseChans(*this, h, *this);
}

TDlgCaseChans::~TDlgCaseChans() {
    if (DlgCaseChans == this) DlgCaseChans = nullptr;
}

void TDlgCaseChans::FormCreate(ui::TObject*) { ComboCH->SetItemIndex(0); }
