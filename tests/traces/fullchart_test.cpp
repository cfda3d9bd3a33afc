// The full-recording chart: the redraw from the recording file with its event
// marks, the live strip, and the marker the operator drags.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <numbers>

#include "runtime/textconv.h"
#include "tests/traces/traces_fixture.h"
#include "workstation/fullchart.h"

using namespace tracestest;
using chart::TChartImage;

namespace {

constexpr int kPlotRight = kFullW - 51;  // last column inside the frame

ui::TColor Inverse(ui::TColor c) { return c ^ 0xFFFFFF; }

}  // namespace

TEST(FullChartGeometry, WhichRecordsAreDrawnAndWhere) {
    struct Plan {
        int64_t n;
        int32_t count;
        int64_t step;
    } plans[] = {
        {0, 0, 1},          {1, 1, 1},          {7000, 7000, 1},   {9999, 9999, 1},
        {10000, 10000, 1},  {10001, 5001, 2},   {11998, 5999, 2},  {15000, 7500, 2},
        {19999, 10000, 2},  {20000, 10000, 2},  {20001, 6667, 3},  {25000, 8334, 3},
        {50'000'000, 10000, 5000},              {50'000'001, 9999, 5001},
    };
    for (const Plan& p : plans) {
        const chart::TFullChartPlan got = chart::PlanFullChart(p.n);
        EXPECT_EQ(got.Count, p.count) << p.n;
        EXPECT_EQ(got.Step, p.step) << p.n;
        // The records drawn span the recording: the last one lies within one
        // step of its end.
        if (p.n > 0) {
            const int64_t last = (got.Count - 1) * got.Step;
            EXPECT_LT(last, p.n) << p.n;
            EXPECT_GE(last, p.n - got.Step) << p.n;
        }
    }
    EXPECT_EQ(chart::FullChartX(0, 10000, kFullW), 50);
    EXPECT_EQ(chart::FullChartX(9999, 10000, kFullW), 747);  // 698 * 9999 div 10000 = 697
    EXPECT_EQ(chart::FullChartX(3, 4, kFullW), 573);        // 523.5 truncated
    EXPECT_EQ(chart::MarkerHome(kFullW), 400);

    // Marks between the first point (x = 50, 0 ms) and the last (x = 741,
    // 100,000 ms).
    EXPECT_EQ(chart::EventMarkX(5, 0, 100000, 741), 85);     // 34.55 -> 35
    EXPECT_EQ(chart::EventMarkX(25, 0, 100000, 741), 223);   // 172.75 -> 173
    EXPECT_EQ(chart::EventMarkX(25, 0, 100000, 740), 222);   // 172.5 -> 172, halves to even
    EXPECT_EQ(chart::EventMarkX(0.7, 3000, 3000, 747), 50);  // no span: on the frame
    EXPECT_EQ(chart::EventMarkX(3, 3000, 2000, 747), 50);
}

TEST(FullChartGeometry, AMarkStandsWhereTheTraceShowsItsTime) {
    // Records every 10 ms: an event at the time of a drawn record is marked
    // on that record's point, however the recording is thinned and whatever
    // whole seconds its axis labels read.
    for (int64_t n : {35, 1000, 9999, 11998, 15000, 25000, 1'000'000}) {
        const chart::TFullChartPlan plan = chart::PlanFullChart(n);
        const int64_t lastMs = 10 * (plan.Count - 1) * plan.Step;
        const int32_t xLast = chart::FullChartX(plan.Count - 1, plan.Count, kFullW);
        for (int32_t i : {0, plan.Count / 3, plan.Count / 2, plan.Count - 2, plan.Count - 1}) {
            const double seconds = 0.01 * static_cast<double>(i * plan.Step);
            EXPECT_NEAR(chart::EventMarkX(seconds, 0, lastMs, xLast), chart::FullChartX(i, plan.Count, kFullW), 1)
                << n << " records, point " << i;
        }
    }
}

class FullChart : public RecordingDirTest {
protected:
    std::unique_ptr<TForm1State> s = MakeState();
    ui::TBitmap img{kFullW, kH};
    TChartImage Image3() { return TChartImage(img, kFullW, kH); }
};

