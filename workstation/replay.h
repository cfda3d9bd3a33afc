// Smooth replay without a window: when the loop steps, when it stops at the
// end of the recording and where a step continues the sweep. The main
// window's StartGoSmoothly and GoSmoothlyTimer apply these to its own state.
#pragma once

#include <cstdint>

namespace replay {

// The step period in ms: TimerWorkInterval, at least 1 (a hand-edited
// settings file can hold 0 or a negative number).
int32_t StepInterval(int32_t timerWorkInterval);

// Whether the replay ends after a step that left the stream at `position` in
// a file of `size` bytes: at or beyond size - 28, the start of the last record
// when the file ends in its stop time. So a replay that runs into the end
// stops before the last record; one started just before the last record
// still draws it.
bool EndsAfterStep(int64_t position, int64_t size);

// Whether the next step starts a new sweep before it appends its sample: when
// the sweep in memory is already full (a page move between steps can leave
// PointCount at NPoints, or at a page longer than NPoints was lowered to) or
// holds a count no sweep can have. The sweep is NPoints limited to 1..10000,
// so a step never appends past the samples' capacity.
bool StartsNewSweep(int32_t pointCount, int32_t nPoints);

}  // namespace replay
