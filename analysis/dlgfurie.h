// TDlgFurie: the result of the spectral analysis.
#pragma once

#include "ui/forms.h"

class TDlgFurie : public ui::TForm {
public:
    explicit TDlgFurie(ui::TComponent* owner);
    ~TDlgFurie() override;
};

// Created at start-up; lives until the program ends.
extern TDlgFurie* DlgFurie;
