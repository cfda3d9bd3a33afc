// Smooth replay through the main window: the loop runs inside the toggle's
// handler, so tests stop it, move pages or close the recording from calls
// queued to the message pump it runs after every step.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recording_fixture.h"
#include "runtime/clock.h"
#include "ui/comctrls.h"

namespace {

constexpr ui::TColor Sentinel = 0x123456;

class ReplayTest : public RecordingTest {
protected:
    void Toggle() { Form1->BtnGoSmoothlyClick(nullptr); }

    // Runs `act` from the message pump once `ready` holds (tested after
    // every step and while waiting for one).
    void WhenTrue(std::function<bool()> ready, std::function<void()> act) {
        ui::Application.QueueAsyncCall([this, ready, act] {
            if (ready()) {
                act();
                return;
            }
            WhenTrue(ready, act);
        });
    }
    // ... once the sweep holds `count` samples.
    void When(int32_t count, std::function<void()> act) {
        WhenTrue([count] { return Form1->Fragment.PointCount == count; }, std::move(act));
    }

    void MarkScreen() {
        Form1->Image1->Picture().Bitmap().Canvas().SetPixel(0, 0, Sentinel);
        Form1->Memo1->Lines().SetText("untouched\n");
    }
    bool ChartLaid() const { return Form1->Image1->Picture().Bitmap().Canvas().GetPixel(0, 0) != Sentinel; }
    bool ResultsRecomputed() const { return Form1->Memo1->Lines().Text() != "untouched\n"; }

    void ExpectIdle() {
        EXPECT_FALSE(Form1->GoingSmoothly);
        EXPECT_FALSE(Form1->ReplayRunning);
        EXPECT_FALSE(Form1->BtnGoSmoothly->Down());
    }
};

TEST_F(ReplayTest, DoesNothingWithoutAnOpenRecordingOrWhileRecording) {
    MarkScreen();
    Toggle();  // the script fails on any request
    ExpectIdle();
    EXPECT_FALSE(ChartLaid());

    Open(MakeRecording("run", 10));
    Form1->Stopped = false;  // as while a recording runs
    MarkScreen();
    Toggle();
    ExpectIdle();
    EXPECT_FALSE(ChartLaid());
    EXPECT_EQ(Form1->DataStream->Position(), After(4));

    Form1->Stopped = true;
    Toggle();
    ExpectIdle();
    EXPECT_EQ(Form1->DataStream->Position(), After(9));
}

// Runs from the position after the first page (records 1..4) of a recording
// of n records, to its end.
TEST_F(ReplayTest, RunsToTheStartOfTheLastRecord) {
    const struct {
        int records;
        std::vector<int> sweep;  // what the charts keep
        bool recomputed;         // a full sweep came by
    } cases[] = {
        {7, {5, 6}, false},     // stops before record 7
        {8, {5, 6, 7}, false},  // record 8 is the last
        {9, {}, true},          // 5..8 fill a sweep: results, then a fresh sweep
        {10, {9}, true},        // 5..8 a full sweep, then 9; 10 not drawn
        {5, {5}, false},        // exactly one record after the position: drawn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        Open(MakeRecording("run" + std::to_string(c.records), c.records));
        MarkScreen();
        Toggle();
        ExpectIdle();
        EXPECT_TRUE(ChartLaid());
        EXPECT_EQ(SweepRecords(), c.sweep);
        EXPECT_EQ(ResultsRecomputed(), c.recomputed);
        const int64_t size = 16 + 20 * int64_t(c.records);
        EXPECT_EQ(Form1->DataStream->Position(), c.records == 5 ? size - 8 : size - 28);
    }
}

TEST_F(ReplayTest, CalibratesEachSampleAsLoadDoes) {
    Form1->aCH = {0, 1.5, -2, 0, 10};
    Form1->bCH = {0, 0.5, 2, -1, 0.25};
    Open(MakeRecording("run", 7, 40));
    Toggle();
    const TData& f = Form1->Fragment;
    ASSERT_EQ(f.PointCount, 2);
    for (int i = 0; i < 2; ++i) {
        const int k = 5 + i;
        EXPECT_EQ(f.SampleTime[i], (k - 1) * 40 / 1000.0);
        EXPECT_EQ(f.SampleValue1[i], k * 0.5 + 1.5);
        EXPECT_EQ(f.SampleValue2[i], 2 * k * 2.0 - 2);
        EXPECT_EQ(f.SampleValue3[i], -k * -1.0);
        EXPECT_EQ(f.SampleValue4[i], (100 + k) * 0.25 + 10);
    }
}

TEST_F(ReplayTest, WithNoWholeRecordLeftThePageStaysAsItIs) {
    Form1->NPoints = 10;
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "interrupted" : "complete");
        // The first page holds the whole recording. One without its stop
        // time Open completes, says so, and the page holds all its records.
        const int records = interrupted ? 6 : 5;
        const std::string path = MakeRecording(interrupted ? "cut" : "run", records);
        if (interrupted) std::filesystem::resize_file(path, After(records));
        script_.ExpectOpenDialog(path);
        if (interrupted) {
            rec::TInterruption told;
            told.Interrupted = told.Completed = true;
            told.Records = records;
            script_.ExpectMessage(rec::InterruptionMessage(path, told));
        }
        Form1->OpenClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
        ASSERT_EQ(Form1->DataStream->Position(), After(records));
        MarkScreen();
        Toggle();
        ExpectIdle();
        EXPECT_EQ(Form1->Fragment.PointCount, records);
        EXPECT_EQ(Form1->Fragment.SampleValue1[4], 5);
        EXPECT_EQ(Form1->DataStream->Position(), After(records));
        EXPECT_FALSE(ChartLaid());
        EXPECT_FALSE(ResultsRecomputed());
    }
}

