// TDlgBrush: the result of the fragment plot.
#pragma once

#include "ui/forms.h"

class TDlgBrush : public ui::TForm {
public:
    explicit TDlgBrush(ui::TComponent* owner);
    ~TDlgBrush() override;
};

// Created at start-up; lives until the program ends.
extern TDlgBrush* DlgBrush;
