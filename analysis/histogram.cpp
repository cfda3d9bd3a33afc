/*
 * Carries out the histogram command: after the parameter dialog, the chosen channel's beat series
 * from the Fragment is binned by Bins, drawn as a rhythmogram of RR over time and as a histogram
 * of shares, and summed up in six result lines. Bins and ResultLines work only on the interval
 * array and the numbers, so HistCommand alone touches dialogs and pictures. Everything after the
 * dialog relies on EnoughBeats having ensured at least two peaks.
 */
#include "analysis/histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analysis/dlghist.h"
#include "analysis/dlghistparam.h"
#include "analysis/frame.h"
#include "runtime/textconv.h"
#include "signal/fhist.h"
#include "signal/physfuncs.h"
#include "signal/smpcharts.h"
#include "signal/smpfuncs.h"
#include "workstation/unit1.h"

namespace histogram {

namespace {

// The nearest whole number, a half to the even neighbour; a value beyond the
// 32-bit range stops at its ends and a NaN gives 0.
int32_t RoundEven(double v) {
    if (std::isnan(v)) return 0;
    // nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The clamp is applied to the rounded double, because converting an out-of-range double to
    // int32_t is undefined.
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

double ShareOrZero(double s) { return std::isnan(s) ? 0.0 : s; }

}  // namespace

bool HistogramDefined(const THistParams& p) { return p.MinRR < p.MaxRR && p.NInt >= 1 && p.NInt <= kMaxBins; }

TBins Bins(const THistParams& p, int32_t N, const double* RR) {
    TBins b;
    const auto bins = static_cast<std::size_t>(p.NInt);
    b.E.assign(bins, 0.0);
    b.S.assign(bins, std::numeric_limits<double>::quiet_NaN());
    std::vector<double> us(static_cast<std::size_t>(std::max(N, 0)));
    // Each RR in seconds becomes whole microseconds: 0.1500000001 s gives 150000, which matches
    // the edge 1000 * 150 exactly.
    for (std::size_t k = 0; k < us.size(); ++k) us[k] = std::nearbyint(RR[k] * 1e6);
    FHIST::HIST(N, us.data(), b.E.data(), b.S.data(), 1000.0 * p.MinRR, 1000.0 * p.MaxRR, p.NInt);
    b.MaxShare = std::numeric_limits<double>::quiet_NaN();
    // MaxShare starts as NaN, and any comparison with NaN is false, so the first real share is
    // taken; after that only a larger one replaces it. If every share is NaN, it stays NaN.
    for (double s : b.S)
        if (!std::isnan(s) && !(s <= b.MaxShare)) b.MaxShare = s;
    return b;
}

int32_t ValueAxisLimit(double maxShare) {
    // Examples: 37.5 gives 10 * 3 + 10 = 40; exactly 40 gives 50; NaN counts as 0 and gives 10.
    return 10 * static_cast<int32_t>(std::trunc(ShareOrZero(maxShare) / 10)) + 10;
}

std::vector<std::string> ResultLines(int32_t N, const double* RR, double maxShare) {
    double SD = 0;
    // The mean M is in seconds: M = 0.8 gives HR 75 and Mo 800.000 ms.
    const double M = PHYSFUNCS::NORMAL(N, RR, SD);
    // The extremes become whole milliseconds: 0.1504 s gives 150.
    const int32_t RRmin = RoundEven(1000 * SMPFUNCS::MIN(N, RR));
    const int32_t RRmax = RoundEven(1000 * SMPFUNCS::MAX(N, RR));
    // The extremes are whole milliseconds, so the difference ends in ".000";
    // both are taken as reals, so neither can overflow nor divide as integers.
    const double spread = static_cast<double>(RRmax) - static_cast<double>(RRmin);
    const double ratio = static_cast<double>(RRmax) / static_cast<double>(RRmin);
    return {
        "HR = " + rt::FormatFixed(60 / M, 0) + " 1/Min",
        "Mo = " + rt::FormatFixed(1000 * M, 3) + " ms",
        "AMo = " + rt::FormatFixed(ShareOrZero(maxShare), 1) + " %",
        "SDNN = " + rt::FormatFixed(1000 * SD, 3),
        "MxDMn = " + rt::FormatFixed(spread, 3) + " ms",
        "MxRMn = " + rt::FormatFixed(ratio, 3),
    };
}

void HistCommand(TForm1& form) {
    if (!analysis::RecordingOpen() || !DlgHistParam || !DlgHist) return;

    TDlgHistParam& dlg = *DlgHistParam;
    const THistParams defaults;
    // Item index 1 preselects channel 2, and the edits are refilled with the defaults on every
    // run, so earlier entries are not kept.
    dlg.ComboCH->SetItemIndex(1);
    dlg.Edit2->SetText(rt::IntToStr(defaults.MinRR));
    dlg.Edit3->SetText(rt::IntToStr(defaults.MaxRR));
    dlg.Edit4->SetText(rt::IntToStr(defaults.NInt));
    if (dlg.ShowModal() != ui::mrOk) return;

    THistParams p;
    analysis::ConvertParameters(
        [&] {
            p.MinRR = rt::StrToInt(dlg.Edit2->Text());
            p.MaxRR = rt::StrToInt(dlg.Edit3->Text());
            p.NInt = rt::StrToInt(dlg.Edit4->Text());
            // An unusable range or bin count is raised as an error, so ConvertParameters treats it
            // like unreadable text and restores all three defaults.
            if (!HistogramDefined(p)) throw std::invalid_argument("no histogram for this range and bin count");
        },
        [&] { p = THistParams{}; });

    const int ch = analysis::ComboChannel(dlg.ComboCH->ItemIndex());
    const analysis::TBeatSeries beats = analysis::FragmentBeatSeries(form.Fragment, ch);
    if (!analysis::EnoughBeats(beats)) return;

    TDlgHist& result = *DlgHist;
    ui::TImage& rhythm = *result.Image2;
    ui::TImage& hist = *result.Image1;

    // EnoughBeats ensures that N >= 2, so T[0] and T[N - 1] below are both existing peaks.
    const int32_t N = beats.PeakCount;
    const double* T = beats.PeakTime.data();
    const double* RR = beats.RR.data();
    const TBins bins = Bins(p, N, RR);

    // The rhythmogram's value axis is labelled in ms, but SHOWLINES gets its limits in seconds to
    // match RR.
    form.InitPictures(&rhythm, p.MinRR, p.MaxRR, "t, s", "RR, ms");
    const int32_t W = rhythm.Width();
    const int32_t H = rhythm.Height();
    ui::TBitmap& pic = rhythm.Picture().Bitmap();
    pic.Canvas().TextOut(50, H - 40, SMPFUNCS::CONVERTTIME(std::nearbyint(T[0])));
    pic.Canvas().TextOut(W - 50, H - 40, SMPFUNCS::CONVERTTIME(std::nearbyint(T[N - 1])));
    SMPFUNCS::SHOWLINES(pic, N, T, RR, T[0], T[N - 1], true, p.MinRR / 1000.0, p.MaxRR / 1000.0, true,
                        SMPFUNCS::ByMultiLine, form.PenGraphColor, 0);

    const int32_t YMax = ValueAxisLimit(bins.MaxShare);
    form.InitPictures(&hist, 0, YMax, "RR, ms", "%");
    const int32_t HW = hist.Width();
    const int32_t HH = hist.Height();
    ui::TBitmap& hpic = hist.Picture().Bitmap();
    hpic.Canvas().TextOut(50, HH - 40, rt::IntToStr(p.MinRR));
    hpic.Canvas().TextOut(HW - 50, HH - 40, rt::IntToStr(p.MaxRR));
    // One bar between each two consecutive edges: the last bin has none. A
    // range holding no interval has no shares and no bars.
    if (!std::isnan(bins.MaxShare))
        SMPFUNCS::SHOWLINES(hpic, p.NInt, bins.E.data(), bins.S.data(), 1000.0 * p.MinRR, 1000.0 * p.MaxRR, true,
                            0, YMax, true, SMPFUNCS::ByHistogram, form.PenGraphColor, 0);

    // The memo is cleared first so that it does not gather the lines of earlier runs.
    result.Memo1->Lines().Clear();
    for (const std::string& line : ResultLines(N, RR, bins.MaxShare)) result.Memo1->Lines().Add(line);
    result.ShowModal();
}

}  // namespace histogram
