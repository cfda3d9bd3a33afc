#include "workstation/gototimedlg.h"

#include "forms/gototimedlg.h"

TGoToTimeDlg* GoToTimeDlg = nullptr;

TGoToTimeDlg::TGoToTimeDlg(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildGoToTimeDlg(*this); }

TGoToTimeDlg::~TGoToTimeDlg() {
    if (GoToTimeDlg == this) GoToTimeDlg = nullptr;
}
