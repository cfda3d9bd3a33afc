/*
 * Turns sample values and indexes into pixel positions and draws channel traces on chart images.
 * SaturatedPixel and RoundPixel turn reals into bounded integers, and ValueToY, LiveSampleX and
 * PageSampleX apply the chart geometry with them. SetDinamicGraphic adds one live segment with an
 * optional read-out, while SetMainGraphic draws a whole page with its time labels. ShowAll lays
 * all four charts before it draws on any of them.
 */
#include "workstation/traces.h"

#include <cmath>

#include "runtime/textconv.h"
#include "signal/smpfuncs.h"
#include "workstation/chartframe.h"

namespace chart {

namespace {

// Bound for clamped pixels, well inside int32_t, so a label a few pixels beside one still fits.
constexpr double kPixelLimit = 1073741824.0;  // 2^30

int32_t SaturatedPixel(double y) {
    // nearbyint follows the current rounding mode. In the default mode halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(y)) return 0;
    if (y <= -kPixelLimit) return -static_cast<int32_t>(kPixelLimit);
    if (y >= kPixelLimit) return static_cast<int32_t>(kPixelLimit);
    return static_cast<int32_t>(std::nearbyint(y));
}

// Whole seconds of a sample time, as the time labels show them.
std::string TimeLabel(double seconds) {
    // The time is rounded to whole seconds first: 89.5 gives 90, and 90.5 also gives 90.
    return SMPFUNCS::CONVERTTIME(static_cast<double>(RoundPixel(seconds)));
}

}  // namespace

int32_t RoundPixel(double v) {
    // Infinities give 0 here, whereas SaturatedPixel alone would clamp them to ±2^30.
    if (!std::isfinite(v)) return 0;
    return SaturatedPixel(v);
}

int32_t ValueToY(double v, double lo, double hi, int32_t H) {
    int32_t y;
    if (lo == hi) {
        // (v - lo) / 0 is no number; converted to a whole number it is 0.
        y = 0;
    } else {
        // An infinite y here comes from an overflow or an infinite value, not
        // from the limits: it keeps its side.
        y = SaturatedPixel(static_cast<double>(H - 51) - (v - lo) / (hi - lo) * static_cast<double>(H - 71));
    }
    // Example: H 300, limits 0..10, v 5 gives 249 - 0.5 * 229 = 134.5, which rounds to 134 and
    // lies within 21..249.
    if (y > H - 51) return H - 51;
    if (y < 21) return 21;
    return y;
}

int32_t LiveSampleX(int32_t k, int32_t NPoints, int32_t W) {
    // The 64-bit product cannot overflow. Example: k 5, NPoints 100, W 502 gives 5 * 400 / 100 =
    // 20, so x is 70.
    const int64_t product = int64_t(k) * (int64_t(W) - 102);
    return 50 + RoundPixel(static_cast<double>(product) / static_cast<double>(NPoints));
}

int32_t PageSampleX(int32_t k, int32_t PointCount, int32_t W) {
    // Page sample 1 lies at x 50, and sample n just left of W - 52.
    const int64_t product = (int64_t(k) - 1) * (int64_t(W) - 102);
    return 50 + RoundPixel(static_cast<double>(product) / static_cast<double>(PointCount));
}

void InitPictures(const TForm1State& s, const TChartImage& image, double lower, double upper,
                  const std::string& xTitle, const std::string& yTitle) {
    LayChartFrame(*image.Picture, image.Width, image.Height, lower, upper, xTitle, yTitle,
                  TChartStyle::From(s.BrushGraphColor, s.AxisGraphColor, s.GraphFont, s.GridFlag));
}

void SetDinamicGraphic(const TForm1State& s, const TChartImage& image, const double* values, double lower,
                       double upper, const std::string& xTitle, const std::string& yTitle) {
    const int32_t n = s.Fragment.PointCount;
    if (n == 1) InitPictures(s, image, lower, upper, xTitle, yTitle);
    // This guard keeps values[n - 2] and values[n - 1] in range.
    if (n < 2 || n > TData::Capacity) return;

    ui::TCanvas& c = image.Canvas();
    c.Pen.Color = s.PenGraphColor;
    if (n <= s.NPoints) {
        const int32_t H = image.Height;
        const int32_t W = image.Width;
        c.Line(LiveSampleX(n - 1, s.NPoints, W), ValueToY(values[n - 2], lower, upper, H),
               LiveSampleX(n, s.NPoints, W), ValueToY(values[n - 1], lower, upper, H));
    }
    // The read-out is drawn even when the segment above was skipped.
    if (s.ShowSignalFlag) c.TextOut(250, 120, "Signal: " + rt::FormatFixed(values[n - 1], 3));
}

void SetDinamicGraphics(const TForm1State& s, const TChartImage& ch1, const TChartImage& ch2,
                        const TChartImage& ch3, const TChartImage& ch4) {
    const TChartImage* images[4] = {&ch1, &ch2, &ch3, &ch4};
    // Min, Max, AxX and AxY are read at index ch, from 1 to 4.
    for (int ch = 1; ch <= 4; ++ch)
        SetDinamicGraphic(s, *images[ch - 1], s.Fragment.Channel(ch), s.Min[ch], s.Max[ch], s.AxX[ch], s.AxY[ch]);
}

void SetMainGraphic(const TForm1State& s, const TChartImage& image, const double* values, double lower,
                    double upper) {
    const int32_t n = s.Fragment.PointCount;
    if (n < 2 || n > TData::Capacity) return;

    const int32_t W = image.Width;
    const int32_t H = image.Height;
    ui::TCanvas& c = image.Canvas();
    c.Pen.Color = s.PenGraphColor;
    c.TextOut(50, H - 40, TimeLabel(s.Fragment.SampleTime[0]));
    c.TextOut(W - 50, H - 40, TimeLabel(s.Fragment.SampleTime[n - 1]));

    // The polyline starts at sample 1, and each later sample k reads values[k - 1].
    c.MoveTo(PageSampleX(1, n, W), ValueToY(values[0], lower, upper, H));
    for (int32_t k = 2; k <= n; ++k) c.LineTo(PageSampleX(k, n, W), ValueToY(values[k - 1], lower, upper, H));
}

void ShowAll(const TForm1State& s, const TChartImage& ch1, const TChartImage& ch2, const TChartImage& ch3,
             const TChartImage& ch4) {
    const TChartImage* images[4] = {&ch1, &ch2, &ch3, &ch4};
    // All four charts are laid first, then each page is drawn on its own laid chart.
    for (int ch = 1; ch <= 4; ++ch) InitPictures(s, *images[ch - 1], s.Min[ch], s.Max[ch], s.AxX[ch], s.AxY[ch]);
    for (int ch = 1; ch <= 4; ++ch) SetMainGraphic(s, *images[ch - 1], s.Fragment.Channel(ch), s.Min[ch], s.Max[ch]);
}

}  // namespace chart
