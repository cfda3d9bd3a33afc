// TDlgHistParam: the parameters of the histogram.
#pragma once

#include "ui/forms.h"

class TDlgHistParam : public ui::TForm {
public:
    explicit TDlgHistParam(ui::TComponent* owner);
    ~TDlgHistParam() override;
};

// Created at start-up; lives until the program ends.
extern TDlgHistParam* DlgHistParam;
