// TDlgSvedParam: the parameters of the combined plot. Its channel boxes keep
// the operator's last choice; the combined plot resets the two axis combos
// before every showing.
#pragma once

#include "forms/dlgsvedparam.h"
#include "ui/forms.h"

class TDlgSvedParam : public ui::TForm, public forms::TDlgSvedParamComponents {
public:
    explicit TDlgSvedParam(ui::TComponent* owner);
    ~TDlgSvedParam() override;
};

// Created at start-up; lives until the program ends.
extern TDlgSvedParam* DlgSvedParam;
