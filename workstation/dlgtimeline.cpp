/*
 * Wires the event editor's Add and Delete buttons to the shared grid routines in evt, and clears
 * the global pointer when the dialog is destroyed.
 */
#include "workstation/dlgtimeline.h"

#include "ui/dialogs.h"
#include "workstation/eventedit.h"

TDlgTimeLine* DlgTimeLine = nullptr;

TDlgTimeLine::TDlgTimeLine(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("BitBtn3Click", this, &TDlgTimeLine::BitBtn3Click).Add("BitBtn4Click", this, &TDlgTimeLine::BitBtn4Click);
    forms::BuildDlgTimeLine(*this, *this, h);
}

TDlgTimeLine::~TDlgTimeLine() {
    if (DlgTimeLine == this) DlgTimeLine = nullptr;
}

void TDlgTimeLine::BitBtn3Click(ui::TObject*) {
    // A refused Add leaves the grid unchanged.
    if (!evt::AddRow(*StringGrid)) ui::ShowMessage(evt::MsgTableFull);
}

void TDlgTimeLine::BitBtn4Click(ui::TObject*) { evt::DeleteRow(*StringGrid); }
