#include "analysis/dlghist.h"

#include "forms/dlghist.h"

TDlgHist* DlgHist = nullptr;

TDlgHist::TDlgHist(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgHist(*this); }

TDlgHist::~TDlgHist() {
    if (DlgHist == this) DlgHist = nullptr;
}
