// TDlgFurieParam: the parameters of the spectral analysis.
#pragma once

#include "ui/forms.h"

class TDlgFurieParam : public ui::TForm {
public:
    explicit TDlgFurieParam(ui::TComponent* owner);
    ~TDlgFurieParam() override;
};

// Created at start-up; lives until the program ends.
extern TDlgFurieParam* DlgFurieParam;
