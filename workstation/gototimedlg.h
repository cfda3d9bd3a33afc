// TGoToTimeDlg: the jump to a time.
#pragma once

#include "ui/forms.h"

class TGoToTimeDlg : public ui::TForm {
public:
    explicit TGoToTimeDlg(ui::TComponent* owner);
    ~TGoToTimeDlg() override;
};

// Created at start-up; lives until the program ends.
extern TGoToTimeDlg* GoToTimeDlg;
