// TDlgHist: the histogram with the linear rhythmogram.
#pragma once

#include "ui/forms.h"

class TDlgHist : public ui::TForm {
public:
    explicit TDlgHist(ui::TComponent* owner);
    ~TDlgHist() override;
};

// Created at start-up; lives until the program ends.
extern TDlgHist* DlgHist;
