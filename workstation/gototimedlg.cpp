/*
 * Builds the go-to-time form; its destructor clears the global pointer to it.
 */
#include "workstation/gototimedlg.h"

TGoToTimeDlg* GoToTimeDlg = nullptr;

TGoToTimeDlg::TGoToTimeDlg(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildGoToTimeDlg(*this, *this); }

TGoToTimeDlg::~TGoToTimeDlg() {
    if (GoToTimeDlg == this) GoToTimeDlg = nullptr;
}
