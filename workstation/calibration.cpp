/*
 * Implements the calibration helpers that need no window: the wait before each sample, the reading
 * of typed numbers, and a least-squares fit that checks its points before SMPFUNCS::AB sees them.
 */
#include "workstation/calibration.h"

#include <cmath>
#include <string>

#include "runtime/textconv.h"
#include "signal/smpfuncs.h"

namespace calib {

int64_t WaitBeforeSample(int64_t now, int64_t last) {
    const int64_t passed = now - last;
    if (passed >= TIMERWORKINTERVAL) return 0;
    // For example, now 13 and last 10 give a wait of 7; a negative difference waits a full
    // interval.
    return passed < 0 ? TIMERWORKINTERVAL : TIMERWORKINTERVAL - passed;
}

double ReadNumber(std::string_view text) { return rt::StrToFiniteFloat(text); }

TFit FitPair(int32_t N, const double* X, const double* Y) {
    TFit fit;
    if (N < 2) {
        fit.Fault = TFitFault::TooFewPoints;
        return fit;
    }
    bool spread = false;
    // The scan stops at the first X that differs from X[0].
    for (int32_t i = 1; i < N && !spread; ++i) spread = X[i] != X[0];
    if (!spread) {
        fit.Fault = TFitFault::NoSpread;
        return fit;
    }
    double a = 0, b = 0;
    SMPFUNCS::AB(N, X, Y, a, b);
    // A non-finite offset or slope is reported as NoSpread, the same as identical signals.
    if (!std::isfinite(a) || !std::isfinite(b)) {
        fit.Fault = TFitFault::NoSpread;
        return fit;
    }
    fit.A = a;
    fit.B = b;
    return fit;
}

}  // namespace calib
