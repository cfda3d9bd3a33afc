/*
 * Builds the combined plot and its readout for the main window's Fragment. SvedCommand reads the
 * two axis channels from DlgSvedParam, lays DlgSved's picture to the main channel's extremes and
 * writes the auxiliary channel's extremes and the first and last sample times around it. It then
 * draws each ticked channel and places the marker. From that point DlgSved's mouse handlers move
 * the marker, and CALCCLICK turns its column into a sample number with ReadoutSample and into text
 * with ReadoutLines.
 */
#include "analysis/combinedplot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/dlgsved.h"
#include "analysis/dlgsvedparam.h"
#include "analysis/frame.h"
#include "runtime/textconv.h"
#include "signal/smpcharts.h"
#include "signal/smpfuncs.h"
#include "ui/dialogs.h"
#include "workstation/unit1.h"

namespace combined {

namespace {

// PointCount is clamped to 0..Capacity, so it can index the sample arrays even when it holds a
// stray value.
int32_t SampleCount(const TData& f) { return std::clamp<int32_t>(f.PointCount, 0, TData::Capacity); }

ui::TColor Complement(ui::TColor c) {
    // The subtraction is done in 64 bits before taking the absolute value, so it cannot overflow
    // whatever c holds.
    return static_cast<ui::TColor>(std::llabs(16777215LL - static_cast<int64_t>(c)));
}

}  // namespace

ui::TColor ChannelColor(int ch, ui::TColor pen, ui::TColor axis) {
    switch (ch) {
        case 1: return pen;
        case 2: return axis;
        case 3: return Complement(pen);
        default: return Complement(axis);
    }
}

// Example: W = 500 gives 200 + 50 = 250, the middle of the plot columns 50..450.
int32_t MarkerStart(int32_t W) { return (W - 100) / 2 + 50; }

int32_t ReadoutSample(int32_t x, int32_t W, int32_t pointCount) {
    const int32_t n = std::clamp<int32_t>(pointCount, 0, TData::Capacity);
    if (n == 0) return 0;
    // A picture too narrow for a plot area has only its first sample to show.
    if (W <= 100) return 1;
    // Example: W = 500, n = 100 and x = 250 give 200 / 400 * 100 = 50, so the readout shows sample
    // 50.
    const double k = std::nearbyint(static_cast<double>(x - 50) / static_cast<double>(W - 100) * n);
    // This catches the columns left of 50 and those rounding to 0; the next line caps columns
    // beyond the right edge at n.
    if (!(k >= 1)) return 1;
    if (k > n) return n;
    return static_cast<int32_t>(k);
}

std::vector<std::string> ReadoutLines(const TData& f, int32_t k) {
    if (k < 1 || k > SampleCount(f))
        return {"Время мм:сс(с): -", "Канал 1: -", "Канал 2: -", "Канал 3: -", "Канал 4: -"};
    const int32_t i = k - 1;
    const double t = f.SampleTime[i];
    return {"Время мм:сс(с): " + SMPFUNCS::CONVERTTIME(t) + " (" + rt::FormatFixed(t, 2) + ")",
            "Канал 1: " + rt::FormatFixed(f.SampleValue1[i], 2),
            "Канал 2: " + rt::FormatFixed(f.SampleValue2[i], 2),
            "Канал 3: " + rt::FormatFixed(f.SampleValue3[i], 2),
            "Канал 4: " + rt::FormatFixed(f.SampleValue4[i], 2)};
}

std::string RoundedText(double v) { return rt::FormatFixed(std::nearbyint(v), 0); }

void SvedCommand(TForm1& form) {
    if (!analysis::RecordingOpen()) return;
    TDlgSvedParam& param = *DlgSvedParam;
    param.ComboCH1->SetItemIndex(0);
    param.ComboCH2->SetItemIndex(1);
    if (param.ShowModal() != ui::mrOk) return;

    int m = analysis::ComboChannel(param.ComboCH1->ItemIndex());
    int a = analysis::ComboChannel(param.ComboCH2->ItemIndex());
    // A single message covers either bad combo; only the bad one falls back to its reset choice.
    if (m == 0 || a == 0) {
        ui::ShowMessage(analysis::kInvalidParameter);
        if (m == 0) m = 1;
        if (a == 0) a = 2;
    }

    // Without samples there are no extremes for the scales nor times for the
    // axis: the plot would only show what the buffers held before.
    const TData& f = form.Fragment;
    const int32_t n = SampleCount(f);
    if (n == 0) {
        ui::ShowMessage(analysis::kNoSamples);
        return;
    }
    // n is at least 1 here, so MIN and MAX see at least one value and SampleTime[n - 1] below is a
    // real sample.
    const double* main = f.Channel(m);
    const double* aux = f.Channel(a);
    const double mMin = (SMPFUNCS::MIN)(n, main), mMax = (SMPFUNCS::MAX)(n, main);
    const double aMin = (SMPFUNCS::MIN)(n, aux), aMax = (SMPFUNCS::MAX)(n, aux);

    TDlgSved& dlg = *DlgSved;
    ui::TImage& image = *dlg.Image;
    // The picture is laid out first; W and H are read after it, so every later column depends on
    // the size it leaves.
    form.InitPictures(&image, std::nearbyint(mMin), std::nearbyint(mMax), form.AxX[m], form.AxY[m]);
    const int32_t W = image.Width();
    const int32_t H = image.Height();
    ui::TBitmap& pic = image.Picture().Bitmap();
    ui::TCanvas& c = pic.Canvas();

    // The auxiliary scale sits at the right edge: its minimum near the bottom, its caption and
    // maximum at the top.
    c.TextOut(W - 30, H - 55, RoundedText(aMin));
    c.TextOut(W - 50, 1, form.AxY[a].str());
    c.TextOut(W - 30, 15, RoundedText(aMax));
    c.TextOut(50, H - 40, SMPFUNCS::CONVERTTIME(f.SampleTime[0]));
    c.TextOut(W - 50, H - 40, SMPFUNCS::CONVERTTIME(f.SampleTime[n - 1]));

    const ui::TCheckBox* boxes[4] = {param.CheckBox1, param.CheckBox2, param.CheckBox3, param.CheckBox4};
    for (int ch = 1; ch <= 4; ++ch) {
        if (!boxes[ch - 1]->Checked()) continue;
        // Each ticked channel is drawn on the bitmap against the sample times, in its own colour
        // from ChannelColor.
        SMPFUNCS::SHOWLINES(pic, n, f.SampleTime, f.Channel(ch), 0, 0, false, 0, 0, false, SMPFUNCS::ByMultiLine,
                            ChannelColor(ch, form.PenGraphColor, form.AxisGraphColor), 0);
    }

    c.Pen.Color = 0;
    c.Pen.Style = ui::psDot;
    // The pen is switched to dotted not-xor only after the curves, so it affects the marker alone.
    // A second DRAWING at the same column restores the pixels the marker covered.
    c.Pen.Mode = ui::pmNotXor;
    // Clearing the flag drops any grab left over from an earlier showing.
    dlg.MarkerDragging = false;
    dlg.MarkerX = MarkerStart(W);
    // The marker is drawn before the dialog opens, and CALCCLICK reads MarkerX, so the readout
    // matches the marker at once.
    dlg.DRAWING();
    dlg.CALCCLICK();

    dlg.ShowModal();
}

}  // namespace combined
