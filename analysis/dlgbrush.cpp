#include "analysis/dlgbrush.h"

#include "forms/dlgbrush.h"

TDlgBrush* DlgBrush = nullptr;

TDlgBrush::TDlgBrush(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgBrush(*this); }

TDlgBrush::~TDlgBrush() {
    if (DlgBrush == this) DlgBrush = nullptr;
}
