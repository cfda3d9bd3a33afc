/*
 * Helpers that every analysis command uses: the check for an open recording, the channel a combo
 * picks, the guarded parameter conversion with its fallback, and the beat series a tool checks
 * with EnoughBeats before it draws.
 */
#include "analysis/frame.h"

#include <algorithm>

#include "signal/physfuncs.h"
#include "ui/clipbrd.h"
#include "ui/dialogs.h"
#include "ui/interaction.h"
#include "workstation/unit1.h"

namespace analysis {

bool RecordingOpen() { return Form1 && Form1->DataStream; }

// Item indices 0..3 give channels 1..4; -1 (no item chosen) or any larger index gives 0, which has
// no peaks.
int ComboChannel(int itemIndex) { return itemIndex >= 0 && itemIndex <= 3 ? itemIndex + 1 : 0; }

bool ConvertParameters(const std::function<void()>& convert, const std::function<void()>& defaults) {
    bool ok = true;
    try {
        convert();
    } catch (const ui::ESeamFailure&) {
        // A failure of the person's seam is no bad number.
        throw;
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) return true;
    defaults();
    ui::ShowMessage(kInvalidParameter);
    return false;
}

TBeatSeries BeatSeries(int32_t N, const double* T, const double* Y) {
    TBeatSeries s;
    // The vectors always hold at least one element, so data() points at storage even when N is 0
    // or below.
    const std::size_t size = static_cast<std::size_t>(std::max<int32_t>(N, 1));
    s.PeakValue.assign(size, 0.0);
    s.PeakTime.assign(size, 0.0);
    s.RR.assign(size, 0.0);
    if (N < 5) return s;
    // PICSR leaves the count alone where it finds no window at all.
    int32_t count = 0;
    PHYSFUNCS::PICSR(N, T, Y, s.PeakValue.data(), s.PeakTime.data(), count);
    s.PeakCount = std::clamp<int32_t>(count, 0, N);
    // CALCRR gets the peak times both as its input and as its sample points, which gives exactly
    // one interval per peak.
    if (s.PeakCount >= 2)
        PHYSFUNCS::CALCRR(s.PeakCount, s.PeakTime.data(), s.RR.data(), s.PeakCount, s.PeakTime.data());
    return s;
}

TBeatSeries FragmentBeatSeries(const TData& fragment, int ch) {
    const double* values = fragment.Channel(ch);
    const int32_t n = std::clamp<int32_t>(fragment.PointCount, 0, TData::Capacity);
    // Without channel data nothing is read: an N of 0 returns the empty series at once.
    if (!values) return BeatSeries(0, fragment.SampleTime, fragment.SampleTime);
    return BeatSeries(n, fragment.SampleTime, values);
}

bool EnoughBeats(const TBeatSeries& beats) {
    if (beats.Usable()) return true;
    ui::ShowMessage(kTooFewBeats);
    return false;
}

void CopyPicture(const ui::TImage& image) { ui::Clipboard.Assign(image.Picture()); }

}  // namespace analysis
