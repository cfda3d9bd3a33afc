/*
 * Checks the runtime clock and file-name helpers against the system clock, a swapped-in fake clock
 * and the running test binary. The performance counter reports microseconds of wall time at a
 * fixed frequency of 1e6, and the tick count converts it to milliseconds. SetWallClockSource
 * replaces the process-wide microsecond source and returns the one before, so a test that swaps it
 * must put the old one back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>

#include "runtime/clock.h"
#include "runtime/files.h"

namespace {

// Read through FakeWallClock, so each case sets it before calling GETNTICKCOUNT.
int64_t g_fakeMicroseconds = 0;
int64_t FakeWallClock() { return g_fakeMicroseconds; }

TEST(Clock, PerformanceCounterIsTheWallClockInMicroseconds) {
    int64_t freq = 0;
    EXPECT_TRUE(rt::QUERYPERFORMANCEFREQUENCY(freq));
    EXPECT_EQ(freq, 1000000);

    int64_t counter = 0;
    EXPECT_TRUE(rt::QUERYPERFORMANCECOUNTER(counter));
    // Counter / 1e6 gives seconds since the epoch, compared with time() within 3 s; ticks are
    // milliseconds, hence the 3000 ms tolerance.
    EXPECT_NEAR(static_cast<double>(counter) / 1e6, static_cast<double>(std::time(nullptr)), 3.0);
    EXPECT_NEAR(static_cast<double>(rt::GETNTICKCOUNT(freq)), static_cast<double>(std::time(nullptr)) * 1000.0, 3000.0);
}

TEST(Clock, TickCountArithmetic) {
    // Kept so it can be restored afterwards; the last check confirms the real clock is back.
    const rt::MicrosecondSourceFn previous = rt::SetWallClockSource(&FakeWallClock);
    struct Case {
        int64_t counter, frequency, ticks;
    };
    // Ticks are counter · 1000 / frequency, truncated: 1'999 · 1000 / 1'000'000 = 1.999 gives 1; a
    // frequency of −5 also gives 1'234, as for 0.
    const Case cases[] = {
        {1'323'377'999'123'456, 1'000'000, 1'323'377'999'123},  // microsecond part truncated
        {1'999, 1'000'000, 1},
        {-1'500, 1'000'000, -1},                   // "div" truncates towards zero
        {1'234'567, 0, 1'234},                     // no division by zero: taken as 1e6
        {1'234'567, -5, 1'234},
        {INT64_MAX, 1'000'000, INT64_MAX / 1000},  // no overflow in the product
        {INT64_MAX, 1, INT64_MAX},                 // quotient beyond 64 bits is clamped
        {INT64_MIN, 1, INT64_MIN},
    };
    for (const Case& c : cases) {
        g_fakeMicroseconds = c.counter;
        EXPECT_EQ(rt::GETNTICKCOUNT(c.frequency), c.ticks) << c.counter << " / " << c.frequency;
    }
    rt::SetWallClockSource(previous);
    int64_t counter = 0;
    rt::QUERYPERFORMANCECOUNTER(counter);
    EXPECT_NEAR(static_cast<double>(counter) / 1e6, static_cast<double>(std::time(nullptr)), 3.0);
}

TEST(Clock, MonotonicNeverGoesBack) {
    int64_t last = rt::MonotonicMs();
    const int64_t start = last;
    // Busy-waits about 20 ms of monotonic time, comparing each reading with the one before.
    while (last - start < 20) {
        const int64_t now = rt::MonotonicMs();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(Files, NameHelpers) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
        const char* changed;  // ChangeFileExt(path, ".evt")
    };
    // The folder keeps its trailing slash, and the extension comes from the last dot of the name
    // part only, so "/a.b/run" has none and ChangeFileExt appends.
    const Case cases[] = {
        {"/a/b/prog", "/a/b/", "prog", "", "/a/b/prog.evt"},
        {"/a/b/run.dat", "/a/b/", "run.dat", ".dat", "/a/b/run.evt"},
        {"/a.b/run", "/a.b/", "run", "", "/a.b/run.evt"},
        {"run.tar.gz", "", "run.tar.gz", ".gz", "run.tar.evt"},
        {"/x/", "/x/", "", "", "/x/.evt"},
        {"", "", "", "", ".evt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(rt::ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(rt::ExtractFileName(c.path), c.name);
        EXPECT_EQ(rt::ExtractFileExt(c.path), c.ext);
        EXPECT_EQ(rt::ChangeFileExt(c.path, ".evt"), c.changed);
    }
}

TEST(Files, ExePathAndExistence) {
    const std::string exe = rt::ExePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    // Ties the test to the executable's build name.
    EXPECT_EQ(rt::ExtractFileName(exe), "test_runtime");
    EXPECT_TRUE(rt::FileExists(exe));
    EXPECT_TRUE(rt::DirectoryExists(rt::ExtractFilePath(exe)));
    EXPECT_FALSE(rt::FileExists(rt::ExtractFilePath(exe)));  // a folder is not a file
    EXPECT_FALSE(rt::FileExists(exe + ".missing"));
    EXPECT_FALSE(rt::FileExists(""));
    EXPECT_FALSE(rt::DirectoryExists(exe));
}

}  // namespace
