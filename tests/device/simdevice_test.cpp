// The simulated device: its signal model and script reader as functions, and
// the program's own life (arguments, link, signals, end of its parent).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/device/devices.h"
#include "tests/support/fresh_folder.h"
#include "tools/simdevice/heartmodel.h"

namespace {

using simdevice::HeartModel;

// Samples the model every millisecond for two minutes and records a beat's length each time
// BeatStart moves; with beats near 160 ms that gives about 750 of them, so the floor of 700
// catches a model whose beats stall or stretch.
TEST(HeartModelTest, BeatIntervalsStayWithinTenMillisecondsOf160) {
    HeartModel model;
    uint16_t v[1];
    std::vector<double> intervals;
    double lastStart = -1;
    for (double t = 0; t < 120; t += 0.001) {
        model.Sample(t, 1, v);
        // BeatStart changes only when a new beat begins, so each beat is counted once; the first
        // sample always differs from the starting -1.
        if (model.BeatStart() != lastStart) {
            intervals.push_back(model.BeatLength());
            lastStart = model.BeatStart();
        }
    }
    ASSERT_GT(intervals.size(), 700u);
    double sum = 0, lo = 1, hi = 0;
    for (double d : intervals) {
        sum += d;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_NEAR(sum / double(intervals.size()), 0.160, 0.002);
    EXPECT_GE(lo, 0.150);
    EXPECT_LE(hi, 0.170);
    // A constant 160 ms would pass the bounds above, so a spread above 12 ms is needed to show
    // that the interval really varies.
    EXPECT_GT(hi - lo, 0.012) << "the interval varies";
}

TEST(HeartModelTest, EveryInputStaysInsideTheDefaultChartLimits) {
    // Ten inputs are read every 10 ms for 400 s with noise and notch on and a fixed seed, so the
    // extremes seen are the same on every run.
    HeartModel model({.noise = true, .notch = true, .seed = 7});
    uint16_t v[10];
    uint16_t lo[10], hi[10];
    // lo starts at the largest uint16_t and hi at zero, so the first sample sets both.
    std::fill(lo, lo + 10, 65535);
    std::fill(hi, hi + 10, 0);
    for (double t = 0; t < 400; t += 0.01) {
        model.Sample(t, 10, v);
        for (int k = 0; k < 10; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    }
    // Only inputs 0 to 7 are held to the chart top of 1024 and must move; inputs 8 and 9 are
    // checked below to stay at zero.
    for (int k = 0; k < 8; ++k) {
        EXPECT_LE(hi[k], 1024) << "input " << k;
        EXPECT_GT(hi[k], lo[k]) << "input " << k << " moves";
    }
    // The four pulsatile inputs feed the four channels of a workstation with
    // no settings: each spreads over a good part of the 0..1024 chart, and
    // input 0 (channel 1) stays inside the fragment plot's 0..250 as well.
    struct Range {
        int lowAbove, lowBelow, highAbove, highBelow;
    };
    const Range pulsatile[4] = {
        {0, 30, 200, 250},      // left-ventricular pressure
        {150, 260, 700, 800},   // arterial pressure
        {150, 260, 700, 850},   // perfusion pressure, with its slow drift
        {150, 260, 700, 850},   // pulse sensor
    };
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(lo[k], pulsatile[k].lowAbove) << "input " << k;
        EXPECT_LT(lo[k], pulsatile[k].lowBelow) << "input " << k;
        EXPECT_GT(hi[k], pulsatile[k].highAbove) << "input " << k;
        EXPECT_LT(hi[k], pulsatile[k].highBelow) << "input " << k;
    }
    // Temperature 37 +- 0.5 degrees, 20 counts per degree.
    EXPECT_NEAR(lo[4], 36.5 * 20, 5);
    // So input 4 must swing from about 730 to about 750 counts, each within 5.
    EXPECT_NEAR(hi[4], 37.5 * 20, 5);
    // Inputs 8 and 9 never rise above zero over the whole run.
    EXPECT_EQ(hi[8], 0);
    EXPECT_EQ(hi[9], 0);
}

TEST(HeartModelTest, NotchMakesADicroticDipOnlyWhenAsked) {
    // Counts local minima of the arterial shape from phase 0.15, just past the peak at 0.12, up to
    // 1.0 in steps of 0.001; b is a minimum when it is lower than both neighbours a and c.
    auto localMinima = [](bool notch) {
        int minima = 0;
        double a = HeartModel::ArterialShape(0.15, notch), b = HeartModel::ArterialShape(0.151, notch);
        for (double p = 0.152; p < 1.0; p += 0.001) {
            const double c = HeartModel::ArterialShape(p, notch);
            if (b < a && b < c) ++minima;
            a = b;
            b = c;
        }
        return minima;
    };
    // Without the notch the fall after the peak has no dip; with it there is exactly one.
    EXPECT_EQ(localMinima(false), 0);
    EXPECT_EQ(localMinima(true), 1);
    for (bool notch : {false, true}) {
        // Both shapes start and end at zero and peak at 1 at phase 0.12, so the notch changes only
        // the falling part.
        EXPECT_NEAR(HeartModel::ArterialShape(0.0, notch), 0, 1e-3);
        EXPECT_NEAR(HeartModel::ArterialShape(1.0, notch), 0, 1e-3);
        EXPECT_NEAR(HeartModel::ArterialShape(0.12, notch), 1, 1e-3);
    }
}

TEST(HeartModelTest, SameSeedSameSignal) {
    // Two models built with the same options and seed must give identical samples at every time,
    // noise included.
    HeartModel a({.noise = true, .notch = false, .seed = 3}), b({.noise = true, .notch = false, .seed = 3});
    uint16_t va[4], vb[4];
    for (double t = 0; t < 5; t += 0.01) {
        a.Sample(t, 4, va);
        b.Sample(t, 4, vb);
        ASSERT_TRUE(std::equal(va, va + 4, vb)) << t;
    }
}

TEST(ScriptTest, FramesCommentsAndErrors) {
    // The text mixes a comment, a blank line, an indented comment, a tab separator and a CRLF
    // ending; only the three number lines become frames, and frames may differ in length.
    const auto frames = simdevice::ParseScript("# header\n1 2 3\n\n  # indented comment\n65535\t0\r\n7 8 9 10 11\n");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(frames[1], (std::vector<uint16_t>{65535, 0}));
    EXPECT_EQ(frames[2], (std::vector<uint16_t>{7, 8, 9, 10, 11}));

    // Each bad text must throw std::runtime_error whose message holds the given part: the number
    // of the first bad line, or "no frame" when only comments and blanks are left.
    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {
        {"1 2\n3 65536\n", "line 2"},
        {"1 -2\n", "line 1"},
        {"1 2.5\n", "line 1"},
        {"# only a comment\n\n", "no frame"},
        {"", "no frame"},
        {"99999999999999999999999\n", "line 1"},
    };
    // A text that parses without throwing is reported as a failure, so ParseScript must reject
    // every one of them.
    for (const Bad& b : bad) {
        try {
            simdevice::ParseScript(b.text);
            ADD_FAILURE() << "accepted: " << b.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

class SimProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test works in a fresh folder, so links from one test never meet another.
        dir_ = testsupport::FreshFolder("vardelo-sim");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(dir_, ec);
    }
    // lstat looks at the link itself: a link whose target is missing still counts, and a plain
    // file does not.
    static bool IsLink(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    // Returns an empty string when the path is no link or cannot be read, since the error_code
    // overload reports failure instead of throwing.
    static std::string Target(const std::string& link) {
        std::error_code ec;
        return std::filesystem::read_symlink(link, ec).string();
    }
    // Waits up to 3 s for `path` to be gone.
    static bool GoneSoon(const std::string& path) {
        const auto t0 = std::chrono::steady_clock::now();
        // Polls every 20 ms and returns true as soon as the path is no longer a link.
        while (SecondsSince(t0) < 3) {
            if (!IsLink(path)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string dir_;
};

TEST_F(SimProgramTest, TermAndIntEndItCleanlyAndRemoveTheLink) {
    // Each signal gets a fresh device; its link must point at the device path under /dev/, and
    // after the signal the program must exit with status 0 and take the link away.
    for (int sig : {SIGTERM, SIGINT}) {
        const std::string link = dir_ + "/ttyS0";
        SimProcess sim;
        ASSERT_TRUE(sim.Start({"--link", link}));
        EXPECT_EQ(sim.DevicePath().rfind("/dev/", 0), 0u) << sim.DevicePath();
        ASSERT_TRUE(IsLink(link));
        EXPECT_EQ(Target(link), sim.DevicePath());
        ::kill(sim.Pid(), sig);
        EXPECT_EQ(sim.Wait(), 0) << "signal " << sig;
        EXPECT_FALSE(IsLink(link)) << "signal " << sig;
    }
}

TEST_F(SimProgramTest, EndsWhenItsParentGoesAway) {
    const std::string link = dir_ + "/ttyS0";
    const std::string pidFile = dir_ + "/sim.pid";
    // The shell starts the device in the background and ends; the device is
    // then an orphan and must notice.
    SimProcess shell;
    // The shell writes the background device's pid to pidFile, then sleeps half a second so the
    // device can set up its link before the shell, its parent, ends.
    ASSERT_TRUE(shell.Start({"-c", "'" + SimDevicePath() + "' --link '" + link + "' & echo $! > '" + pidFile +
                                       "'; sleep 0.5"},
                            "/bin/sh"));
    EXPECT_EQ(shell.Wait(), 0);
    const bool gone = GoneSoon(link);
    EXPECT_TRUE(gone) << "the orphaned device did not end";
    // A device that did not end is killed through the pid from the file so it does not outlive the
    // test.
    if (!gone) {
        std::ifstream f(pidFile);
        pid_t pid = 0;
        if (f >> pid && pid > 0) ::kill(pid, SIGKILL);
    }
}

TEST_F(SimProgramTest, ReplacesAStaleLinkButNothingElse) {
    const std::string link = dir_ + "/ttyS0";
    // The link points at a path that does not exist, like one left behind by an earlier run; the
    // device must replace it with a link to its own device.
    ASSERT_EQ(::symlink("/nonexistent/pts/99", link.c_str()), 0);
    {
        SimProcess sim;
        ASSERT_TRUE(sim.Start({"--link", link}));
        EXPECT_EQ(Target(link), sim.DevicePath());
    }
    // Once the block's SimProcess is gone, the link must be gone as well.
    EXPECT_FALSE(IsLink(link));

    const std::string file = dir_ + "/plain";
    std::ofstream(file) << "keep me\n";
    SimProcess sim;
    // A plain file at the link path must be refused with status 1 and keep its contents.
    EXPECT_EQ(sim.Run({"--link", file}), 1);
    EXPECT_NE(sim.Errors().find("not a symbolic link"), std::string::npos) << sim.Errors();
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "keep me");
}

TEST_F(SimProgramTest, BadArgumentsAreRefusedWithAMessage) {
    // A script line with a non-number, used by the --script case below.
    std::ofstream(dir_ + "/bad.txt") << "1 2 x\n";
    // One kind of bad argument per case: values out of range or not whole numbers, an unknown
    // option, a missing or empty link path, and a script that is missing or does not parse.
    const std::vector<std::vector<std::string>> cases = {
        {"--inputs", "0"},       {"--inputs", "256"},         {"--inputs", "four"},
        {"--drop-every", "0"},   {"--delay-ms", "-1"},        {"--delay-us", "1.5"},
        {"--stop-after", "1x"},
        {"--bogus"},             {"--link"},                  {"--link", ""},
        {"--script", dir_ + "/missing.txt"},                  {"--script", dir_ + "/bad.txt"},
    };
    for (const auto& args : cases) {
        SimProcess sim;
        // Bad arguments give status 2, unlike the 1 of a refused link, a message starting with the
        // program's name, and no device.
        EXPECT_EQ(sim.Run(args), 2) << args[0];
        EXPECT_NE(sim.Errors().find("simdevice: "), std::string::npos) << args[0];
        EXPECT_TRUE(sim.DevicePath().empty()) << args[0];
    }
}

}  // namespace
