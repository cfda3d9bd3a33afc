// TDlgSvedParam: the parameters of the combined plot.
#pragma once

#include "ui/forms.h"

class TDlgSvedParam : public ui::TForm {
public:
    explicit TDlgSvedParam(ui::TComponent* owner);
    ~TDlgSvedParam() override;
};

// Created at start-up; lives until the program ends.
extern TDlgSvedParam* DlgSvedParam;
