// What the analysis commands of the main window share: whether there is a
// recording to work on, the guarded conversion of a parameter dialog's
// numbers with its fallback to the defaults, the beat series of one channel,
// the answer when there is nothing to analyse, and the copy of a result
// picture to the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/extctrls.h"
#include "workstation/recording.h"

namespace analysis {

// The text of the message box that answers a bad number in a parameter
// dialog.
inline constexpr const char* kInvalidParameter = "Invalid parameter!";

// The answers of a tool that has nothing to analyse, shown instead of a
// result window: a channel with fewer than two beats in the fragment (a
// temperature channel, a fragment of fewer than five samples), or a
// fragment without samples.
inline constexpr const char* kTooFewBeats = "Too few beats in the fragment for this analysis!";
inline constexpr const char* kNoSamples = "No samples in the fragment for this analysis!";

// Whether a recording file is open in the main window. A tool command that
// needs one ends at once, showing nothing, when there is none.
bool RecordingOpen();

// The channel (1..4) a channel combo chose: its item index plus one, or 0
// when typed text leaves no item chosen.
int ComboChannel(int itemIndex);

// Runs `convert`, which converts a dialog's numbers in the order of its
// fields. When it raises any error, `defaults` sets every number of the tool
// to its default (so a number converted before the failing one is not kept)
// and the message box "Invalid parameter!" is shown once. Returns whether
// the numbers were converted as typed.
bool ConvertParameters(const std::function<void()>& convert, const std::function<void()>& defaults);

// The peaks of one channel with one RR interval per peak: RR[k] is
// PeakTime[k + 1] - PeakTime[k], and the last interval repeats the one
// before it. Times and intervals are in seconds. The vectors are sized to
// the sample count (at least 1); only the first PeakCount entries count.
struct TBeatSeries {
    int32_t PeakCount = 0;
    std::vector<double> PeakValue;
    std::vector<double> PeakTime;
    std::vector<double> RR;

    // Every tool that uses the series needs two peaks at least.
    bool Usable() const { return PeakCount >= 2; }
};

// The beat series of N samples with times T and values Y (element 0 is the
// first sample): PICSR's peaks, then CALCRR sampled at the peak times
// themselves. Fewer than five samples, or fewer than two peaks, give a
// series that is not Usable; nothing is read beyond the N samples.
TBeatSeries BeatSeries(int32_t N, const double* T, const double* Y);

// The beat series of channel ch (1..4) of a fragment, over its PointCount
// samples (bounded by the fragment's capacity). Any other channel, as a
// combo without a chosen item gives, has no peaks.
TBeatSeries FragmentBeatSeries(const TData& fragment, int ch);

// Whether the series is Usable; when it is not, the message box
// kTooFewBeats is shown, and the tool ends without its result window.
bool EnoughBeats(const TBeatSeries& beats);

// The "Копировать" item of a result picture: puts exactly the bitmap the
// image shows on the clipboard, as an image. The picture is unchanged.
void CopyPicture(const ui::TImage& image);

}  // namespace analysis
