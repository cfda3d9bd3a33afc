// The device link against a real pseudo-terminal: the simulated device
// program for whole exchanges and its failure modes, and a device played
// byte by byte by the test for the protocol's details.

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/conect.h"
#include "device/conectlink.h"
#include "tests/device/devices.h"
#include "tests/support/fresh_folder.h"
#include "ui/testing.h"

namespace {

using Clock = std::chrono::steady_clock;
using Values = std::array<int32_t, 4>;

int OpenDescriptors() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d) != nullptr) ++n;
        ::closedir(d);
    }
    return n;
}

class LinkTest : public ui::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dir_ = testsupport::FreshFolder("vardelo-dev");
        ASSERT_FALSE(dir_.empty());
        savedExe_ = CONECT::EXENAME;
        CONECT::EXENAME = dir_ + "/vardelo";
        prefix_.emplace(dir_ + "/ttyS");
    }
    void TearDown() override {
        CONECT::DONECONECT();
        sim_.Stop();
        CONECT::EXENAME = savedExe_;
        prefix_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        UiTest::TearDown();
    }

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    void WriteDaq(int port, int baud, int inputs) {
        WriteFile("Vardelo.ini", "[DAQ]\nPort=" + std::to_string(port) + "\nBaudRate=" + std::to_string(baud) +
                                     "\nChannelsQuantityReal=" + std::to_string(inputs) + "\n");
    }
    // Starts the simulator behind "<dir>/ttyS<index>".
    void StartSim(std::vector<std::string> args, int index = 0) {
        args.insert(args.end(), {"--link", Link(index)});
        ASSERT_TRUE(sim_.Start(args)) << "simulator did not start: " << SimDevicePath();
        ASSERT_FALSE(sim_.DevicePath().empty());
    }
    std::string Link(int index) const { return dir_ + "/ttyS" + std::to_string(index); }
    // A script of `frames` frames of 4 inputs: frame f, input k = 1000 f + k,
    // plus values that would suffer under line editing (CR, NL, the request
    // byte itself, ^C, ^S).
    std::string Script(int frames) {
        std::string text = "# frames for the link tests\n";
        const int odd[] = {0x0D0A, 0x5555, 0x0303, 0x1311};
        for (int f = 0; f < frames; ++f) {
            for (int k = 0; k < 4; ++k) text += std::to_string(f % 5 == 4 ? odd[k] : 1000 * f + k) + " ";
            text += "\n";
        }
        WriteFile("script.txt", text);
        return dir_ + "/script.txt";
    }
    static Values Frame(int f, const std::array<int, 4>& map = {0, 1, 2, 3}) {
        const int odd[] = {0x0D0A, 0x5555, 0x0303, 0x1311};
        Values v{};
        for (int c = 0; c < 4; ++c) v[size_t(c)] = f % 5 == 4 ? odd[map[size_t(c)]] : 1000 * f + map[size_t(c)];
        return v;
    }
    static bool Open(const std::array<int32_t, 4>& map = {0, 1, 2, 3}) { return CONECT::INITCONECT(4, map.data()); }
    static std::optional<Values> Exchange() {
        Values v{-7, -7, -7, -7};
        if (!CONECT::GETRES(4, v.data())) return std::nullopt;
        return v;
    }

    std::string dir_;
    SimProcess sim_;
    std::string savedExe_;
    std::optional<TtyPrefix> prefix_;
};

TEST_F(LinkTest, ScriptedFramesArriveInOrderThroughTheMap) {
    WriteDaq(1, 38400, 4);
    StartSim({"--script", Script(7)});
    ASSERT_TRUE(Open());
    EXPECT_GE(CONECT::HCOM, 0);
    // Twenty exchanges cycle the script almost three times, each frame in its
    // place; the frames with CR, NL, 0x55, ^C and ^S in them pass unchanged.
    for (int i = 0; i < 20; ++i) {
        const auto v = Exchange();
        ASSERT_TRUE(v) << "exchange " << i;
        EXPECT_EQ(*v, Frame(i % 7)) << "exchange " << i;
    }
    CONECT::DONECONECT();
    EXPECT_EQ(CONECT::HCOM, -1);

    // Opened again with the reversed map; the device goes on with frame 20 % 7.
    ASSERT_TRUE(Open({3, 2, 1, 0}));
    for (int i = 20; i < 24; ++i) EXPECT_EQ(Exchange(), Frame(i % 7, {3, 2, 1, 0})) << "exchange " << i;
}

