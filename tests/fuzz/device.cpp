// Device replies: a reply of any bytes and length gives the inputs' values
// only when it holds them all, and the channel map never reads outside them.

#include <cstring>
#include <vector>

#include "device/conectframe.h"
#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    // The first byte is the input count (0..8 and beyond), the next four the
    // channel map; the rest is the reply.
    const int inputs = data[0] % 12;
    std::vector<int16_t> chans;
    for (int c = 0; c < 4; ++c) chans.push_back(CONECT::MapEntry(int8_t(data[1 + c])));
    const uint8_t* reply = data + 5;
    const size_t n = size - 5;

    uint16_t values[16];
    std::memset(values, 0xEE, sizeof values);
    const bool ok = CONECT::DecodeFrame(reply, n, inputs, values);
    FUZZ_CHECK(ok == (n >= size_t(2 * inputs)));
    for (int i = 0; i < 16; ++i) {
        if (ok && i < inputs)
            FUZZ_CHECK(values[i] == uint16_t(reply[2 * i] | reply[2 * i + 1] << 8));
        else
            FUZZ_CHECK(values[i] == 0xEEEE);
    }
    if (!ok) return 0;

    int32_t mapped[6] = {7, 7, 7, 7, 7, 7};
    const int32_t channels = 1 + data[1] % 6;
    CONECT::MapChannels(channels, chans, inputs, values, mapped);
    for (int32_t c = 0; c < channels; ++c) {
        const bool named = c < 4 && c < inputs && chans[size_t(c)] >= 0 && chans[size_t(c)] < inputs;
        FUZZ_CHECK(mapped[c] == (named ? int32_t(values[chans[size_t(c)]]) : -1));
    }
    return 0;
}
