/*
 * Builds the fragment plot's parameter dialog and binds FormCreate, which selects the first
 * channel once at creation.
 */
#include "analysis/dlgcasebrush.h"

#include "forms/dlgcasebrush.h"

TDlgCaseBrush* DlgCaseBrush = nullptr;

TDlgCaseBrush::TDlgCaseBrush(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("FormCreate", this, &TDlgCaseBrush::FormCreate);
    forms::BuildDlgCaseBrush(*this, h, *this);
}

TDlgCaseBrush::~TDlgCaseBrush() {
    if (DlgCaseBrush == this) DlgCaseBrush = nullptr;
}

// This runs only at creation, so later showings keep the operator's last choice.
void TDlgCaseBrush::FormCreate(ui::TObject*) { ComboCH->SetItemIndex(0); }