TEST_F(LinkTest, ChannelsBeyondTheInputsAndBadMapEntriesGetMinusOne) {
    WriteDaq(1, 38400, 2);
    StartSim({"--script", Script(3), "--inputs", "2"});
    struct Case {
        std::array<int32_t, 4> map;
        std::array<int, 4> expected;  // input number, or -1
    } cases[] = {
        {{0, 1, 2, 3}, {0, 1, -1, -1}},
        {{1, 0, 0, 1}, {1, 0, -1, -1}},
        {{-1, 2, 0, 0}, {-1, -1, -1, -1}},
        {{7, -32768, 0, 0}, {-1, -1, -1, -1}},
        {{65536, 65537, 0, 0}, {-1, -1, -1, -1}},
    };
    int request = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(c.map));
        const auto v = Exchange();
        ASSERT_TRUE(v);
        const Values frame = Frame(request++ % 3);
        for (size_t ch = 0; ch < 4; ++ch)
            EXPECT_EQ((*v)[ch], c.expected[ch] < 0 ? -1 : frame[size_t(c.expected[ch])])
                << "map " << c.map[0] << "," << c.map[1] << " channel " << ch + 1;
        CONECT::DONECONECT();
    }

    // More display channels asked for than the map holds: the rest get -1.
    ASSERT_TRUE(Open());
    int32_t wide[6] = {-7, -7, -7, -7, -7, -7};
    ASSERT_TRUE(CONECT::GETRES(6, wide));
    EXPECT_EQ(wide[0], Frame(request % 3)[0]);
    for (int c = 2; c < 6; ++c) EXPECT_EQ(wide[c], -1) << c;
}

TEST_F(LinkTest, SettingsNameThePortAndTheInputCount) {
    // No settings file: port 1, 38400, 4 inputs.
    StartSim({"--script", Script(2)});
    ASSERT_TRUE(Open());
    EXPECT_EQ(CONECT::PORT, 1);
    EXPECT_EQ(CONECT::BAUDRATE, 38400);
    EXPECT_EQ(CONECT::CHANNELSQUANTITYREAL, 4);
    EXPECT_EQ(Exchange(), Frame(0));
    CONECT::DONECONECT();
    sim_.Stop();

    // Port 3 is "<prefix>2"; 259 keeps its low 8 bits and is port 3 as well.
    StartSim({"--script", Script(2)}, 2);
    for (int port : {3, 259}) {
        WriteDaq(port, 14400, 4);
        ASSERT_TRUE(Open()) << port;
        EXPECT_EQ(CONECT::PORT, 3);
        EXPECT_EQ(CONECT::BAUDRATE, 14400);
        EXPECT_TRUE(Exchange()) << port;
        CONECT::DONECONECT();
    }
}

TEST_F(LinkTest, PortThatCannotBeOpenedIsReported) {
    WriteFile("ttyS1", "not a terminal\n");
    struct Case {
        const char* what;
        int port;
    } cases[] = {
        {"port 0 names <prefix>-1", 0},
        {"nothing behind <prefix>0", 1},
        {"a plain file is no port", 2},
    };
    for (const Case& c : cases) {
        WriteDaq(c.port, 38400, 4);
        ui::testing::Script script;
        script.ExpectMessage("Cannot Open Port!");
        EXPECT_FALSE(Open()) << c.what;
        EXPECT_EQ(CONECT::HCOM, -1) << c.what;
        EXPECT_FALSE(Exchange()) << c.what;
    }
    std::ifstream f(dir_ + "/ttyS1");
    std::string line;
    std::getline(f, line);
    EXPECT_EQ(line, "not a terminal");
}

TEST_F(LinkTest, DroppedReplyFailsWithinASecondAndLeavesTheValues) {
    WriteDaq(1, 38400, 4);
    StartSim({"--script", Script(6), "--drop-every", "3"});
    ASSERT_TRUE(Open());
    EXPECT_EQ(Exchange(), Frame(0));
    EXPECT_EQ(Exchange(), Frame(1));

    Values v{11, 22, 33, 44};
    const auto t0 = Clock::now();
    EXPECT_FALSE(CONECT::GETRES(4, v.data()));
    const double took = SecondsSince(t0);
    EXPECT_GE(took, 0.9);
    EXPECT_LE(took, 3.0);
    EXPECT_EQ(v, (Values{11, 22, 33, 44}));

    // The next reply is whole and in place.
    EXPECT_EQ(Exchange(), Frame(3));
}

TEST_F(LinkTest, LateRepliesWithinASecondAreTakenLaterOnesFail) {
    WriteDaq(1, 38400, 4);
    StartSim({"--script", Script(3), "--delay-ms", "300"});
    ASSERT_TRUE(Open());
    auto t0 = Clock::now();
    EXPECT_EQ(Exchange(), Frame(0));
    EXPECT_GE(SecondsSince(t0), 0.29);
    CONECT::DONECONECT();
    sim_.Stop();

    StartSim({"--script", Script(3), "--delay-ms", "4000"});
    ASSERT_TRUE(Open());
    t0 = Clock::now();
    EXPECT_FALSE(Exchange());
    EXPECT_LE(SecondsSince(t0), 3.0);
}

TEST_F(LinkTest, SilentDeviceAndVanishedDeviceFail) {
    WriteDaq(1, 38400, 4);
    StartSim({"--script", Script(3), "--stop-after", "2"});
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Exchange());
    EXPECT_TRUE(Exchange());
    auto t0 = Clock::now();
    EXPECT_FALSE(Exchange());
    EXPECT_LE(SecondsSince(t0), 3.0);

    // The device's end goes away while the port is open: a hang-up, failed at once.
    ASSERT_EQ(sim_.Stop(), 0);
    t0 = Clock::now();
    EXPECT_FALSE(Exchange());
    EXPECT_LE(SecondsSince(t0), 0.9);
}

