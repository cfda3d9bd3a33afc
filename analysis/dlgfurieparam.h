// TDlgFurieParam: the parameters of the spectral analysis. The command sets
// the channel and the three band limits to their defaults before every
// showing, so nothing of an earlier use is kept.
#pragma once

#include "forms/dlgfurieparam.h"
#include "ui/forms.h"

class TDlgFurieParam : public ui::TForm, public forms::TDlgFurieParamComponents {
public:
    explicit TDlgFurieParam(ui::TComponent* owner);
    ~TDlgFurieParam() override;
};

// Created at start-up; lives until the program ends.
extern TDlgFurieParam* DlgFurieParam;
