/*
 * Builds the histogram result dialog and binds its two copy items, one to Image1 and one to
 * Image2.
 */
#include "analysis/dlghist.h"

#include "analysis/frame.h"
#include "forms/dlghist.h"

TDlgHist* DlgHist = nullptr;

TDlgHist::TDlgHist(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("ItemSave1Click", this, &TDlgHist::ItemSave1Click);
    h.Add("ItemSave2Click", this, &TDlgHist::ItemSave2Click);
    forms::BuildDlgHist(*this, h, *this);
}

TDlgHist::~TDlgHist() {
    if (DlgHist == this) DlgHist = nullptr;
}

void TDlgHist::ItemSave1Click(ui::TObject*) { analysis::CopyPicture(*Image1); }

void TDlgHist::ItemSave2Click(ui::TObject*) { analysis::CopyPicture(*Image2); }