// Toggled again after it ran into the end, the replay keeps the sweep it
// left, as the first one did at the end; a page loaded in between leaves
// the last record to be replayed as any record after a page.
TEST_F(ReplayTest, AgainAfterItRanIntoTheEndTheSweepStays) {
    Open(MakeRecording("run", 10));
    Toggle();
    ASSERT_EQ(SweepRecords(), std::vector<int>{9});
    ASSERT_EQ(Form1->DataStream->Position(), After(9));
    for (int again = 0; again < 2; ++again) {
        MarkScreen();
        Toggle();
        ExpectIdle();
        EXPECT_EQ(SweepRecords(), std::vector<int>{9});
        EXPECT_EQ(Form1->DataStream->Position(), After(9));
        EXPECT_FALSE(ChartLaid());
        EXPECT_FALSE(ResultsRecomputed());
    }

    Form1->LeftClick(nullptr);   // records 2..5
    Form1->RigthClick(nullptr);  // 6..9: the position where the replay ended
    ASSERT_EQ(SweepRecords(), (std::vector<int>{6, 7, 8, 9}));
    MarkScreen();
    Toggle();
    ExpectIdle();
    EXPECT_TRUE(ChartLaid());
    EXPECT_EQ(SweepRecords(), std::vector<int>{10});
    EXPECT_EQ(Form1->DataStream->Position(), After(10));
}

// The loop ends after the step in progress, however it is told to.
TEST_F(ReplayTest, StopsReentrantlyAfterTheStepInProgress) {
    const std::vector<std::function<void()>> stops = {
        [] { Form1->BtnGoSmoothlyClick(nullptr); },
        [] { Form1->GoingSmoothly = false; },
    };
    for (std::size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(i);
        Open(MakeRecording("run", 20));
        When(2, stops[i]);
        Toggle();
        ExpectIdle();
        EXPECT_EQ(SweepRecords(), (std::vector<int>{5, 6}));
        // Forward continues from where the replay stopped.
        EXPECT_EQ(Form1->DataStream->Position(), After(6));
        Form1->RigthClick(nullptr);
        EXPECT_EQ(SweepRecords(), (std::vector<int>{7, 8, 9, 10}));
    }
}

TEST_F(ReplayTest, AStopAndRestartBetweenStepsKeepsOneLoopGoing) {
    Open(MakeRecording("run", 10));
    int depth = 0;
    When(1, [&] {
        Form1->BtnGoSmoothlyClick(nullptr);
        EXPECT_FALSE(Form1->GoingSmoothly);
        Form1->BtnGoSmoothlyClick(nullptr);  // returns at once: no loop inside a loop
        EXPECT_TRUE(Form1->GoingSmoothly);
        EXPECT_TRUE(Form1->BtnGoSmoothly->Down());
        ++depth;
    });
    Toggle();
    EXPECT_EQ(depth, 1);
    ExpectIdle();
    EXPECT_EQ(SweepRecords(), std::vector<int>{9});  // ran to the end
}

TEST_F(ReplayTest, ButtonIsDownWhileRunning) {
    Open(MakeRecording("run", 10));
    bool down = false;
    When(1, [&] {
        down = Form1->BtnGoSmoothly->Down() && Form1->GoingSmoothly;
        Form1->GoingSmoothly = false;
    });
    Toggle();
    EXPECT_TRUE(down);
    ExpectIdle();
}

// A page move between steps: the replay goes on from its position. The page
// left a full sweep in memory, so the next sample starts a new one.
TEST_F(ReplayTest, ContinuesFromAPageMove) {
    Open(MakeRecording("run", 30));
    When(1, [] { Form1->RigthClick(nullptr); });  // from after 5: page 6..9
    WhenTrue([this] { return SweepRecords() == std::vector<int>{10, 11}; }, [] { Form1->GoingSmoothly = false; });
    Toggle();
    ExpectIdle();
    // Records 10 and 11 were replayed into a fresh sweep.
    EXPECT_EQ(SweepRecords(), (std::vector<int>{10, 11}));
    EXPECT_EQ(Form1->DataStream->Position(), After(11));
}

TEST_F(ReplayTest, EndsWhenTheRecordingIsClosedOrReplacedUnderIt) {
    const std::string other = MakeRecording("other", 30);
    const std::vector<std::function<void()>> changes = {
        [] { Form1->DataStream.reset(); },
        [&] {
            script_.ExpectOpenDialog(other);
            Form1->OpenClick(nullptr);
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        Open(MakeRecording("run", 30));
        When(2, changes[i]);
        Toggle();
        ExpectIdle();
    }
    // The other recording is shown from its first page, untouched by the replay.
    EXPECT_EQ(SweepRecords(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Form1->DataStream->Position(), After(4));
}

TEST_F(ReplayTest, PacesStepsByTheInterval) {
    Form1->TimerWorkInterval = 25;
    Open(MakeRecording("run", 8));  // replays records 5, 6, 7
    const int64_t start = rt::MonotonicMs();
    int64_t firstStep = -1;
    When(1, [&] { firstStep = rt::MonotonicMs() - start; });
    Toggle();
    const int64_t elapsed = rt::MonotonicMs() - start;
    EXPECT_EQ(SweepRecords(), (std::vector<int>{5, 6, 7}));
    EXPECT_GE(firstStep, 25);
    EXPECT_GE(elapsed, 3 * 25);
}

}  // namespace
