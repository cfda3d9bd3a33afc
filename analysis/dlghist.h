// TDlgHist: the histogram with the linear rhythmogram. It keeps its pictures
// and lines between uses; only a histogram command that gets past its
// parameters replaces them.
#pragma once

#include "forms/dlghist.h"
#include "ui/forms.h"

class TDlgHist : public ui::TForm, public forms::TDlgHistComponents {
public:
    explicit TDlgHist(ui::TComponent* owner);
    ~TDlgHist() override;

    // "Копировать" of the histogram (Image1) and of the rhythmogram (Image2):
    // each puts its own picture as drawn on the clipboard; the dialog and its
    // pictures stay as they are.
    void ItemSave1Click(ui::TObject* Sender);
    void ItemSave2Click(ui::TObject* Sender);
};

// Created at start-up; lives until the program ends.
extern TDlgHist* DlgHist;