TEST_F(LinkTest, OneConnectionAtATimeAndClosingTwiceIsHarmless) {
    WriteDaq(1, 38400, 4);
    StartSim({"--script", Script(3)});
    EXPECT_FALSE(Exchange()) << "no exchange before the port is open";

    const int before = OpenDescriptors();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Open());
    EXPECT_EQ(OpenDescriptors(), before + 1) << "the first connection was not closed";
    EXPECT_TRUE(Exchange());
    CONECT::DONECONECT();
    EXPECT_EQ(OpenDescriptors(), before);

    // A descriptor reused by another file after the close is not touched by
    // a second close.
    const int other = ::open((dir_ + "/Vardelo.ini").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    CONECT::DONECONECT();
    EXPECT_NE(::fcntl(other, F_GETFD), -1);
    ::close(other);
    EXPECT_FALSE(Exchange());
}

TEST_F(LinkTest, DefaultHeartSignalsFitTheDefaultCharts) {
    WriteDaq(1, 38400, 4);
    StartSim({"--noise"});
    ASSERT_TRUE(Open());
    std::vector<Values> samples;
    const auto t0 = Clock::now();
    while (SecondsSince(t0) < 3.0) {
        const auto v = Exchange();
        ASSERT_TRUE(v);
        samples.push_back(*v);
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    const double seconds = SecondsSince(t0);
    int beats = 0;
    bool high = false;
    for (const Values& v : samples) {
        for (int32_t x : v) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x, 1024);
        }
        // Arterial pressure (input 1) above 110 mmHg, 540 counts, once per beat.
        if (!high && v[1] > 540) ++beats;
        high = high ? v[1] > 480 : v[1] > 540;
        EXPECT_LE(v[0], 250) << "left-ventricular pressure inside the fragment plot's limits";
    }
    const double perMinute = beats * 60 / seconds;
    EXPECT_GT(perMinute, 320);
    EXPECT_LT(perMinute, 430);
}

// The device played by the test on a bare pseudo-terminal.
class WireTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(device_.Ok());
        ASSERT_EQ(::symlink(device_.SlavePath().c_str(), Link(0).c_str()), 0);
        WriteDaq(1, 38400, 2);
        ASSERT_TRUE(Open({0, 1, 2, 3}));
    }
    void TearDown() override {
        if (player_.joinable()) player_.join();
        LinkTest::TearDown();
    }
    // Answers the next request with `parts`, waiting `pauseMs` before each.
    void Answer(std::vector<std::vector<uint8_t>> parts, int pauseMs = 0) {
        player_ = std::thread([this, parts, pauseMs] {
            request_ = device_.Received();
            for (const auto& p : parts) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                device_.Send(p);
            }
        });
    }
    void Join() { player_.join(); }

    FakeDevice device_;
    std::thread player_;
    std::vector<uint8_t> request_;
};

TEST_F(WireTest, OneRequestByteThenLowByteFirst) {
    Answer({{1, 2, 0x0D, 0x0A, 0xEE}});
    EXPECT_EQ(Exchange(), (Values{513, 0x0A0D, -1, -1}));
    Join();
    EXPECT_EQ(request_, std::vector<uint8_t>{0x55});
}

TEST_F(WireTest, SlowTricklingReplyIsNoFailure) {
    // 1.6 s in all, but never a second without a byte.
    Answer({{0x10}, {0x00, 0x20}, {0x00}, {0x01}}, 400);
    const auto t0 = Clock::now();
    EXPECT_EQ(Exchange(), (Values{0x10, 0x20, -1, -1}));
    EXPECT_GE(SecondsSince(t0), 1.5);
}

TEST_F(WireTest, ShortReplyFailsAndLeavesTheValues) {
    Answer({{1, 2, 3}});
    Values v{5, 6, 7, 8};
    const auto t0 = Clock::now();
    EXPECT_FALSE(CONECT::GETRES(4, v.data()));
    EXPECT_LE(SecondsSince(t0), 3.0);
    EXPECT_EQ(v, (Values{5, 6, 7, 8}));
}

TEST_F(WireTest, MissingTrailingByteIsWaitedForButNoFailure) {
    Answer({{9, 0, 8, 0}});
    const auto t0 = Clock::now();
    EXPECT_EQ(Exchange(), (Values{9, 8, -1, -1}));
    EXPECT_GE(SecondsSince(t0), 0.9);
}

TEST_F(WireTest, LeftoversOfAnEarlierReplyAreDiscarded) {
    // The tail of a reply that came too late sits in the input.
    device_.Send({0x44, 0x33, 0x99});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Answer({{7, 0, 6, 0, 0}});
    EXPECT_EQ(Exchange(), (Values{7, 6, -1, -1}));
}

}  // namespace