TEST_F(FullChart, LongRecordingIsThinnedAndEndsAtTheLastRecordDrawn) {
    // Every third record at the bottom, the others at the top: with step 3
    // only the bottom is ever drawn.
    OpenRecording(*s, 25000, [](int64_t k) { return Record(uint32_t(10 * k), k % 3 ? 1024 : 0); });
    s->DataStream->Seek(8 + 20 * 321);

    ui::TTextRecorder rec;
    chart::ShowFullGraphic(*s, Image3());
    EXPECT_EQ(s->DataStream->Position(), 8 + 20 * 321) << "the browsing position stays";
    EXPECT_EQ(TextsAt(rec.Calls(), 50, kH - 40), std::vector<std::string>{"00:00"});
    // 8,334 points, the last of them record 24,999 at 249.99 s.
    EXPECT_EQ(TextsAt(rec.Calls(), kFullW - 50, kH - 40), std::vector<std::string>{"04:09"});
    EXPECT_EQ(CountColour(img, kPen, 51, 21, kPlotRight, 98), 0);
    EXPECT_EQ(RowsOf(img, kPen, 300, 21, 99), std::vector<int>{99});
}

TEST_F(FullChart, EveryRecordUpToTheLimitThenEveryStepThOne) {
    struct Case {
        int64_t n, spike;
        bool shown;
    } cases[] = {
        {7000, 6999, true},     // all 7,000 drawn, the last one too
        {15000, 14999, false},  // step 2: odd records are skipped
        {15000, 14998, true},   // ... and the even ones are drawn to the end
        {20000, 19999, false},
        {20000, 19998, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " records, spike at " + std::to_string(c.spike));
        OpenRecording(*s, c.n, [&](int64_t k) { return Record(uint32_t(k), k == c.spike ? 1024 : 0); },
                      "r" + std::to_string(c.n) + ".dat");
        chart::ShowFullGraphic(*s, Image3());
        EXPECT_EQ(CountColour(img, kPen, 51, 21, kPlotRight, 90) > 0, c.shown);
    }
}

TEST_F(FullChart, RecordingNotInTheCacheDrawsTheSameChart) {
    // Read in blocks (step 6) and record by record (step 20), the second time
    // with the file's pages dropped from the cache, as when a recording is
    // opened the first time after it was made: its reads are then announced
    // to the kernel ahead of being made, and must take the same records.
    for (const int64_t n : {60000, 200000}) {
        SCOPED_TRACE(std::to_string(n) + " records");
        const std::string name = "cold" + std::to_string(n) + ".dat";
        OpenRecording(*s, n, [](int64_t k) { return Record(uint32_t(10 * k), int32_t((k * 37) % 1000)); }, name);
        s->DataStream->Seek(8 + 20 * 5);
        chart::ShowFullGraphic(*s, Image3());
        const ui::TBitmap cached = img;

        const int fd = ::open(Path(name).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
        chart::InitPictures(*s, Image3(), 0, 1, "", "");
        chart::ShowFullGraphic(*s, Image3());
        EXPECT_EQ(s->DataStream->Position(), 8 + 20 * 5);
        EXPECT_TRUE(SamePixels(img, cached));
    }
}

TEST_F(FullChart, FileWithoutRecordsKeepsTheEmptyFrameAndTheMarker) {
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        s->MarkerX = 123;
        s->MarkerDragging = true;
        ui::TTextRecorder rec;
        chart::ShowFullGraphic(*s, Image3());
        EXPECT_TRUE(TextsAt(rec.Calls(), 50, kH - 40).empty());
        EXPECT_TRUE(TextsAt(rec.Calls(), kFullW - 50, kH - 40).empty());
        EXPECT_EQ(CountColour(img, kPen, 0, 0, kFullW - 1, kH - 1), 0);
        EXPECT_EQ(s->MarkerX, 400);
        EXPECT_FALSE(s->MarkerDragging);
        EXPECT_EQ(Px(img, 400, 1), Inverse(kBack));
        EXPECT_EQ(Px(img, 400, 2), kBack);
        EXPECT_EQ(Px(img, 400, kH - 1), Inverse(kBack));  // down to the bottom row
        EXPECT_EQ(Px(img, 400, 20), kAxis);  // dots on odd rows leave the frame line whole
    };
    check("no recording open");
    WriteZeros(Path("empty.dat"), 0);
    s->DataStream = rec::RecordingStream::Open(Path("empty.dat"));
    check("0 bytes");
    WriteZeros(Path("start.dat"), 8);
    s->DataStream = rec::RecordingStream::Open(Path("start.dat"));
    check("start time only");
    WriteZeros(Path("short.dat"), 35);
    s->DataStream = rec::RecordingStream::Open(Path("short.dat"));
    check("35 bytes");
}

