// The pure half of the device link: device names, reply decoding, the
// channel map, the line speed and the port settings.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/conectframe.h"

using namespace CONECT;

namespace {

// Port N names prefix plus N - 1: port 0 gives the suffix -1, and the uint8_t port stops at 255,
// giving 254.
TEST(DeviceFileNameTest, PortNumberMinusOneFollowsThePrefix) {
    struct Case {
        uint8_t port;
        const char* name;
    } cases[] = {{1, "/dev/ttyS0"}, {3, "/dev/ttyS2"}, {0, "/dev/ttyS-1"}, {255, "/dev/ttyS254"}};
    // int() makes a failure print the port as a number rather than as a character.
    for (const Case& c : cases) EXPECT_EQ(DeviceFileName("/dev/ttyS", c.port), c.name) << int(c.port);
    EXPECT_EQ(DeviceFileName("/tmp/x/ttyS", 1), "/tmp/x/ttyS0");
}

TEST(DeviceFileNameTest, PrefixComesFromTheEnvironmentWithDefault) {
    // The variable is saved and put back at the end so later tests see the environment they
    // started with.
    const char* before = getenv(TTY_PREFIX_VARIABLE);
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;

    unsetenv(TTY_PREFIX_VARIABLE);
    EXPECT_EQ(TtyPrefix(), "/dev/ttyS");
    // An empty value counts as unset and gives the default prefix.
    setenv(TTY_PREFIX_VARIABLE, "", 1);
    EXPECT_EQ(TtyPrefix(), "/dev/ttyS");
    setenv(TTY_PREFIX_VARIABLE, "/run/sim/ttyS", 1);
    EXPECT_EQ(TtyPrefix(), "/run/sim/ttyS");

    if (saved) setenv(TTY_PREFIX_VARIABLE, saved->c_str(), 1);
    else unsetenv(TTY_PREFIX_VARIABLE);
}

TEST(DecodeFrameTest, ValuesAreLittleEndianInputZeroFirst) {
    // Bytes 1 then 2 are 513: the first byte of a value is its low byte.
    const std::vector<uint8_t> reply = {1, 2, 0xFF, 0xFF, 0x00, 0x80, 0x34, 0x12, 0xAB};
    uint16_t v[4] = {};
    ASSERT_TRUE(DecodeFrame(reply.data(), reply.size(), 4, v));
    // Each value is low byte plus 256 times high byte: 1 + 2 * 256 = 513, 0xFF 0xFF = 65535, 0x00
    // 0x80 = 32768, 0x34 0x12 = 0x1234; the last byte 0xAB is left out.
    EXPECT_EQ(v[0], 513);
    EXPECT_EQ(v[1], 65535);
    EXPECT_EQ(v[2], 32768);
    EXPECT_EQ(v[3], 0x1234);
    // A frame is two bytes per input plus one trailing byte: 2 * 4 + 1 = 9, 2 * 8 + 1 = 17, and 1
    // with no inputs.
    EXPECT_EQ(FrameSize(4), 9u);
    EXPECT_EQ(FrameSize(8), 17u);
    EXPECT_EQ(FrameSize(0), 1u);
}

TEST(DecodeFrameTest, TrailingByteIsNoPartOfAnyValue) {
    // Two inputs; the trailing byte 0x77 must not leak into input 1.
    const std::vector<uint8_t> reply = {0x10, 0x00, 0x20, 0x00, 0x77};
    uint16_t v[3] = {9, 9, 9};
    ASSERT_TRUE(DecodeFrame(reply.data(), reply.size(), 2, v));
    EXPECT_EQ(v[0], 0x10);
    EXPECT_EQ(v[1], 0x20);
    // Only as many values as inputs are written, so the third slot keeps its 9.
    EXPECT_EQ(v[2], 9);
}

TEST(DecodeFrameTest, ShortReplyIsRefusedAndLeavesValues) {
    const std::vector<uint8_t> reply = {1, 2, 3};  // one and a half values of two
    uint16_t v[2] = {111, 222};
    // Three bytes cannot hold two values, so the call fails before writing anything.
    EXPECT_FALSE(DecodeFrame(reply.data(), reply.size(), 2, v));
    EXPECT_EQ(v[0], 111);
    EXPECT_EQ(v[1], 222);
    EXPECT_FALSE(DecodeFrame(nullptr, 0, 1, v));
    // With no inputs no bytes are needed, so a null buffer of length 0 succeeds; the same buffer
    // fails for one input.
    EXPECT_TRUE(DecodeFrame(nullptr, 0, 0, v));
}

TEST(MapChannelsTest, MapTable) {
    const uint16_t inputs[8] = {100, 101, 102, 103, 104, 105, 106, 107};
    struct Case {
        const char* what;
        int inputs;
        std::vector<int16_t> map;
        std::vector<int32_t> expected;
    } cases[] = {
        {"identity, 4 inputs", 4, {0, 1, 2, 3}, {100, 101, 102, 103}},
        {"reversed", 4, {3, 2, 1, 0}, {103, 102, 101, 100}},
        {"2 inputs: channels 3 and 4 get -1", 2, {0, 1, 2, 3}, {100, 101, -1, -1}},
        // The position decides first: channels 3 and 4 get -1 although
        // their entries name inputs the device has.
        {"2 inputs, entries in range", 2, {1, 0, 0, 1}, {101, 100, -1, -1}},
        {"8 inputs, upper ones", 8, {7, 6, 5, 4}, {107, 106, 105, 104}},
        {"entry at the input count", 4, {4, 1, 2, 3}, {-1, 101, 102, 103}},
        {"entries far out", 4, {-1, -32768, 32767, 9}, {-1, -1, -1, -1}},
        {"no inputs", 0, {0, 1, 2, 3}, {-1, -1, -1, -1}},
        {"map shorter than N", 4, {2, 3}, {102, 103, -1, -1}},
    };
    // A channel gets -1 when its position is at or past the input count or past the end of the
    // map, or when its entry is negative or not below the input count; for example entry 4 with 4
    // inputs gives -1.
    for (const Case& c : cases) {
        // Prefilled with 12345 so that a channel the call leaves unwritten shows up in the
        // comparison.
        std::vector<int32_t> values(c.expected.size(), 12345);
        MapChannels(int32_t(values.size()), c.map, c.inputs, inputs, values.data());
        EXPECT_EQ(values, c.expected) << c.what;
    }
}

TEST(MapChannelsTest, EntriesBeyondSixteenBitsNameNoInput) {
    EXPECT_EQ(MapEntry(0), 0);
    EXPECT_EQ(MapEntry(7), 7);
    EXPECT_EQ(MapEntry(-1), -1);
    EXPECT_EQ(MapEntry(32767), 32767);
    // Wrapping to the low 16 bits would turn 65536 into input 0.
    EXPECT_EQ(MapEntry(65536), -1);
    // 65539 would otherwise wrap to input 3, and -65536 to input 0.
    EXPECT_EQ(MapEntry(65539), -1);
    EXPECT_EQ(MapEntry(-65536), -1);
}

TEST(LineSpeedTest, RatesWithoutSpeedTakeTheNearest) {
    struct Case {
        int32_t configured, used;
    } cases[] = {
        {300, 300},       {9600, 9600},     {38400, 38400},   {57600, 57600},   {115200, 115200},
        {100, 110},       {14400, 9600},    {56000, 57600},   {128000, 115200}, {256000, 230400},
        {1, 50},          {0, 38400},       {-5, 38400},      {19000, 19200},
    };
    // A rate between two standard ones takes the closer: 56000 lies 1600 from 57600, and 14400,
    // 4800 from both 9600 and 19200, takes the lower. Zero and negatives give 38400, not the
    // nearest rate 50.
    for (const Case& c : cases) EXPECT_EQ(NearestStandardRate(c.configured), c.used) << c.configured;
    // SpeedConstant maps a numeric rate to the matching termios B constant.
    EXPECT_EQ(SpeedConstant(38400), B38400);
    EXPECT_EQ(SpeedConstant(9600), B9600);
    EXPECT_EQ(SpeedConstant(115200), B115200);
}

TEST(PortSettingsTest, RawEightNoneOneWithOneSecondReads) {
    termios t{};
    // Start from a cooked terminal with everything the link must undo.
    t.c_cflag = CS7 | PARENB | CSTOPB | HUPCL;
#ifdef CRTSCTS
    t.c_cflag |= CRTSCTS;
#endif
    t.c_iflag = ICRNL | IXON | ISTRIP;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    ConfigurePort(t, B19200);

    // The result is 8 data bits, no parity and one stop bit, with the receiver on and the modem
    // lines ignored.
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
    EXPECT_NE(t.c_cflag & HUPCL, 0u) << "other control flags stay as the port had them";
#ifdef CRTSCTS
    // Hardware flow control is cleared, unlike HUPCL, wherever the platform defines it.
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
#endif
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // VMIN 0 with VTIME 10 makes a read return as soon as a byte is there, or with nothing after
    // one second.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 10);
    EXPECT_EQ(cfgetispeed(&t), speed_t(B19200));
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
}

}  // namespace
