// TDlgRitmParam: the parameters of the correlation rhythmogram.
#pragma once

#include "ui/forms.h"

class TDlgRitmParam : public ui::TForm {
public:
    explicit TDlgRitmParam(ui::TComponent* owner);
    ~TDlgRitmParam() override;
};

// Created at start-up; lives until the program ends.
extern TDlgRitmParam* DlgRitmParam;