TEST_F(FullChart, TraceIsTheChosenChannelCalibratedNowAndRoundedToWholeUnits) {
    OpenRecording(*s, 100, [](int64_t k) { return Record(uint32_t(k), 0, 0, 101, 0); });
    s->Max[5] = 79;  // y = 99 - v
    s->aCH[3] = 0;
    s->bCH[3] = 0.5;  // 50.5, rounded to 50 (not 51, not left at 50.5 -> y 48)
    s->FullCH = 3;
    chart::ShowFullGraphic(*s, Image3());
    EXPECT_EQ(RowsOf(img, kPen, 300, 21, 99), std::vector<int>{49});

    s->aCH[3] = 1;  // 51.5 -> 52
    chart::ShowFullGraphic(*s, Image3());
    EXPECT_EQ(RowsOf(img, kPen, 300, 21, 99), std::vector<int>{47});

    s->FullCH = 1;
    chart::ShowFullGraphic(*s, Image3());
    EXPECT_EQ(RowsOf(img, kPen, 300, 21, 99), std::vector<int>{99});

    s->Min[5] = s->Max[5] = 40;
    ASSERT_NO_THROW(chart::ShowFullGraphic(*s, Image3()));
    EXPECT_EQ(RowsOf(img, kPen, 300, 21, 99), std::vector<int>{21});
}

TEST_F(FullChart, SevenEventsCycleTheirTextRowsAndAlternateTheirTimeRows) {
    OpenRecording(*s, 101, [](int64_t k) { return Record(uint32_t(1000 * k), 0); });  // 0 .. 100 s
    s->LabelsFlag = true;
    const double times[] = {5, 15, 25, 35, 45, 55, 65.4};
    for (int k = 0; k < 7; ++k) s->EventTable.Add(times[k], "Ev" + std::to_string(k + 1));

    ui::TTextRecorder rec;
    chart::ShowFullGraphic(*s, Image3());
    SavePicture(img, "full-events");
    const int32_t xLast = chart::FullChartX(100, 101, kFullW);
    const int textRows[] = {5, 20, 35, 50, 65, 80, 5};
    const int timeRows[] = {kH - 20, kH - 30, kH - 20, kH - 30, kH - 20, kH - 30, kH - 20};
    const char* timeTexts[] = {"00:05", "00:15", "00:25", "00:35", "00:45", "00:55", "01:05"};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("event " + std::to_string(k + 1));
        const int x = chart::EventMarkX(times[k], 0, 100000, xLast);
        EXPECT_EQ(TextsAt(rec.Calls(), x + 3, textRows[k]), std::vector<std::string>{"Ev" + std::to_string(k + 1)});
        EXPECT_EQ(TextsAt(rec.Calls(), x + 3, timeRows[k]), std::vector<std::string>{timeTexts[k]});
        // A dotted line in the axis colour down the whole picture.
        EXPECT_EQ(Px(img, x, 0), kBack);
        EXPECT_EQ(Px(img, x, 1), kAxis);
        EXPECT_EQ(Px(img, x, 2), kBack);
        EXPECT_EQ(Px(img, x, kH - 1), kAxis);
    }
    for (const ui::TTextCall& c : rec.Calls()) {
        if (c.Text.rfind("Ev", 0) == 0) {
            EXPECT_EQ(c.BrushStyle, ui::bsClear) << c.Text;
        }
    }
    EXPECT_EQ(img.Canvas().Brush.Style, ui::bsClear) << "left clear for what follows";

    s->LabelsFlag = false;
    rec.Clear();
    chart::ShowFullGraphic(*s, Image3());
    for (const ui::TTextCall& c : rec.Calls()) EXPECT_EQ(c.Text.rfind("Ev", 0), std::string::npos);
    EXPECT_EQ(Px(img, chart::EventMarkX(5, 0, 100000, xLast), 1), kBack);
    EXPECT_EQ(img.Canvas().Brush.Style, ui::bsSolid);
}

