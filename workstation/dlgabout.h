// TDlgAbout: the about box.
#pragma once

#include "ui/forms.h"

class TDlgAbout : public ui::TForm {
public:
    explicit TDlgAbout(ui::TComponent* owner);
    ~TDlgAbout() override;
};

// Created at start-up; lives until the program ends.
extern TDlgAbout* DlgAbout;
