// TDlgSved: the combined plot.
#pragma once

#include "ui/forms.h"

class TDlgSved : public ui::TForm {
public:
    explicit TDlgSved(ui::TComponent* owner);
    ~TDlgSved() override;
};

// Created at start-up; lives until the program ends.
extern TDlgSved* DlgSved;