TEST_F(FullChart, RecordingShorterThanOneSecondMarksItsEventsOnItsTrace) {
    // 0 .. 490 ms: both axis labels read 00:00, yet the marks stand at the
    // points of records 20 and 40, not on the frame.
    OpenRecording(*s, 50, [](int64_t k) { return Record(uint32_t(10 * k), 512); });
    s->LabelsFlag = true;
    s->EventTable.Add(0.2, "a");
    s->EventTable.Add(0.4, "b");
    s->EventTable.Count = 250;  // a damaged count reads only the table's slots
    ui::TTextRecorder rec;
    ASSERT_NO_THROW(chart::ShowFullGraphic(*s, Image3()));
    // Apart from the frame's texts and the two time labels, every text is an
    // event's text or time, beside its mark: the two events at their
    // records, the 98 empty slots (time 0) on x = 50.
    const std::pair<int, int> chartTexts[] = {{1, 1}, {20, 15}, {20, kH - 55}, {kFullW - 50, kH - 20},
                                              {50, kH - 40}, {kFullW - 50, kH - 40}};
    std::map<int, int> marks;
    for (const ui::TTextCall& c : rec.Calls()) {
        if (std::find(std::begin(chartTexts), std::end(chartTexts), std::pair(c.X, c.Y)) != std::end(chartTexts))
            continue;
        ++marks[c.X - 3];
    }
    EXPECT_EQ(marks, (std::map<int, int>{{50, 2 * (TPhysEvent::Slots - 2)},
                                         {chart::FullChartX(20, 50, kFullW), 2},
                                         {chart::FullChartX(40, 50, kFullW), 2}}));

    // A single record has no span: its marks stand on the frame.
    OpenRecording(*s, 1, [](int64_t) { return Record(0, 512); }, "one.dat");
    rec.Clear();
    ASSERT_NO_THROW(chart::ShowFullGraphic(*s, Image3()));
    marks.clear();
    for (const ui::TTextCall& c : rec.Calls())
        if (std::find(std::begin(chartTexts), std::end(chartTexts), std::pair(c.X, c.Y)) == std::end(chartTexts))
            ++marks[c.X - 3];
    EXPECT_EQ(marks, (std::map<int, int>{{50, 2 * TPhysEvent::Slots}}));
}

TEST_F(FullChart, MarkerIsGrabbedWithinFivePixelsAndErasesItselfWhereItWas) {
    OpenRecording(*s, 2000, [](int64_t k) {
        return Record(uint32_t(10 * k), int32_t(512 + 400 * std::sin(k * 2 * std::numbers::pi / 160)));
    });
    s->GridFlag = true;
    chart::ShowFullGraphic(*s, Image3());
    const ui::TBitmap withMarker = img;
    chart::CaseADDrawing(Image3(), 400);
    const ui::TBitmap clean = img;
    EXPECT_FALSE(SamePixels(clean, withMarker));
    chart::CaseADDrawing(Image3(), 400);
    EXPECT_TRUE(SamePixels(img, withMarker)) << "not-xor: a second line restores the picture";

    struct Press {
        int x;
        bool grabs;
    } presses[] = {{405, true}, {406, false}, {395, true}, {394, false}, {400, true}};
    for (const Press& p : presses) {
        s->MarkerDragging = false;
        chart::Image3MouseDown(*s, ui::mbRight, p.x);
        EXPECT_EQ(s->MarkerDragging, p.grabs) << p.x;
    }

    // Held: follows the mouse within 50..W - 50 only.
    for (int x : {300, 30, 800, 751, 49}) chart::Image3MouseMove(*s, Image3(), x);
    EXPECT_EQ(s->MarkerX, 300);
    chart::CaseADDrawing(Image3(), 300);
    EXPECT_TRUE(SamePixels(img, clean)) << "nothing left at 400, one marker at 300";
    chart::CaseADDrawing(Image3(), 300);
    for (int x : {50, 750}) {
        chart::Image3MouseMove(*s, Image3(), x);
        EXPECT_EQ(s->MarkerX, x);
    }

    chart::Image3MouseUp(*s, ui::mbLeft);
    EXPECT_FALSE(s->MarkerDragging);
    chart::Image3MouseMove(*s, Image3(), 500);
    EXPECT_EQ(s->MarkerX, 750);
    SavePicture(img, "full-marker");
}

