// TDlgCaseBrush: the parameters of the fragment plot.
#pragma once

#include "ui/forms.h"

class TDlgCaseBrush : public ui::TForm {
public:
    explicit TDlgCaseBrush(ui::TComponent* owner);
    ~TDlgCaseBrush() override;
};

// Created at start-up; lives until the program ends.
extern TDlgCaseBrush* DlgCaseBrush;
