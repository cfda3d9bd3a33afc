// Helpers shared by the chart primitives and several commands: extremes of a
// series, widening of an empty axis range, the least-squares line, and the
// minutes-and-seconds text of every time label. The chart primitives
// themselves (INITDESKTOP, SHOWLINES) live in signal/smpcharts.h, in the same
// namespace.
//
// Series are a count N with zero-based arrays; element 0 is the first sample.
// Arithmetic follows the workstation's rules: a division by zero or an invalid
// operation gives an infinity or NaN quietly, while an overflow of the real
// range throws std::overflow_error ("Floating point overflow").
#pragma once

#include <cfenv>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace SMPFUNCS {

// The processor runs with every floating-point trap masked, so an overflow
// leaves only the sticky FE_OVERFLOW flag behind. A watch clears that flag
// when it is set up, Check() throws if anything overflowed since, and the
// destructor gives the caller back the flag state it had: a routine neither
// reports an overflow it did not cause nor hides one the caller had.
class TOverflowWatch {
public:
    TOverflowWatch() noexcept : wasSet_(std::fetestexcept(FE_OVERFLOW) != 0) {
        if (wasSet_) std::feclearexcept(FE_OVERFLOW);
    }
    ~TOverflowWatch() {
        if (wasSet_)
            std::feraiseexcept(FE_OVERFLOW);
        else
            std::feclearexcept(FE_OVERFLOW);
    }
    TOverflowWatch(const TOverflowWatch&) = delete;
    TOverflowWatch& operator=(const TOverflowWatch&) = delete;

    // Pinned values are materialised at this point of the code: the compiler
    // may not sink their computation below the flag test, nor hoist a
    // computation that depends on them above the watch.
    template <class... T>
    static void Pin(T&... values) noexcept {
        (PinOne(values), ...);
    }

    bool Raised() const noexcept {
        asm volatile("" ::: "memory");
        return std::fetestexcept(FE_OVERFLOW) != 0;
    }

    template <class... T>
    void Check(T&... values) const {
        Pin(values...);
        if (Raised()) throw std::overflow_error("Floating point overflow");
    }

private:
    template <class T>
    static void PinOne(T& v) noexcept {
        asm volatile("" : "+m"(v)::"memory");
    }

    bool wasSet_;
};

// Smallest / largest of Y[0..N-1], starting from Y[0]; for N < 1 the result
// is Y[0], so Y must hold at least one element (callers pass whole buffers).
// The names are parenthesised so that a MIN/MAX macro of a C library header
// cannot capture the declarations.
double(MIN)(int32_t N, const double* Y);
double(MAX)(int32_t N, const double* Y);

// An empty range (equal bounds) becomes Min - 1 .. Max + 1; any other range
// is left alone.
void CHECKMINMAX(double& Min, double& Max);

// Least-squares line Y = A + B*X over N points; for N < 2 A and B are not
// written. All abscissae equal gives infinite or NaN results, quietly.
void AB(int32_t N, const double* X, const double* Y, double& A, double& B);

// A + B*X.
double YAB(double X, double A, double B);

// Seconds as minutes and seconds, "MM:SS": minutes truncated towards zero,
// the remaining seconds rounded half to even, each part at least two digits
// ("0" prefixed when below 10, also when negative), minutes not capped.
// 59.5 gives "00:60", -65 gives "0-1:0-5". A NaN or infinite input, or one
// whose minutes leave the 64-bit integer range, gives "00:00".
std::string CONVERTTIME(double Seconds);

}  // namespace SMPFUNCS
