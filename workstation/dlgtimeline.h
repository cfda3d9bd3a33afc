// TDlgTimeLine: the event editor. MsgEditClick of the main window fills its
// grid from the event table, shows it modally and takes the grid over on OK;
// the dialog itself only adds and deletes rows. It lives as long as the
// program, so the grid keeps its cells between uses.
#pragma once

#include "forms/dlgtimeline.h"
#include "ui/forms.h"

class TDlgTimeLine : public ui::TForm, public forms::TDlgTimeLineComponents {
public:
    explicit TDlgTimeLine(ui::TComponent* owner);
    ~TDlgTimeLine() override;

    // Add: a new last row; refused with a message once the grid holds as
    // many rows as the event table has slots.
    void BitBtn3Click(ui::TObject* Sender);
    // Delete: the current row.
    void BitBtn4Click(ui::TObject* Sender);
};

// Created at start-up; lives until the program ends.
extern TDlgTimeLine* DlgTimeLine;
