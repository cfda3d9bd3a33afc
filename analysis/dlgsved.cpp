#include "analysis/dlgsved.h"

#include "forms/dlgsved.h"

TDlgSved* DlgSved = nullptr;

TDlgSved::TDlgSved(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgSved(*this); }

TDlgSved::~TDlgSved() {
    if (DlgSved == this) DlgSved = nullptr;
}
