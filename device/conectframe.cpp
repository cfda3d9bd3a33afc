/*
 * Device-file naming, reply decoding, channel mapping and line-speed choice for the serial link,
 * all working on plain values and a termios struct the caller owns. NearestStandardRate and
 * SpeedConstant share the kSpeeds table: the first returns a rate the table holds, the second
 * looks up its constant, so the second should only be given the first's result. MapEntry and
 * MapChannels work as a pair: entries stored through MapEntry are either a real 16-bit input
 * number or -1, and MapChannels rejects -1 and any number at or past the input count.
 */
#include "device/conectframe.h"

#include <cstdlib>
#include <limits>

namespace CONECT {

namespace {

// Which entries exist depends on the speed macros the platform defines, so the table's length and
// its top rate vary between systems.
struct RateSpeed {
    int32_t rate;
    speed_t speed;
};

// Ascending. B0 is left out: it hangs the line up instead of setting a rate.
constexpr RateSpeed kSpeeds[] = {
    {50, B50},       {75, B75},       {110, B110},     {134, B134},     {150, B150},
    {200, B200},     {300, B300},     {600, B600},     {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},
#ifdef B57600
    {57600, B57600},
#endif
#ifdef B115200
    {115200, B115200},
#endif
#ifdef B230400
    {230400, B230400},
#endif
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B500000
    {500000, B500000},
#endif
#ifdef B576000
    {576000, B576000},
#endif
#ifdef B921600
    {921600, B921600},
#endif
#ifdef B1000000
    {1000000, B1000000},
#endif
#ifdef B1152000
    {1152000, B1152000},
#endif
#ifdef B1500000
    {1500000, B1500000},
#endif
#ifdef B2000000
    {2000000, B2000000},
#endif
#ifdef B2500000
    {2500000, B2500000},
#endif
#ifdef B3000000
    {3000000, B3000000},
#endif
#ifdef B3500000
    {3500000, B3500000},
#endif
#ifdef B4000000
    {4000000, B4000000},
#endif
};

// Used only for a rate of 0 or below; 38400 is always in the table, so SpeedConstant finds it.
constexpr int32_t kDefaultRate = 38400;

}  // namespace

std::string TtyPrefix() {
    const char* env = std::getenv(TTY_PREFIX_VARIABLE);
    // An empty value counts as unset, so an exported but blank variable still gives the default
    // prefix.
    if (env == nullptr || *env == '\0') return DEFAULT_TTY_PREFIX;
    return env;
}

std::string DeviceFileName(std::string_view prefix, uint8_t port) {
    // The port is widened to int before subtracting, so port 0 gives "-1" rather than wrapping to
    // 255; port 3 with the default prefix gives "/dev/ttyS2".
    return std::string(prefix) + std::to_string(int(port) - 1);
}

bool DecodeFrame(const uint8_t* bytes, size_t size, int inputs, uint16_t* values) {
    // No bytes are read and `values` is left alone, so a null buffer is accepted when there are no
    // inputs.
    if (inputs <= 0) return true;
    if (bytes == nullptr || size < size_t(inputs) * 2) return false;
    // Bytes 0x34 then 0x12 give 0x1234, that is 4660.
    for (int k = 0; k < inputs; ++k)
        values[k] = uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    return true;
}

void MapChannels(int32_t N, const std::vector<int16_t>& chans, int inputs,
                 const uint16_t* inputValues, int32_t* values) {
    for (int32_t c = 0; c < N; ++c) {
        // Stays -1 unless both the channel position and its map entry pass the checks below.
        int32_t v = -1;
        // The display channel's own position is tested first: with 2 inputs,
        // channels 3 and 4 get -1 whatever their map entries say.
        if (c < inputs && size_t(c) < chans.size()) {
            const int16_t input = chans[size_t(c)];
            // Rejects the -1 that MapEntry stores for unusable entries, and any input number at or
            // past the device's count.
            if (input >= 0 && input < inputs) v = inputValues[input];
        }
        values[c] = v;
    }
}

int16_t MapEntry(int32_t input) {
    // 40000 and -40000 both become -1; -1 itself passes through unchanged, so it still means no
    // input.
    if (input < std::numeric_limits<int16_t>::min() || input > std::numeric_limits<int16_t>::max()) return -1;
    return int16_t(input);
}

int32_t NearestStandardRate(int32_t baudRate) {
    if (baudRate <= 0) return kDefaultRate;
    const RateSpeed* best = &kSpeeds[0];
    // The differences are taken in 64 bits, so a rate near the int32 limit cannot overflow. For
    // 100000 on a system with B115200, 115200 (15200 away) beats 57600 (42400 away); for 175, 150
    // and 200 are both 25 away and 150 is kept.
    for (const RateSpeed& s : kSpeeds) {
        // Strictly nearer only, so a tie keeps the lower rate found first.
        if (std::llabs(int64_t(s.rate) - baudRate) < std::llabs(int64_t(best->rate) - baudRate)) best = &s;
    }
    return best->rate;
}

speed_t SpeedConstant(int32_t standardRate) {
    for (const RateSpeed& s : kSpeeds)
        if (s.rate == standardRate) return s.speed;
    // A rate missing from the table falls back to the default speed instead of failing.
    return B38400;
}

void ConfigurePort(termios& t, speed_t speed) {
    t.c_cflag |= CREAD | CLOCAL;
    // CSIZE is cleared first because CS8 is a value within that field; OR-ing it alone could leave
    // bits of an earlier size set.
    t.c_cflag &= ~tcflag_t(CSIZE);
    t.c_cflag |= CS8;
    t.c_cflag &= ~tcflag_t(PARENB | CSTOPB);
#ifdef CRTSCTS
    // A device that never raises CTS would otherwise block every request.
    t.c_cflag &= ~tcflag_t(CRTSCTS);
#endif
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 10;
    // Both directions get the same speed, but only in the struct; the caller must still apply it
    // to the port.
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
}

}  // namespace CONECT
