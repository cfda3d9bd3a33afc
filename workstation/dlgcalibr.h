// TDlgCalibr: the calibration dialog. The operator applies known values to a
// channel's sensor, captures the raw signal for each (500 samples, about
// five seconds), accepts the pairs into a table, fits value = A + B * signal
// and stores A and B as the channel's calibration pair (aCH, bCH of Form1).
// The window lives as long as the program and nothing resets it between
// openings.
#pragma once

#include <vector>

#include "forms/dlgcalibr.h"
#include "ui/binding.h"
#include "ui/forms.h"

class TDlgCalibr : public ui::TForm, public forms::TDlgCalibrComponents {
public:
    explicit TDlgCalibr(ui::TComponent* owner);
    ~TDlgCalibr() override;

    void FormCreate(ui::TObject* Sender);
    // The capture: runs inside this handler, pumping the application's
    // messages once after every sample, so the other controls stay live.
    void Button1Click(ui::TObject* Sender);
    void SpinEdit1Change(ui::TObject* Sender);
    void Button2Click(ui::TObject* Sender);
    void Button3Click(ui::TObject* Sender);
    void Button4Click(ui::TObject* Sender);

    // The display channel chosen in ComboCH, 1..4; 0 when none is.
    int ChosenChannel() const;
    bool Capturing() const { return capturing_; }
    // The latest completed capture (what Image1 shows): sample times in
    // seconds from the capture's start, and the raw signals.
    const std::vector<double>& CapturedTimes() const { return capturedTimes_; }
    const std::vector<double>& CapturedSignals() const { return capturedSignals_; }

private:
    ui::THandlers Handlers();

    bool capturing_ = false;
    std::vector<double> capturedTimes_;
    std::vector<double> capturedSignals_;
};

// Created at start-up; lives until the program ends.
extern TDlgCalibr* DlgCalibr;
