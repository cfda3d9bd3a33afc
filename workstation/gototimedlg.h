// TGoToTimeDlg: the jump to a time. The operator types minutes in Edit1 and
// seconds in Edit2; the dialog lives as long as the program, so the edits
// keep what was typed last.
#pragma once

#include "forms/gototimedlg.h"
#include "ui/forms.h"

class TGoToTimeDlg : public ui::TForm, public forms::TGoToTimeDlgComponents {
public:
    explicit TGoToTimeDlg(ui::TComponent* owner);
    ~TGoToTimeDlg() override;
};

// Created at start-up; lives until the program ends.
extern TGoToTimeDlg* GoToTimeDlg;
