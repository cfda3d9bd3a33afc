// TDlgCaseChans: the channel choice of the interval selection.
#pragma once

#include "ui/forms.h"

class TDlgCaseChans : public ui::TForm {
public:
    explicit TDlgCaseChans(ui::TComponent* owner);
    ~TDlgCaseChans() override;
};

// Created at start-up; lives until the program ends.
extern TDlgCaseChans* DlgCaseChans;
