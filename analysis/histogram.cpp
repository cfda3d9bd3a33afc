#include "analysis/histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    const double r = std::nearbyint(v);
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

double ShareOrZero(double s) { return std::isnan(s) ? 0.0 : s; }

}  // namespace

bool HistogramDefined(const THistParams& p) { return p.MinRR < p.MaxRR && p.NInt >= 1 && p.NInt <= kMaxBins; }

int32_t ValueAxisLimit(double maxShare) {
    return 10 * static_cast<int32_t>(std::trunc(ShareOrZero(maxShare) / 10)) + 10;
}

std::vector<std::string> ResultLines(int32_t N, const double* RR, double maxShare) {
    double SD = 0;
    const double M = PHYSFUNCS::NORMAL(N, RR, SD);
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
        },
        [&] { p = THistParams{}; });

    const int ch = analysis::ComboChannel(dlg.ComboCH->ItemIndex());
    const analysis::TBeatSeries beats = analysis::FragmentBeatSeries(form.Fragment, ch);

    TDlgHist& result = *DlgHist;
    ui::TImage& rhythm = *result.Image2;
    ui::TImage& hist = *result.Image1;
    result.Memo1->Lines().Clear();

    // Without two peaks there is no interval: the pictures are left blank and
    // the memo empty, so nothing of an earlier run can be taken for this one.
    if (!beats.Usable()) {
        analysis::FreshPicture(rhythm);
        analysis::FreshPicture(hist);
        result.ShowModal();
        return;
    }

    const int32_t N = beats.PeakCount;
    const double* T = beats.PeakTime.data();
    const double* RR = beats.RR.data();
    const double lo = p.MinRR / 1000.0;
    const double hi = p.MaxRR / 1000.0;

    // The histogram's shares; a range holding no interval, or one that allows
    // no histogram, has none, and every bin counts as empty.
    const bool defined = HistogramDefined(p);
    const int32_t bins = defined ? p.NInt : 1;
    std::vector<double> E(static_cast<std::size_t>(bins), 0.0);
    std::vector<double> S(static_cast<std::size_t>(bins), std::numeric_limits<double>::quiet_NaN());
    if (defined) FHIST::HIST(N, RR, E.data(), S.data(), lo, hi, bins);
    double maxS = std::numeric_limits<double>::quiet_NaN();
    for (double s : S)
        if (!std::isnan(s) && !(s <= maxS)) maxS = s;
    const bool anyShare = !std::isnan(maxS);

    // Both pictures are scaled over MinRR..MaxRR: an empty or reversed range
    // leaves them blank rather than dividing by its width.
    if (p.MinRR < p.MaxRR) {
        form.InitPictures(&rhythm, p.MinRR, p.MaxRR, "t, s", "RR, ms");
        const int32_t W = rhythm.Width();
        const int32_t H = rhythm.Height();
        ui::TBitmap& pic = rhythm.Picture().Bitmap();
        pic.Canvas().TextOut(50, H - 40, SMPFUNCS::CONVERTTIME(std::nearbyint(T[0])));
        pic.Canvas().TextOut(W - 50, H - 40, SMPFUNCS::CONVERTTIME(std::nearbyint(T[N - 1])));
        SMPFUNCS::SHOWLINES(pic, N, T, RR, T[0], T[N - 1], true, lo, hi, true, SMPFUNCS::ByMultiLine,
                            form.PenGraphColor, 0);

        const int32_t YMax = ValueAxisLimit(maxS);
        form.InitPictures(&hist, 0, YMax, "RR, ms", "%");
        const int32_t HW = hist.Width();
        const int32_t HH = hist.Height();
        ui::TBitmap& hpic = hist.Picture().Bitmap();
        hpic.Canvas().TextOut(50, HH - 40, rt::IntToStr(p.MinRR));
        hpic.Canvas().TextOut(HW - 50, HH - 40, rt::IntToStr(p.MaxRR));
        // One bar between each two consecutive edges: the last bin has none.
        if (defined && anyShare)
            SMPFUNCS::SHOWLINES(hpic, bins, E.data(), S.data(), lo, hi, true, 0, YMax, true,
                                SMPFUNCS::ByHistogram, form.PenGraphColor, 0);
    } else {
        analysis::FreshPicture(rhythm);
        analysis::FreshPicture(hist);
    }

    for (const std::string& line : ResultLines(N, RR, maxS)) result.Memo1->Lines().Add(line);
    result.ShowModal();
}

}  // namespace histogram
