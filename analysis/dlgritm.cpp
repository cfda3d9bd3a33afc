/*
 * Builds the correlation rhythmogram result dialog and binds its copy item to CopyPicture of
 * Image.
 */
#include "analysis/dlgritm.h"

#include "analysis/frame.h"

TDlgRitm* DlgRitm = nullptr;

TDlgRitm::TDlgRitm(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("ItemSave1Click", this, &TDlgRitm::ItemSave1Click);
    forms::BuildDlgRitm(*this, h, *this);
}

TDlgRitm::~TDlgRitm() {
    if (DlgRitm == this) DlgRitm = nullptr;
}

void TDlgRitm::ItemSave1Click(ui::TObject*) { analysis::CopyPicture(*Image); }
