/*
 * Each filter forms its weighted sum exactly in 64 bits, cuts it to 32 bits with Wrap32, and only
 * then divides, so the result matches 32-bit machine arithmetic. The divisions are C++ signed
 * divisions, which truncate toward zero.
 */
#include "signal/nulfilterfuncs.h"

#include <stdexcept>
#include <string>

namespace NULFILTERFUNCS {

namespace {

// The weighted sums are formed exactly in 64 bits and then reduced modulo
// 2^32, which is what 32-bit machine arithmetic yields, without the undefined
// behaviour of a signed overflow.
int32_t Wrap32(int64_t v) {
    // Keeping the low 32 bits and reading them as signed wraps modulo 2^32, e.g. 2147483648
    // becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

}  // namespace

int32_t FILTERMEAN(THistory X) {
    const int64_t sum = int64_t{X[0]} + X[1] + X[2] + X[3] + X[4];
    // Truncates toward zero: a sum of -7 gives -1.
    return Wrap32(sum) / 5;
}

int32_t FILTERGAUSS(THistory X) {
    const int64_t sum = 624 * int64_t{X[0]} + 909 * int64_t{X[1]} + 1030 * int64_t{X[2]} +
                        909 * int64_t{X[3]} + 624 * int64_t{X[4]};
    return Wrap32(sum) / 4096;
}

int32_t FILTERIIR(THistory X, THistory Y) {
    const int64_t sum = 4096 * int64_t{X[4]} - 6627 * int64_t{X[3]} + 4096 * int64_t{X[2]} +
                        6211 * int64_t{Y[3]} - 3598 * int64_t{Y[2]};
    return Wrap32(sum) / 4096;
}

int32_t FILTERBUTTERWORTH(THistory X, THistory Y) {
    const int64_t sum = 1723 * int64_t{X[4]} - 1723 * int64_t{X[2]} + 4745 * int64_t{Y[3]} -
                        650 * int64_t{Y[2]};
    return Wrap32(sum) / 4096;
}

int32_t DIFF1DIGIT5(int32_t Interval, THistory X) {
    // Checked before any arithmetic: at 178956970 the divisor 12 * Interval is 2147483640, still a
    // 32-bit value.
    if (Interval < 1 || Interval > DIFF_MAX_INTERVAL)
        throw std::invalid_argument("Invalid sampling interval for the derivative: " +
                                    std::to_string(Interval) + " ms");
    const int32_t diff =
        Wrap32(int64_t{X[0]} - 8 * int64_t{X[1]} + 8 * int64_t{X[3]} - int64_t{X[4]});
    // Wrapped again, since the product by 1000 can leave 32 bits even when diff fits.
    const int32_t scaled = Wrap32(int64_t{diff} * 1000);
    return scaled / (12 * Interval);
}

}  // namespace NULFILTERFUNCS
