// The four channel charts of the main window: the live trace drawn one
// segment per sample while recording or replaying (SetDinamicGraphic), and
// the whole page or interval drawn at once with its start and end times
// (SetMainGraphic, ShowAll).
//
// The routines take the window's state and its chart images explicitly, so
// the window's own methods only hand them over. Channel i goes to its own
// image: channel 1 to Image1, 2 to Image2, 3 to Image4, 4 to Image5.
//
// Geometry of a W x H chart (plot area x 50..W - 50, y 20..H - 50):
//   value v, limits lo..hi:  y = (H - 51) - (v - lo) / (hi - lo) * (H - 71),
//                            rounded, then kept within 21..H - 51
//   live sample k of a sweep: x = 50 + k * (W - 102) / NPoints, rounded
//   page sample k (1-based):  x = 50 + (k - 1) * (W - 102) / PointCount, rounded
// Rounding is to the nearest integer with halves to the even neighbour.
#pragma once

#include <cstdint>
#include <string>

#include "ui/canvas.h"
#include "ui/extctrls.h"
#include "workstation/form1state.h"

namespace chart {

// A chart image of a window: the picture it shows and the control's size,
// which is the size every laying of the chart gives the fresh bitmap.
struct TChartImage {
    ui::TBitmap* Picture;
    int32_t Width;
    int32_t Height;

    TChartImage(ui::TBitmap& picture, int32_t width, int32_t height)
        : Picture(&picture), Width(width), Height(height) {}
    // A picture that already has the image's size.
    TChartImage(ui::TBitmap& picture) : TChartImage(picture, picture.Width(), picture.Height()) {}
    TChartImage(ui::TImage& image) : TChartImage(image.Picture().Bitmap(), image.Width(), image.Height()) {}

    ui::TCanvas& Canvas() const { return Picture->Canvas(); }
};

// Real to pixel: nearest integer, halves to even. NaN and infinities give 0,
// as every whole number converted from them does; finite values beyond
// +-2^30 stop there, so that a label placed a few pixels beside still fits
// in 32 bits.
int32_t RoundPixel(double v);

// The value-to-y rule above. Equal limits give no number, and every point
// lies on y = 21. A value so far out that the formula overflows lies on the
// edge of its side (21 above the range, H - 51 below it).
int32_t ValueToY(double v, double lo, double hi, int32_t H);

// x of live sample k (1..NPoints) of a sweep.
int32_t LiveSampleX(int32_t k, int32_t NPoints, int32_t W);

// x of page sample k (1..PointCount).
int32_t PageSampleX(int32_t k, int32_t PointCount, int32_t W);

// The main window's InitPictures: lays an empty chart on the image with the
// window's colours, chart font and grid switch (chart::LayChartFrame).
void InitPictures(const TForm1State& s, const TChartImage& image, double lower, double upper,
                  const std::string& xTitle, const std::string& yTitle);

// Draws the newest segment of one live trace. Values is one channel's sample
// array of s.Fragment (element i - 1 holds sample i; the newest is sample
// PointCount).
// - PointCount 1 lays the chart anew with the limits and titles given,
//   which erases the previous sweep; the first sample draws nothing more.
// - From the second sample on: the line from sample PointCount - 1 to sample
//   PointCount in PenGraphColor; then, while ShowSignalFlag is set,
//   "Signal: " and the newest value with three decimals at (250, 120), in
//   the font and opaque background the chart was laid with.
// - A sample beyond the sweep (PointCount > NPoints, after NPoints was
//   lowered during a sweep) would lie right of the plot area: its segment is
//   not drawn, the read-out still is.
// Reads only samples 1..PointCount; a PointCount beyond the Fragment's
// capacity draws nothing. Nothing is caught.
void SetDinamicGraphic(const TForm1State& s, const TChartImage& image, const double* values, double lower,
                       double upper, const std::string& xTitle, const std::string& yTitle);

// The newest segment of all four live traces, in the order channel 1 to 4,
// each with its own sample array, limits Min[i]..Max[i] and titles.
void SetDinamicGraphics(const TForm1State& s, const TChartImage& ch1, const TChartImage& ch2,
                        const TChartImage& ch3, const TChartImage& ch4);

// Draws the whole Fragment of one channel on a laid chart: with fewer than 2
// samples nothing; otherwise in PenGraphColor the times of the first and the
// last sample (rounded to whole seconds, as minutes and seconds) at
// (50, H - 40) and (W - 50, H - 40), and the polyline through all samples.
void SetMainGraphic(const TForm1State& s, const TChartImage& image, const double* values, double lower,
                    double upper);

// Lays the four channel charts (in the order Image1, Image2, Image4, Image5)
// and draws each channel's page on its own. ch1..ch4 are the images of
// channels 1 to 4. The full-recording chart is not touched.
void ShowAll(const TForm1State& s, const TChartImage& ch1, const TChartImage& ch2, const TChartImage& ch3,
             const TChartImage& ch4);

}  // namespace chart
