// TDlgCalibr: the calibration dialog.
#pragma once

#include "ui/forms.h"

class TDlgCalibr : public ui::TForm {
public:
    explicit TDlgCalibr(ui::TComponent* owner);
    ~TDlgCalibr() override;
};

// Created at start-up; lives until the program ends.
extern TDlgCalibr* DlgCalibr;
