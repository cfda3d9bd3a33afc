/*
 * Implements the smooth-replay rules: the step period, the end-of-recording test and the test for
 * starting a new sweep.
 */
#include "workstation/replay.h"

#include <algorithm>

#include "workstation/acquisition.h"
#include "workstation/recording.h"

namespace replay {

// int32_t{1} gives both arguments one type, which std::max needs to deduce its template parameter.
int32_t StepInterval(int32_t timerWorkInterval) { return std::max(timerWorkInterval, int32_t{1}); }

bool EndsAfterStep(int64_t position, int64_t size) {
    return position >= size - (rec::RecordSize + rec::TrailerSize);
}

bool StartsNewSweep(int32_t pointCount, int32_t nPoints) {
    return pointCount < 0 || pointCount >= acq::SweepLength(nPoints);
}

}  // namespace replay
