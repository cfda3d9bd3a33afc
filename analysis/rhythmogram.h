// The correlation rhythmogram: each beat-to-beat interval of one channel of
// the fragment plotted against the next one, with the identity line beneath
// the points and a closed curve spanning the range of the intervals over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TForm1;

namespace rhythmogram {

// What one run found, as the memo shows it.
struct TRitmResult {
    int32_t a = 0;  // range of the intervals, ms
    int32_t b = 0;  // a scaled by |sin A|, A the curve's angle taken as radians
    std::vector<std::string> Lines;
};

// The curve's angle for a picture W x H: twice the slope angle of the plot
// area's diagonal, in whole degrees. 565 x 231 gives 38.
int32_t CurveAngle(int32_t W, int32_t H);

// a, b and the three result lines for the min and max of the RR series
// (seconds) and the curve's angle. When b is 0 the ratio has no value and the
// third line reads "a/b = -".
TRitmResult Results(double minRR, double maxRR, int32_t angle);

// RitmClick: asks for the channel and the axis range in DlgRitmParam, draws
// the rhythmogram of that channel's beat series on DlgRitm's picture, writes
// the result lines and shows DlgRitm. Does nothing without an open recording
// or when the parameters are cancelled; a channel with fewer than two beats
// gets the message kTooFewBeats instead of DlgRitm.
void RitmCommand(TForm1& form);

}  // namespace rhythmogram
