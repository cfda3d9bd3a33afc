#include "workstation/dlgtimeline.h"

#include "forms/dlgtimeline.h"

TDlgTimeLine* DlgTimeLine = nullptr;

TDlgTimeLine::TDlgTimeLine(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgTimeLine(*this); }

TDlgTimeLine::~TDlgTimeLine() {
    if (DlgTimeLine == this) DlgTimeLine = nullptr;
}