TEST_F(FullChart, DragOnAChartLaidWithoutTheMarkerPenLeavesSolidLines) {
    // As after Start: the chart laid anew, the marker not shown, MarkerX kept.
    s->MarkerX = 400;
    chart::InitPictures(*s, Image3(), 0, 1024, "t", "v");
    chart::Image3MouseDown(*s, ui::mbLeft, 402);
    chart::Image3MouseMove(*s, Image3(), 300);
    EXPECT_EQ(RowsOf(img, kAxis, 400, 1, 10).size(), 10u);
    EXPECT_EQ(RowsOf(img, kAxis, 300, 1, 10).size(), 10u);
}

TEST_F(FullChart, LiveStepPlotsTheMiddleSampleAtTheRightAndScrollsLeft) {
    s->NPoints = 1000;
    s->Fragment.PointCount = 1000;
    s->FullCH = 2;
    for (int i = 0; i < 1000; ++i) {
        s->Fragment.SampleTime[i] = 0.01 * i;
        s->Fragment.SampleValue2[i] = 0;
    }
    s->Fragment.SampleValue2[499] = 1024;  // sample 500 = 1000 div 2
    chart::InitPictures(*s, Image3(), 0, 1024, "t", "v");
    img.Canvas().Pixels(52, 50) = ui::clRed;
    img.Canvas().Pixels(51, 60) = ui::clRed;
    img.Canvas().Pixels(kFullW - 51, 70) = ui::clRed;

    ui::TTextRecorder rec;
    chart::ShowFullDinamicGraphic(*s, Image3());
    EXPECT_EQ(TextsAt(rec.Calls(), kFullW - 50, kH - 40), std::vector<std::string>{"00:10"});  // 9.99 s
    EXPECT_EQ(Px(img, kFullW - 53, 21), kPen);
    EXPECT_EQ(Px(img, kFullW - 52, 21), kBack);
    EXPECT_EQ(CountColour(img, kPen, 0, 0, kFullW - 1, kH - 1), 1);
    EXPECT_EQ(Px(img, 51, 50), ui::clRed);              // moved one pixel left
    EXPECT_EQ(Px(img, 52, 50), kBack);
    EXPECT_EQ(Px(img, 51, 60), kBack);                  // the left column is lost
    EXPECT_EQ(Px(img, kFullW - 52, 70), ui::clRed);     // W - 52 takes what W - 51 held
    EXPECT_EQ(Px(img, kFullW - 51, 70), ui::clRed);
    for (int x = 50; x <= kFullW - 50; ++x) {
        ASSERT_EQ(Px(img, x, 20), kAxis) << x;  // the frame stays
        ASSERT_EQ(Px(img, x, kH - 50), kAxis) << x;
    }

    // 700 sweeps fill the strip; each dot ends one column further left.
    for (int sweep = 1; sweep < 100; ++sweep) chart::ShowFullDinamicGraphic(*s, Image3());
    EXPECT_EQ(Px(img, kFullW - 53 - 99, 21), kPen);
    EXPECT_EQ(CountColour(img, kPen, 0, 0, kFullW - 1, kH - 1), 100);
    SavePicture(img, "full-live");

    s->Fragment.PointCount = 0;  // an empty sweep has no sample to show
    const ui::TBitmap before = img;
    chart::ShowFullDinamicGraphic(*s, Image3());
    EXPECT_TRUE(SamePixels(img, before));
}
