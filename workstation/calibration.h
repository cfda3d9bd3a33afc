// The calibration dialog's pieces that need neither a window nor a device:
// the pacing of the capture, the operator's numbers, and the fit of the
// calibration pair value = A + B * signal.
#pragma once

#include <cstdint>
#include <string_view>

namespace calib {

// A capture takes NPOINTS samples at least TIMERWORKINTERVAL ms apart. Both
// are fixed, apart from the settings NPoints and TimerWorkInterval.
inline constexpr int32_t NPOINTS = 500;
inline constexpr int64_t TIMERWORKINTERVAL = 10;

inline constexpr const char* MsgNoDac = "Невозможно инициализировать АЦП!";
inline constexpr const char* MsgDacSilent = "АЦП не отвечает! Сигнал не получен.";
inline constexpr const char* MsgNoChannel = "Выберите канал!";
inline constexpr const char* MsgTooFewPoints = "Для расчёта нужны хотя бы две точки!";
inline constexpr const char* MsgNoSpread = "Сигналы точек не различаются: прямую построить нельзя!";

// Milliseconds still to wait, at elapsed time `now`, before the sample after
// the one taken at `last`; 0 when it is due. Both count from the capture's
// start on a monotonic clock, so the wait never exceeds the interval.
int64_t WaitBeforeSample(int64_t now, int64_t last);

// A number the operator typed: rt::StrToFloat's text ("." as the decimal
// mark, an optional exponent) naming a finite value. "Inf" and "Nan", which
// StrToFloat reads, make no calibration and raise EConvertError as well.
double ReadNumber(std::string_view text);

enum class TFitFault { None, TooFewPoints, NoSpread };
struct TFit {
    TFitFault Fault = TFitFault::None;
    double A = 0;  // offset
    double B = 0;  // slope
};

// Least-squares A and B of Y = A + B * X over N points. A line needs at
// least two points whose X differ; points that give no finite line (signals
// all equal, or so close that the slope is lost) are NoSpread. An overflow
// while summing passes to the caller.
TFit FitPair(int32_t N, const double* X, const double* Y);

}  // namespace calib
