// TParamDlg: the settings dialog.
#pragma once

#include "ui/forms.h"

class TParamDlg : public ui::TForm {
public:
    explicit TParamDlg(ui::TComponent* owner);
    ~TParamDlg() override;
};

// Created at start-up; lives until the program ends.
extern TParamDlg* ParamDlg;
