#include "signal/smpcharts.h"

#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "runtime/textconv.h"
#include "signal/smpfuncs.h"
#include "signal/splines.h"

namespace SMPFUNCS {

namespace {

constexpr double kTension = 1.0;
constexpr const char* kLabelFontName = "Times New Roman";
constexpr int32_t kLabelFontSize = 8;

// Smallest and largest of the first N values, an empty range widened; with
// no values at all the range is -1 .. 1 (nothing may be read then).
void DataRange(int32_t N, const double* V, double& lo, double& hi) {
    if (N > 0) {
        lo = MIN(N, V);
        hi = MAX(N, V);
    } else {
        lo = 0;
        hi = 0;
    }
    CHECKMINMAX(lo, hi);
}

// The fewest points each mode has a defined curve for. Below it the fitting
// routines leave the working arrays at zero, and a curve evaluated on those
// would show a line the data do not describe.
int32_t MinimumPoints(TSCDrawing mode) {
    switch (mode) {
        case ByLine: return 2;
        case BySplineStrain:
        case BySplineSmooth:
        case BySpline2P:
        case BySpline3P: return 3;
        default: return 1;
    }
}

bool IsEvaluated(TSCDrawing mode) {
    switch (mode) {
        case ByLine:
        case BySplineStrain:
        case BySplineSmooth:
        case BySpline2P:
        case BySpline3P:
        case ByLagrang: return true;
        default: return false;
    }
}

// Values of the tick labels: X from the lower limit at the left tick, Y from
// the upper limit at the top tick. An overflow of the real range throws.
double TickValueX(double lo, double hi, int32_t i) {
    TOverflowWatch watch;
    TOverflowWatch::Pin(lo, hi);
    double v = lo + (hi - lo) * i / 4;
    watch.Check(v);
    return v;
}

double TickValueY(double lo, double hi, int32_t i) {
    TOverflowWatch watch;
    TOverflowWatch::Pin(lo, hi);
    double v = lo + (hi - lo) * (1 - i / 4.0);
    watch.Check(v);
    return v;
}

// The complement is taken of the colour as drawn, so a system colour gives
// the complement of its RGB value rather than a wrapped-around number.
ui::TColor Complement(ui::TColor c) {
    if (c == ui::clNone) return ui::clNone;
    return 0xFFFFFFu - ui::ColorToRGB(c);
}

// The drawing step of SHOWLINES; anything it throws is absorbed by the caller.
void DrawSeries(ui::TCanvas& canvas, int32_t W, int32_t H, int32_t N, const double* X,
                const double* Y, double minX, double maxX, double minY, double maxY,
                TSCDrawing mode, ui::TColor color, double smooth, std::vector<double>& w0,
                std::vector<double>& w1, std::vector<double>& w2, std::vector<double>& w3) {
    if (mode == ByMultiLine) {
        for (int32_t k = 0; k < N; ++k) {
            const int32_t x = RoundPixel(PixelX(X[k], minX, maxX, W));
            const int32_t y = RoundPixel(LimitPixelY(PixelY(Y[k], minY, maxY, H), H));
            if (k == 0)
                canvas.MoveTo(x, y);
            else
                canvas.LineTo(x, y);
        }
        return;
    }
    if (mode == ByHistogram) {
        canvas.Brush.Color = color;
        canvas.Pen.Color = Complement(color);
        for (int32_t k = 0; k + 1 < N; ++k) {
            canvas.Rectangle(RoundPixel(PixelX(X[k], minX, maxX, W)), H - 50,
                             RoundPixel(PixelX(X[k + 1], minX, maxX, W)),
                             RoundPixel(PixelY(Y[k], minY, maxY, H)));
        }
        return;
    }
    if (!IsEvaluated(mode)) return;
    if (N < MinimumPoints(mode)) return;
    if (mode == ByLagrang && N > SPLINES::LAGR_MAX_POINTS) return;

    double a = 0, b = 0;
    switch (mode) {
        case ByLine: AB(N, X, Y, a, b); break;
        case BySplineStrain: SPLINES::SPLINESTRAIN(N, X, Y, kTension, w0.data()); break;
        case BySplineSmooth:
            SPLINES::SPLINESMOOTH(N, X, Y, smooth, w0.data(), w1.data(), w2.data(), w3.data());
            break;
        case BySpline2P: SPLINES::SPLINE2P(N, X, Y, w0.data()); break;
        case BySpline3P: SPLINES::SPLINE3P(N, X, Y, w0.data(), w1.data(), w2.data()); break;
        default: break;
    }

    const int32_t columns = W - 100;
    for (int32_t i = 1; i <= columns; ++i) {
        double t;
        {
            TOverflowWatch watch;
            t = minX + (maxX - minX) * i / columns;
            watch.Check(t);
        }
        double v = 0;
        switch (mode) {
            case ByLine: v = YAB(t, a, b); break;
            case BySplineStrain: v = SPLINES::SEVALSTRAIN(N, t, X, Y, kTension, w0.data()); break;
            case BySplineSmooth:
                v = SPLINES::SEVALSMOOTH(N, X, t, Y, w0.data(), w1.data(), w2.data(), w3.data());
                break;
            case BySpline2P: v = SPLINES::SEVAL2P(N, t, X, Y, w0.data()); break;
            case BySpline3P: v = SPLINES::SEVAL3P(N, t, X, Y, w0.data(), w1.data(), w2.data()); break;
            case ByLagrang: v = SPLINES::LAGR(N, t, X, Y); break;
            default: break;
        }
        const int32_t y = RoundPixel(LimitPixelY(PixelY(v, minY, maxY, H), H));
        if (i == 1)
            canvas.MoveTo(50 + i, y);
        else
            canvas.LineTo(50 + i, y);
    }
}

}  // namespace

int32_t TickX(int32_t W, int32_t i) { return 50 + (W - 100) * i / 4; }

int32_t TickY(int32_t H, int32_t i) { return 20 + (H - 70) * i / 4; }

int32_t RoundPixel(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = std::nearbyint(v);
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

double PixelX(double x, double MinX, double MaxX, int32_t W) {
    TOverflowWatch watch;
    TOverflowWatch::Pin(x, MinX, MaxX);
    double px = (x - MinX) / (MaxX - MinX) * (W - 100) + 50;
    watch.Check(px);
    return px;
}

double PixelY(double y, double MinY, double MaxY, int32_t H) {
    TOverflowWatch watch;
    TOverflowWatch::Pin(y, MinY, MaxY);
    double py = (H - 50) - (y - MinY) / (MaxY - MinY) * (H - 70);
    watch.Check(py);
    return py;
}

double LimitPixelY(double py, int32_t H) {
    if (py > H - 50) return H - 50;
    if (!(py >= 20)) return 20;
    return py;
}

std::string XLabelText(double x, TSCXDrawing Format) {
    if (Format == ByTime) return CONVERTTIME(x);
    return rt::FormatFixed(x, 2);
}

std::string YLabelText(double y, TSCYDrawing Format) {
    if (Format == ByFixed) return rt::FormatFixed(y, 3);
    return rt::FormatExponent(y, 2, 2);
}

void INITDESKTOP(ui::TBitmap& Picture, int32_t Width, int32_t Height, int32_t N, const double* X,
                 const double* Y, const std::string& XTitle, const std::string& YTitle,
                 TSCXDrawing XFormat, TSCYDrawing YFormat, ui::TColor BackgroundColor,
                 ui::TColor AxisColor) {
    Picture = ui::TBitmap(Width, Height);
    const int32_t W = Picture.Width();
    const int32_t H = Picture.Height();
    ui::TCanvas& c = Picture.Canvas();

    c.Pen.Color = BackgroundColor;
    c.Brush.Color = BackgroundColor;
    c.Brush.Style = ui::bsSolid;
    c.Rectangle(0, 0, W, H);

    c.Pen.Color = AxisColor;
    c.Pen.Style = ui::psSolid;
    c.Rectangle(50, 20, W - 49, H - 49);

    c.Font.Name = kLabelFontName;
    c.Font.Size = kLabelFontSize;
    c.Font.Color = AxisColor;

    c.TextOut(W - 50, H - 20, XTitle);
    c.TextOut(1, 1, YTitle);

    double minX, maxX, minY, maxY;
    DataRange(N, X, minX, maxX);
    DataRange(N, Y, minY, maxY);

    // Each label value is worked out just before its label is written, in
    // the order tick, label, tick, label: an overflow ends the frame there,
    // with the ticks and labels before it already drawn. Only the arithmetic
    // is watched, not the text drawing.
    for (int32_t i = 0; i <= 4; ++i) {
        const int32_t xi = TickX(W, i);
        const int32_t yi = TickY(H, i);
        c.Line(xi, H - 49, xi, H - 50);
        const double xv = TickValueX(minX, maxX, i);
        c.TextOut(xi, H - 40, XLabelText(xv, XFormat));
        c.Line(49, yi, 50, yi);
        const double yv = TickValueY(minY, maxY, i);
        c.TextOut(0, yi, YLabelText(yv, YFormat));
    }
}

void SHOWLINES(ui::TBitmap& Picture, int32_t N, const double* X, const double* Y, double MinX,
               double MaxX, bool FixedX, double MinY, double MaxY, bool FixedY, TSCDrawing Mode,
               ui::TColor Color, double Smooth) {
    const size_t n = N > 0 ? size_t(N) : 0;
    std::vector<double> w0(n, 0.0), w1(n, 0.0), w2(n, 0.0), w3(n, 0.0);

    if (!FixedX) DataRange(N, X, MinX, MaxX);
    if (!FixedY) DataRange(N, Y, MinY, MaxY);

    ui::TCanvas& c = Picture.Canvas();
    c.Pen.Color = Color;
    c.Pen.Style = ui::psSolid;

    try {
        DrawSeries(c, Picture.Width(), Picture.Height(), N, X, Y, MinX, MaxX, MinY, MaxY, Mode,
                   Color, Smooth, w0, w1, w2, w3);
    } catch (const std::exception&) {
        // The curve ends where the error arose; what is drawn stays.
    }
}

}  // namespace SMPFUNCS
