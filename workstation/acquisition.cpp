/*
 * Carries out the per-tick steps that acquisition.h declares: the clamped interval and sweep
 * length, the pre-filter with derivative substitution, the calibrated append to the sweep, the
 * record and the pacing test. FilterReading keeps its state only in the caller's raw and filtered
 * histories, so the same two arrays must be passed on every tick of a recording. The four values
 * it returns feed both AppendSample and MakeRecord, so the sweep and the record of a tick hold the
 * same uncalibrated readings.
 */
#include "workstation/acquisition.h"

#include <algorithm>

#include "signal/nulfilterfuncs.h"

namespace acq {

// A TimerWorkInterval of 0 or below becomes 1, and one above the limit becomes DIFF_MAX_INTERVAL.
int32_t EffectiveInterval(int32_t timerWorkInterval) {
    return std::clamp(timerWorkInterval, int32_t{1}, NULFILTERFUNCS::DIFF_MAX_INTERVAL);
}

int32_t SweepLength(int32_t nPoints) { return std::clamp(nPoints, int32_t{1}, TData::Capacity); }

std::array<int32_t, 4> FilterReading(const std::array<int32_t, 4>& values, THistories& raw,
                                     THistories& filtered, const TTickSettings& settings) {
    for (std::size_t c = 0; c < 4; ++c) {
        raw[c][4] = values[c];
        switch (settings.NulFilter[c]) {
            case ByNone: filtered[c][4] = raw[c][4]; break;
            case ByMean: filtered[c][4] = NULFILTERFUNCS::FILTERMEAN(raw[c]); break;
            case ByGauss: filtered[c][4] = NULFILTERFUNCS::FILTERGAUSS(raw[c]); break;
            // The arguments are read before the assignment, so during the call filtered[c][4]
            // still holds the previous tick's value.
            case ByIIR: filtered[c][4] = NULFILTERFUNCS::FILTERIIR(raw[c], filtered[c]); break;
            default: break;  // index 4 still holds the previous filtered value
        }
    }

    // The derivatives read the five latest filtered values, so they are taken
    // before the histories move down.
    const int32_t interval = EffectiveInterval(settings.TimerWorkInterval);
    std::array<int32_t, 4> out{filtered[0][4], filtered[1][4], filtered[2][4], filtered[3][4]};
    // When a flag is set, channel 3's (or 4's) own filtered value is dropped from the output,
    // though its histories are still kept up to date.
    if (settings.Diff1Flag) out[2] = NULFILTERFUNCS::DIFF1DIGIT5(interval, filtered[0]);
    if (settings.Diff2Flag) out[3] = NULFILTERFUNCS::DIFF1DIGIT5(interval, filtered[1]);

    for (std::size_t c = 0; c < 4; ++c) {
        // This shifts left in place, and the overlap is harmless because the destination starts
        // before the source: [a,b,c,d,e] becomes [b,c,d,e,e].
        std::copy(raw[c].begin() + 1, raw[c].end(), raw[c].begin());
        std::copy(filtered[c].begin() + 1, filtered[c].end(), filtered[c].begin());
    }
    return out;
}

bool AppendSample(TData& data, int64_t tickMs, const std::array<int32_t, 4>& out, const std::array<double, 5>& a,
                  const std::array<double, 5>& b) {
    // A negative count from corrupted state is refused as well, so i is always a valid index.
    if (data.PointCount < 0 || data.PointCount >= TData::Capacity) return false;
    const int32_t i = data.PointCount;  // element of sample PointCount + 1
    data.SampleTime[i] = static_cast<double>(tickMs) / 1000.0;
    // k runs 1..4 because a and b use index 1..4, while out uses 0..3.
    for (int k = 1; k <= 4; ++k) data.Channel(k)[i] = rec::Calibrate(out[std::size_t(k - 1)], a[std::size_t(k)], b[std::size_t(k)]);
    data.PointCount = i + 1;
    return true;
}

SampleRecord MakeRecord(int64_t tickMs, const std::array<int32_t, 4>& out) {
    SampleRecord r;
    // The value wraps through uint64_t and keeps the low 32 bits: a tickMs of 2^32 + 5 gives 5.
    r.TimeMs = static_cast<uint32_t>(static_cast<uint64_t>(tickMs));
    for (std::size_t c = 0; c < 4; ++c) r.Value[c] = out[c];
    return r;
}

TPace Pace(int64_t nowUs, int64_t lastMs, int32_t interval) {
    // For example, lastMs 100 and interval 10 give a due time of 110000 µs, so a nowUs of 109999
    // does not tick and 110000 does.
    const int64_t due = (lastMs + interval) * 1000;
    return {nowUs >= due, due};
}

}  // namespace acq
