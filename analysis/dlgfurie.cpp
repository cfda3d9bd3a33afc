/*
 * Builds the spectral analysis result dialog and binds its copy item to CopyPicture of Image.
 */
#include "analysis/dlgfurie.h"

#include "analysis/frame.h"

TDlgFurie* DlgFurie = nullptr;

TDlgFurie::TDlgFurie(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("ItemSave1Click", this, &TDlgFurie::ItemSave1Click);
    forms::BuildDlgFurie(*this, h, *this);
}

TDlgFurie::~TDlgFurie() {
    if (DlgFurie == this) DlgFurie = nullptr;
}

void TDlgFurie::ItemSave1Click(ui::TObject*) { analysis::CopyPicture(*Image); }
