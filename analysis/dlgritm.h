// TDlgRitm: the correlation rhythmogram.
#pragma once

#include "ui/forms.h"

class TDlgRitm : public ui::TForm {
public:
    explicit TDlgRitm(ui::TComponent* owner);
    ~TDlgRitm() override;
};

// Created at start-up; lives until the program ends.
extern TDlgRitm* DlgRitm;
