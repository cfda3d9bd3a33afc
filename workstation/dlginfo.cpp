/*
 * Builds the info dialog's controls; its destructor clears the global pointer to it.
 */
#include "workstation/dlginfo.h"

TDlgInfo* DlgInfo = nullptr;

TDlgInfo::TDlgInfo(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgInfo(*this, *this); }

TDlgInfo::~TDlgInfo() {
    if (DlgInfo == this) DlgInfo = nullptr;
}
