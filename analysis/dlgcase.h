// TDlgCase: the interval selection.
#pragma once

#include "ui/forms.h"

class TDlgCase : public ui::TForm {
public:
    explicit TDlgCase(ui::TComponent* owner);
    ~TDlgCase() override;
};

// Created at start-up; lives until the program ends.
extern TDlgCase* DlgCase;
