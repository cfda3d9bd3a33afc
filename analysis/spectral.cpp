#include "analysis/spectral.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analysis/dlgfurie.h"
#include "analysis/dlgfurieparam.h"
#include "runtime/textconv.h"
#include "signal/ffourier.h"
#include "signal/smpcharts.h"
#include "workstation/unit1.h"

namespace spectral {

namespace {

// The first entry in 0..end - 1 whose frequency value reaches f, or end.
int32_t FirstAtOrAbove(const std::vector<double>& F, int32_t end, double f) {
    for (int32_t k = 0; k < end; ++k)
        if (F[k] >= f) return k;
    return end;
}

double Sum(const std::vector<double>& A, int32_t from, int32_t to) {
    double s = 0;
    for (int32_t k = from; k < to; ++k) s += A[k];
    return s;
}

}  // namespace

TSpectrum Analyse(const analysis::TBeatSeries& beats, double f1, double f2, double f3) {
    TSpectrum s;
    const int32_t N = beats.Usable() ? beats.PeakCount : 0;
    if (N < 2) return s;

    double span = 0;
    for (int32_t k = 0; k + 1 < N; ++k) span += beats.PeakTime[k + 1] - beats.PeakTime[k];
    s.T = span / (N - 1);
    // Peaks at one time (or out of order) give no sampling step to work with.
    if (!(s.T > 0) || !std::isfinite(s.T)) return s;

    std::vector<double> amp(N), phase(N);
    FFOURIER::FULLFOURIER(N, beats.RR.data(), amp.data(), phase.data(), s.T, s.dF, false);

    // The constant term (harmonic 0) is dropped: entry k carries harmonic
    // k + 1, but its frequency value stays k dF.
    const int32_t M = N - 1;
    s.F.resize(M);
    s.A.resize(M);
    for (int32_t k = 0; k < M; ++k) {
        s.F[k] = k * s.dF;
        s.A[k] = 1000 * amp[k + 1];
    }

    s.iHF = FirstAtOrAbove(s.F, M, f3);
    // Only a limit that lies within the spectrum replaces the value below it;
    // one beyond the last value takes the whole spectrum as it stands.
    if (s.iHF < M && s.iHF > 0) s.F[s.iHF - 1] = f3;
    s.iVLF = FirstAtOrAbove(s.F, s.iHF, f1);
    s.iLF = FirstAtOrAbove(s.F, s.iHF, f2);

    s.SVLF = Sum(s.A, 0, s.iVLF);
    s.SLF = Sum(s.A, s.iVLF, s.iLF);
    s.SHF = Sum(s.A, s.iLF, s.iHF);
    return s;
}

std::vector<std::string> ResultLines(const TSpectrum& s) {
    return {"SVLF = " + rt::FormatFixed(s.SVLF, 3) + " ms^2", "SLF = " + rt::FormatFixed(s.SLF, 3) + " ms^2",
            "SHF = " + rt::FormatFixed(s.SHF, 3) + " ms^2"};
}

int32_t BandX(int32_t i, int32_t iHF, int32_t W) {
    if (iHF <= 0) return 50;
    return static_cast<int32_t>(int64_t{W - 100} * i / iHF + 50);
}

void FurieCommand(TForm1& form) {
    if (!analysis::RecordingOpen() || !DlgFurieParam || !DlgFurie) return;
    TDlgFurieParam& dlg = *DlgFurieParam;
    dlg.ComboCH->SetItemIndex(1);
    dlg.Edit2->SetText(rt::FloatToStr(kDefaultVLF));
    dlg.Edit3->SetText(rt::FloatToStr(kDefaultLF));
    dlg.Edit4->SetText(rt::FloatToStr(kDefaultHF));
    if (dlg.ShowModal() != ui::mrOk) return;

    // "Inf" and "Nan" name no frequency, and an HF limit of 0 or below leaves
    // no entry of the spectrum to show: both count as bad numbers.
    double f1 = kDefaultVLF, f2 = kDefaultLF, f3 = kDefaultHF;
    analysis::ConvertParameters(
        [&] {
            f1 = rt::StrToFiniteFloat(dlg.Edit2->Text());
            f2 = rt::StrToFiniteFloat(dlg.Edit3->Text());
            f3 = rt::StrToFiniteFloat(dlg.Edit4->Text());
            if (!(f3 > 0)) throw std::invalid_argument("the HF limit must lie above 0 Hz");
        },
        [&] {
            f1 = kDefaultVLF;
            f2 = kDefaultLF;
            f3 = kDefaultHF;
        });

    const int ch = analysis::ComboChannel(dlg.ComboCH->ItemIndex());
    const analysis::TBeatSeries beats = analysis::FragmentBeatSeries(form.Fragment, ch);
    if (!analysis::EnoughBeats(beats)) return;
    const TSpectrum s = Analyse(beats, f1, f2, f3);

    TDlgFurie& result = *DlgFurie;
    ui::TImage& image = *result.Image;
    const int32_t W = image.Width();
    const int32_t H = image.Height();
    ui::TBitmap& picture = image.Picture().Bitmap();
    SMPFUNCS::INITDESKTOP(picture, W, H, s.iHF, s.F.data(), s.A.data(), "F, Hz", "S, ms^2", SMPFUNCS::ByNormal,
                          SMPFUNCS::ByFixed, form.BrushGraphColor, form.AxisGraphColor);
    ui::TCanvas& c = picture.Canvas();
    // The band lines stand by entry number, not by frequency value.
    const int32_t xVLF = BandX(s.iVLF, s.iHF, W);
    const int32_t xLF = BandX(s.iLF, s.iHF, W);
    for (int32_t x : {xVLF, xLF}) {
        c.MoveTo(x, 20);
        c.LineTo(x, H - 50);
    }
    c.TextOut(60, 50, "VLF");
    c.TextOut(xVLF + 10, 50, "LF");
    c.TextOut(xLF + 10, 50, "HF");
    // Fewer than three entries give the parabolic spline nothing to fit, and
    // the curve is left out.
    SMPFUNCS::SHOWLINES(picture, s.iHF, s.F.data(), s.A.data(), 0, 0, false, 0, 0, false, SMPFUNCS::BySpline2P,
                        form.PenGraphColor, 0);

    result.Memo1->Lines().Clear();
    for (const std::string& line : ResultLines(s)) result.Memo1->Lines().Add(line);
    result.ShowModal();
}

}  // namespace spectral
