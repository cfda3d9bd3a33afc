/*
 * Builds the fragment plot's result dialog and binds its copy item to CopyPicture of Image.
 */
#include "analysis/dlgbrush.h"

#include "forms/dlgbrush.h"
#include "analysis/frame.h"

TDlgBrush* DlgBrush = nullptr;

TDlgBrush::TDlgBrush(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("ItemSave1Click", this, &TDlgBrush::ItemSave1Click);
    forms::BuildDlgBrush(*this, h, *this);
}

TDlgBrush::~TDlgBrush() {
    // Only the instance the global points to clears it.
    if (DlgBrush == this) DlgBrush = nullptr;
}

void TDlgBrush::ItemSave1Click(ui::TObject*) { analysis::CopyPicture(*Image); }
