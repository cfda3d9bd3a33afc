#include "analysis/dlgcasebrush.h"

#include "forms/dlgcasebrush.h"

TDlgCaseBrush* DlgCaseBrush = nullptr;

TDlgCaseBrush::TDlgCaseBrush(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgCaseBrush(*this); }

TDlgCaseBrush::~TDlgCaseBrush() {
    if (DlgCaseBrush == this) DlgCaseBrush = nullptr;
}
