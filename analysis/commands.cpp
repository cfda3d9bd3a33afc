#include "analysis/commands.h"

#include <algorithm>

#include "analysis/dlgcase.h"
#include "analysis/dlgcasechans.h"
#include "analysis/frame.h"
#include "signal/smpfuncs.h"
#include "ui/dialogs.h"
#include "workstation/traces.h"
#include "workstation/unit1.h"

namespace analysis {

void CutCommand(TForm1& form) {
    if (!RecordingOpen() || !DlgCaseChans || !DlgCase) return;
    if (DlgCaseChans->ShowModal() != ui::mrOk) return;

    // Typed text that names no channel chooses nothing to draw: the operator
    // is told, and the trace of channel 1, the dialog's first choice, is shown.
    int ch = ComboChannel(DlgCaseChans->ComboCH->ItemIndex());
    if (ch == 0) {
        ui::ShowMessage(kInvalidParameter);
        ch = 1;
    }

    ui::TImage* image = DlgCase->Image;
    form.InitPictures(image, form.Min[ch], form.Max[ch], form.AxX[ch], form.AxY[ch]);
    const int32_t W = image->Width();
    const int32_t H = image->Height();
    const int32_t n = std::clamp<int32_t>(form.Fragment.PointCount, 0, TData::Capacity);
    const double* values = form.Fragment.Channel(ch);
    ui::TCanvas& canvas = image->Canvas();
    canvas.Pen.Color = form.PenGraphColor;
    // The trace spreads the samples over the width by index, not by time.
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t x = 50 + (W - 102) * i / n;
        const int32_t y = chart::ValueToY(values[i - 1], form.Min[ch], form.Max[ch], H);
        if (i == 1)
            canvas.MoveTo(x, y);
        else
            canvas.LineTo(x, y);
    }

    double Lo = 0;
    double Hi = 0;
    if (DlgCase->SHOWMODAL(Lo, Hi) != ui::mrOk) return;

    const double tmin = SMPFUNCS::MIN(n, form.Fragment.SampleTime);
    const double tmax = SMPFUNCS::MAX(n, form.Fragment.SampleTime);
    // A marker on the frame's edge stands for the first or last time itself:
    // tmin + (tmax - tmin) may round below tmax and drop the last sample.
    const double T0 = Lo <= 0 ? tmin : tmin + (tmax - tmin) * Lo;
    const double T1 = Hi >= 1 ? tmax : tmin + (tmax - tmin) * Hi;

    // Kept samples move down in place: the k-th kept sample never comes
    // before sample k, and the entries beyond the new count keep what they
    // held, as StartTime and StopTime do.
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double t = form.Fragment.SampleTime[i];
        if (!(T0 <= t && t <= T1)) continue;
        form.Fragment.SampleTime[kept] = t;
        for (int c = 1; c <= 4; ++c) form.Fragment.Channel(c)[kept] = form.Fragment.Channel(c)[i];
        ++kept;
    }
    form.Fragment.PointCount = kept;

    form.CalcClick(nullptr);
    form.ShowAll();
}

void ToExcelCommand() { ui::ShowMessage("Do not work in this version!"); }

}  // namespace analysis
