// Chart primitives: the axis frame scaled to a series (INITDESKTOP) and one
// series drawn into a frame in one of eight curve modes (SHOWLINES).
//
// Geometry shared by every chart of the workstation, for a picture of W x H
// pixels: the plot area runs from x = 50 to W - 50 and from y = 20 to H - 50,
// the value axis upwards; the frame is the rectangle (50, 20)-(W - 49, H - 49)
// (right and bottom excluded, so its outline lies on x = 50, x = W - 50,
// y = 20 and y = H - 50); the five ticks of each axis lie at
// x_i = 50 + (W - 100) * i div 4 and y_i = 20 + (H - 70) * i div 4.
//
// The routines keep no state: each draws on the canvas of the picture it is
// handed. Series are a count N with zero-based arrays of at least N doubles;
// nothing beyond element N - 1 is read, and with N <= 0 nothing at all.
#pragma once

#include <cstdint>
#include <string>

#include "ui/canvas.h"

namespace SMPFUNCS {

// Curve modes of SHOWLINES.
enum TSCDrawing : int32_t {
    ByLine = 0,          // least-squares line, evaluated per pixel column
    ByMultiLine = 1,     // polyline through the points in array order
    BySplineStrain = 2,  // spline under tension 1.0, per pixel column
    BySplineSmooth = 3,  // smoothing spline with the caller's weight, per pixel column
    ByHistogram = 4,     // N - 1 filled bars
    BySpline2P = 5,      // parabolic spline, per pixel column
    BySpline3P = 6,      // interpolating cubic spline, per pixel column
    ByLagrang = 7,       // Lagrange polynomial through the points, per pixel column
};

// X tick labels of INITDESKTOP.
enum TSCXDrawing : int32_t {
    ByNormal = 0,  // fixed point, two decimals: "2.50"
    ByTime = 1,    // seconds as minutes and seconds (CONVERTTIME): "00:02"
};

// Y tick labels of INITDESKTOP.
enum TSCYDrawing : int32_t {
    ByExponent = 0,  // three significant digits: "1.23E+03", "-4.56E-02"
    ByFixed = 1,     // fixed point, three decimals: "1234.500"
};

// ---- Geometry -----------------------------------------------------------

// Tick i (0..4) of the X axis on a picture W wide, and of the Y axis on a
// picture H high (y_0 = 20 is the top tick).
int32_t TickX(int32_t W, int32_t i);
int32_t TickY(int32_t H, int32_t i);

// A real pixel coordinate as a whole pixel: the nearest integer, a half to
// the even neighbour. An infinity or NaN gives 0, as every whole number
// converted from one does in this system; finite values beyond the 32-bit
// range stop at its ends (the canvas clips them).
int32_t RoundPixel(double v);

// Value to pixel: px = (x - MinX) / (MaxX - MinX) * (W - 100) + 50 and
// py = (H - 50) - (y - MinY) / (MaxY - MinY) * (H - 70). Equal limits divide
// by zero quietly (an infinity or NaN); an overflow of the real range throws
// std::overflow_error.
double PixelX(double x, double MinX, double MaxX, int32_t W);
double PixelY(double y, double MinY, double MaxY, int32_t H);

// py limited to the plot area's rows 20 .. H - 50. A NaN (a value equal to
// equal limits) goes to the top row, 20.
double LimitPixelY(double py, int32_t H);

// ---- Labels --------------------------------------------------------------

std::string XLabelText(double x, TSCXDrawing Format);
std::string YLabelText(double y, TSCYDrawing Format);

// ---- Primitives ----------------------------------------------------------

// Replaces Picture by a fresh bitmap of Width x Height (its canvas back at the
// class library's defaults) and lays the axis frame for the first N points of
// X and Y: background, frame, titles (X title at (W - 50, H - 20), Y title at
// (1, 1)), and at every tick i = 0..4 the X tick with its label at
// (x_i, H - 40) and the Y tick with its label at (0, y_i), the labels running
// from the smallest to the largest of X and from the largest (top) to the
// smallest of Y. An empty range is widened by one on each side; N <= 0 gives
// the range -1 .. 1 on both axes. Font "Times New Roman" 8 in the axis
// colour. Afterwards the canvas holds a solid pen in the axis colour and a
// solid brush in the background colour, so later text is opaque. Errors pass
// to the caller: an overflow while working out a label value ends the frame
// at that label, the ticks and labels before it drawn.
void INITDESKTOP(ui::TBitmap& Picture, int32_t Width, int32_t Height, int32_t N, const double* X,
                 const double* Y, const std::string& XTitle, const std::string& YTitle,
                 TSCXDrawing XFormat, TSCYDrawing YFormat, ui::TColor BackgroundColor,
                 ui::TColor AxisColor);

// Draws the first N points of X and Y on Picture, a frame laid by INITDESKTOP
// or by the main window's chart frame, in mode Mode and colour Color. Limits
// whose Fixed flag is false are worked out from the data (smallest and
// largest value, widened by one on each side when equal) and the ones passed
// are ignored; the limits used are not returned. Smooth is the weight of
// BySplineSmooth and is not used otherwise.
//
// The evaluated modes (all but ByMultiLine and ByHistogram) compute W - 100
// values, one per column x = 51 .. W - 50. Curve points are limited to rows
// 20 .. H - 50; bar tops are not. The drawing is guarded: an error inside it
// (an overflow in a fitting routine) ends the curve silently and keeps what
// was drawn. Nothing is drawn where the fit is undefined: ByLine below 2
// points, the spline modes below 3, ByLagrang above 100, any mode with
// N <= 0. Afterwards the pen is solid in Color; after ByHistogram the brush
// holds Color and the pen its complement, 16777215 - Color (of the colour
// as drawn, so a system colour gives the complement of its RGB value).
void SHOWLINES(ui::TBitmap& Picture, int32_t N, const double* X, const double* Y, double MinX,
               double MaxX, bool FixedX, double MinY, double MaxY, bool FixedY, TSCDrawing Mode,
               ui::TColor Color, double Smooth);

}  // namespace SMPFUNCS
