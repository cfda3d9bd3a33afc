// The combined plot ("Сведение"): up to four channels of the samples held in
// memory on one picture, each curve scaled to its own range, the main
// channel's rounded extremes on the left scale and the auxiliary channel's on
// the right, with a marker the operator drags over the picture and a readout
// of the time and the four values at the marker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/colors.h"
#include "workstation/recording.h"

class TForm1;

namespace combined {

// The colour of channel ch (1..4): the trace colour, the axis colour, then
// the absolute values of 16777215 - trace and 16777215 - axis colour.
ui::TColor ChannelColor(int ch, ui::TColor pen, ui::TColor axis);

// The marker's start on a picture W wide: (W - 100) div 2 + 50.
int32_t MarkerStart(int32_t W);

// The sample (1..pointCount) the readout shows for a marker at column x:
// round((x - 50) / (W - 100) * pointCount), halves to even. The left edge
// rounds to 0, which names no sample: the first sample is shown there, and
// the last one for any column beyond the right edge. 0 when there are no
// samples (pointCount is bounded by the fragment's capacity).
int32_t ReadoutSample(int32_t x, int32_t W, int32_t pointCount);

// The five readout lines of sample k (1-based) of f: the time as minutes and
// seconds and in seconds, then the four channels, every number with two
// decimals. k = 0 (no samples) gives the five captions with "-".
std::vector<std::string> ReadoutLines(const TData& f, int32_t k);

// A value rounded to the nearest integer, halves to even, as decimal text.
std::string RoundedText(double v);

// The command, SvedClick of the main window:
// - does nothing without an open recording;
// - resets the axis combos to "Канал 1" and "Канал 2", shows DlgSvedParam and
//   ends unless it answers OK;
// - a combo whose typed text names no channel shows "Invalid parameter!" once
//   and the reset choice (main 1, auxiliary 2) is used;
// - a fragment without samples shows "No samples in the fragment for this
//   analysis!" and nothing more;
// - lays DlgSved's picture, draws the ticked channels, puts the marker at its
//   start, writes the readout and shows DlgSved.
// The main window is not changed.
void SvedCommand(TForm1& form);

}  // namespace combined
