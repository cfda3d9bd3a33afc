// TDlgRitmParam: the parameters of the correlation rhythmogram. The command
// sets "Канал 2", 100 and 200 before every showing.
#pragma once

#include "forms/dlgritmparam.h"
#include "ui/forms.h"

class TDlgRitmParam : public ui::TForm, public forms::TDlgRitmParamComponents {
public:
    explicit TDlgRitmParam(ui::TComponent* owner);
    ~TDlgRitmParam() override;
};

// Created at start-up; lives until the program ends.
extern TDlgRitmParam* DlgRitmParam;
