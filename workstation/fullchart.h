// The full-recording chart of the main window (chart 5, Image3): one channel,
// FullCH, over the whole recording, with its event marks and the marker the
// operator drags to choose where "go to marker" jumps.
//
// While a recording runs, the chart is a strip: one dot per sweep at the
// right end, the plot scrolled one pixel to the left (ShowFullDinamicGraphic).
// When a recording stops or is opened it is redrawn from the recording file
// (ShowFullGraphic): at most SIZEGRAPH records, every step-th one, so the cost
// and the memory do not depend on the length of the recording.
//
// The marker is a black dotted line drawn in the not-xor pen mode, so drawing
// it twice at the same x restores the picture. Only the redraw from the file
// sets that pen up; the mouse handlers draw with whatever pen the chart's
// canvas holds.
#pragma once

#include <cstdint>

#include "ui/types.h"
#include "workstation/form1state.h"
#include "workstation/traces.h"

namespace chart {

// The largest number of records drawn on the chart.
inline constexpr int32_t SIZEGRAPH = 10000;

// Which of N consecutive records a plot of at most `most` points draws:
// Count records, numbers 0, Step, 2 * Step, ..., with Step = ceiling of
// N / most and Count = ceiling of N / Step. The records drawn span all N:
// the last one lies less than Step records before the end, so the time axis
// and the marks laid over the whole stretch agree with the trace.
struct TFullChartPlan {
    int32_t Count = 0;
    int64_t Step = 1;
};
TFullChartPlan ThinRecords(int64_t N, int32_t most);

// The records of an N-record file the chart draws: ThinRecords(N, SIZEGRAPH).
TFullChartPlan PlanFullChart(int64_t N);

// x of drawn point i (0..Count-1): 50 + (W - 102) * i div Count.
int32_t FullChartX(int32_t i, int32_t Count, int32_t W);

// x of an event mark at `seconds` on a trace whose first point, at x = 50,
// is a record of firstMs and whose last point, at xLast, a record of lastMs:
// 50 + round((1000 seconds - firstMs) / (lastMs - firstMs) * (xLast - 50)).
// A mark thus stands where the trace shows its time, whatever the whole
// seconds the axis labels read. A trace without a span (one record, or times
// that do not rise) puts every mark on x = 50.
int32_t EventMarkX(double seconds, int64_t firstMs, int64_t lastMs, int32_t xLast);

// The middle of the plot, where every redraw from the file puts the marker:
// (W - 100) div 2 + 50.
inline int32_t MarkerHome(int32_t W) { return (W - 100) / 2 + 50; }

// One step of the live strip, once per completed sweep: the newest sample's
// time (whole seconds) at (W - 50, H - 40) in the font and background the
// chart was laid with; a dot in PenGraphColor at (W - 52, y) for the middle
// sample of the sweep (sample PointCount div 2, at least 1) of channel
// FullCH; then the plot rectangle from (52, 21), (W - 102) x (H - 71) pixels,
// copied one pixel to the left. An empty sweep draws nothing.
void ShowFullDinamicGraphic(const TForm1State& s, const TChartImage& image3);

// Redraws the chart from s.DataStream: lays it with Min[5], Max[5], AxX[5],
// AxY[5]; draws the trace of channel FullCH calibrated with the pair set now
// and rounded to whole units; the start and end times (whole seconds of the
// first and of the last record drawn); the event marks of s.EventTable while
// LabelsFlag is set (brush left clear); then sets the marker pen, puts the
// marker in the middle, releases it and draws it. A file without records
// (or no open file) keeps the empty frame and gets only the marker.
//
// The file is read in bounded blocks, never whole. The stream's position is
// the same afterwards as before. A record that cannot be read (the file
// shrank meanwhile) raises rec::EFileError; other errors pass through too.
void ShowFullGraphic(TForm1State& s, const TChartImage& image3);

// Draws the marker line from (x, 1) to (x, H) with the pen as the canvas holds it.
void CaseADDrawing(const TChartImage& image3, int32_t x);

// The mouse handlers of Image3. A press of any button within 5 pixels of
// MarkerX grabs the marker; while it is held, a move to an x within
// 50..W - 50 erases it at MarkerX and draws it at x, and moves outside that
// range are ignored; any release lets it go.
void Image3MouseDown(TForm1State& s, ui::TMouseButton button, int32_t x);
void Image3MouseMove(TForm1State& s, const TChartImage& image3, int32_t x);
void Image3MouseUp(TForm1State& s, ui::TMouseButton button);

}  // namespace chart
