#include "analysis/rhythmogram.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "analysis/dlgritm.h"
#include "analysis/dlgritmparam.h"
#include "analysis/frame.h"
#include "runtime/textconv.h"
#include "signal/elps.h"
#include "signal/smpcharts.h"
#include "signal/smpfuncs.h"
#include "workstation/unit1.h"

namespace rhythmogram {

namespace {

constexpr int32_t kDefaultMinRR = 100;
constexpr int32_t kDefaultMaxRR = 200;

// The interval v (seconds) on either axis of the plot area; both axes share
// the range MinRR..MaxRR (ms). Nothing is clamped: intervals outside the
// range land outside the plot area.
struct TMapping {
    int32_t W, H;
    double MinRR, MaxRR;
    int32_t X(double v) const {
        return SMPFUNCS::RoundPixel(50 + (W - 100) * (1000 * v - MinRR) / (MaxRR - MinRR));
    }
    int32_t Y(double v) const {
        return SMPFUNCS::RoundPixel((H - 50) - (H - 70) * (1000 * v - MinRR) / (MaxRR - MinRR));
    }
};

}  // namespace

int32_t CurveAngle(int32_t W, int32_t H) {
    return SMPFUNCS::RoundPixel(360.0 * std::atan(double(H - 70) / double(W - 100)) / std::numbers::pi);
}

TRitmResult Results(double minRR, double maxRR, int32_t angle) {
    TRitmResult r;
    const double range = 1000 * (maxRR - minRR);
    r.a = SMPFUNCS::RoundPixel(range);
    r.b = SMPFUNCS::RoundPixel(range * std::fabs(std::sin(double(angle))));
    r.Lines.push_back("a = " + rt::IntToStr(r.a));
    r.Lines.push_back("b = " + rt::IntToStr(r.b));
    // Equal intervals (or a range that rounds to no whole millisecond of b)
    // leave the ratio without a value.
    r.Lines.push_back("a/b = " + (r.b != 0 ? rt::FormatFixed(double(r.a) / double(r.b), 3) : std::string("-")));
    return r;
}

void RitmCommand(TForm1& form) {
    if (!analysis::RecordingOpen() || !DlgRitmParam || !DlgRitm) return;

    TDlgRitmParam& param = *DlgRitmParam;
    param.ComboCH->SetItemIndex(1);
    param.Edit2->SetText(rt::IntToStr(kDefaultMinRR));
    param.Edit3->SetText(rt::IntToStr(kDefaultMaxRR));
    if (param.ShowModal() != ui::mrOk) return;

    int32_t MinRR = kDefaultMinRR;
    int32_t MaxRR = kDefaultMaxRR;
    // Both axes are scaled by MaxRR - MinRR: a range that is empty or
    // reversed counts as a bad number, so the defaults are drawn instead of a
    // division by zero or a mirrored picture.
    analysis::ConvertParameters(
        [&] {
            MinRR = rt::StrToInt(param.Edit2->Text());
            MaxRR = rt::StrToInt(param.Edit3->Text());
            if (MinRR >= MaxRR) throw std::invalid_argument("MinRR must lie below MaxRR");
        },
        [&] {
            MinRR = kDefaultMinRR;
            MaxRR = kDefaultMaxRR;
        });

    const int ch = analysis::ComboChannel(param.ComboCH->ItemIndex());
    const analysis::TBeatSeries beats = analysis::FragmentBeatSeries(form.Fragment, ch);
    if (!analysis::EnoughBeats(beats)) return;

    TDlgRitm& dlg = *DlgRitm;
    ui::TImage* image = dlg.Image;
    form.InitPictures(image, MinRR, MaxRR, "RR, ms", "RR, ms");
    ui::TBitmap& picture = image->Picture().Bitmap();
    ui::TCanvas& canvas = picture.Canvas();
    const int32_t W = picture.Width();
    const int32_t H = picture.Height();
    const TMapping map{W, H, double(MinRR), double(MaxRR)};

    canvas.TextOut(50, H - 40, rt::IntToStr(MinRR));
    canvas.TextOut(W - 50, H - 40, rt::IntToStr(MaxRR));

    canvas.Pen.Color = form.AxisGraphColor;
    canvas.Line(50, H - 50, W - 50, 20);
    canvas.Pen.Color = form.PenGraphColor;

    const int32_t N = beats.PeakCount;
    const double* RR = beats.RR.data();
    // The squares keep the background brush InitPictures left.
    for (int32_t k = 0; k + 1 < N; ++k) {
        const int32_t px = map.X(RR[k]);
        const int32_t py = map.Y(RR[k + 1]);
        canvas.Rectangle(px - 2, py - 2, px + 2, py + 2);
    }

    const double lo = SMPFUNCS::MIN(N, RR);
    const double hi = SMPFUNCS::MAX(N, RR);
    const int32_t angle = CurveAngle(W, H);
    ELPS::PUTELLIPSE(picture, form.PenGraphColor, map.X(lo), map.X(hi), map.Y(lo), map.Y(hi), angle);

    dlg.Memo1->Lines().Clear();
    for (const std::string& line : Results(lo, hi, angle).Lines) dlg.Memo1->Lines().Add(line);

    dlg.ShowModal();
}

}  // namespace rhythmogram
