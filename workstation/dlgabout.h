// TDlgAbout: the about box, with the program's title.
#pragma once

#include "forms/dlgabout.h"
#include "ui/forms.h"

class TDlgAbout : public ui::TForm, public forms::TDlgAboutComponents {
public:
    explicit TDlgAbout(ui::TComponent* owner);
    ~TDlgAbout() override;

    // Any key closes the dialog.
    void FormKeyPress(ui::TObject* Sender, char& Key);
};

// Created at start-up; lives until the program ends.
extern TDlgAbout* DlgAbout;
