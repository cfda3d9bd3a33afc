// The analysis commands of the main window. They live with the analysis
// dialogs they show; the main window binds them by name.

#include <algorithm>

#include "analysis/dlgcase.h"
#include "analysis/dlgcasechans.h"
#include "analysis/frame.h"
#include "signal/smpfuncs.h"
#include "ui/dialogs.h"
#include "workstation/traces.h"
#include "workstation/unit1.h"

// Interval selection: the operator marks two places on the chosen channel's
// trace, and the Fragment keeps only the samples whose times lie between
// them, bounds included, in all four channels alike. The recording file, its
// position and the full-recording chart stay as they are.
void TForm1::CutClick(ui::TObject*) {
    if (!analysis::RecordingOpen() || !DlgCaseChans || !DlgCase) return;
    if (DlgCaseChans->ShowModal() != ui::mrOk) return;

    // Typed text that names no channel chooses nothing to draw: the operator
    // is told, and the trace of channel 1, the dialog's first choice, is shown.
    int ch = analysis::ComboChannel(DlgCaseChans->ComboCH->ItemIndex());
    if (ch == 0) {
        ui::ShowMessage(analysis::kInvalidParameter);
        ch = 1;
    }

    ui::TImage* image = DlgCase->Image;
    InitPictures(image, Min[ch], Max[ch], AxX[ch], AxY[ch]);
    const int32_t W = image->Width();
    const int32_t H = image->Height();
    const int32_t n = std::clamp<int32_t>(Fragment.PointCount, 0, TData::Capacity);
    const double* values = Fragment.Channel(ch);
    ui::TCanvas& canvas = image->Canvas();
    canvas.Pen.Color = PenGraphColor;
    // The trace spreads the samples over the width by index, not by time.
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t x = 50 + (W - 102) * i / n;
        const int32_t y = chart::ValueToY(values[i - 1], Min[ch], Max[ch], H);
        if (i == 1)
            canvas.MoveTo(x, y);
        else
            canvas.LineTo(x, y);
    }

    double Lo = 0;
    double Hi = 0;
    if (DlgCase->SHOWMODAL(Lo, Hi) != ui::mrOk) return;

    const double tmin = SMPFUNCS::MIN(n, Fragment.SampleTime);
    const double tmax = SMPFUNCS::MAX(n, Fragment.SampleTime);
    // A marker on the frame's edge stands for the first or last time itself:
    // tmin + (tmax - tmin) may round below tmax and drop the last sample.
    const double T0 = Lo <= 0 ? tmin : tmin + (tmax - tmin) * Lo;
    const double T1 = Hi >= 1 ? tmax : tmin + (tmax - tmin) * Hi;

    // Kept samples move down in place: the k-th kept sample never comes
    // before sample k, and the entries beyond the new count keep what they
    // held, as StartTime and StopTime do.
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double t = Fragment.SampleTime[i];
        if (!(T0 <= t && t <= T1)) continue;
        Fragment.SampleTime[kept] = t;
        for (int c = 1; c <= 4; ++c) Fragment.Channel(c)[kept] = Fragment.Channel(c)[i];
        ++kept;
    }
    Fragment.PointCount = kept;

    CalcClick(nullptr);
    ShowAll();
}

#include "analysis/combinedplot.h"
void TForm1::SvedClick(ui::TObject*) { combined::SvedCommand(*this); }
// The fragment plot reads its stretch from the recording file itself.
#include "analysis/fragmentplot.h"
void TForm1::PaintClick(ui::TObject*) { fragment::PaintCommand(*this); }
#include "analysis/spectral.h"
void TForm1::FurieClick(ui::TObject*) { spectral::FurieCommand(*this); }
#include "analysis/histogram.h"
void TForm1::HistClick(ui::TObject*) { histogram::HistCommand(*this); }
#include "analysis/rhythmogram.h"
void TForm1::RitmClick(ui::TObject*) { rhythmogram::RitmCommand(*this); }

// The export to a spreadsheet is not built; the command says so at any time,
// with or without an open recording.
void TForm1::ToExcelClick(ui::TObject*) { ui::ShowMessage("Do not work in this version!"); }
