// TDlgHistParam: the parameters of the histogram. The histogram command sets
// the channel and the three numbers to their defaults before every showing.
#pragma once

#include "forms/dlghistparam.h"
#include "ui/forms.h"

class TDlgHistParam : public ui::TForm, public forms::TDlgHistParamComponents {
public:
    explicit TDlgHistParam(ui::TComponent* owner);
    ~TDlgHistParam() override;
};

// Created at start-up; lives until the program ends.
extern TDlgHistParam* DlgHistParam;
