// The histogram and linear rhythmogram through the main window: the numbers
// are typed into DlgHistParam, and DlgHist's memo and pictures are read when
// it is shown.
//
// The standard fragment samples every 5 ms (i / 200 s) and channel 2 carries
// pulses whose peak windows start at samples 0, 31, 64, 95 and 128: peaks at
// 0, 0.155, 0.320, 0.475 and 0.640 s, so the RR series is 0.155, 0.165,
// 0.155, 0.165, 0.165 s.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "../support/pictures.h"
#include "analysis/dlghist.h"
#include "analysis/dlghistparam.h"
#include "analysis/histogram.h"
#include "ui/clipbrd.h"
#include "ui/extctrls.h"
#include "ui/stdctrls.h"
#include "workstation/recording.h"

namespace {

using Lines = std::vector<std::string>;
using picturetest::CountColour;

constexpr ui::TColor Trace = 0x0000FF;

const Lines kAlternatingBeatLines = {"HR = 373 1/Min", "Mo = 161.000 ms", "AMo = 61.5 %",
                              "SDNN = 5.477", "MxDMn = 10.000 ms", "MxRMn = 1.065"};

struct Entry {
    std::string minRR = "100", maxRR = "200", nInt = "10";
    int item = 1;  // channel combo item; -1 types a text naming no channel
};

class HistTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->PenGraphColor = Trace;
        // Any open recording will do: the command reads only the Fragment.
        const std::string path = (dir_ / "run.dat").string();
        const SampleRecord records[3] = {};
        rec::WriteRecordingFile(path, 0.25, records, 3, 0.75);
        Form1->DataStream = rec::RecordingStream::Open(path);
        FillFragment(140, {0, 31, 64, 95, 128});
    }

    static void FillFragment(int n, const std::vector<int>& starts) {
        TData& f = Form1->Fragment;
        f.PointCount = n;
        for (int i = 0; i < n; ++i) {
            f.SampleTime[i] = i / 200.0;
            for (int c = 1; c <= 4; ++c) f.Channel(c)[i] = 0;
        }
        for (int k : starts) {
            f.Channel(2)[k + 1] = 1;
            f.Channel(2)[k + 2] = 2;
            f.Channel(2)[k + 3] = 1;
        }
    }

    // Answers the parameter dialog with `e` and closes the result dialog;
    // with tooFewBeats, the command answers with the message instead.
    void Run(const Entry& e, bool invalid = false, bool tooFewBeats = false) {
        script_.ExpectModal("DlgHistParam", [e](ui::TForm&) {
            TDlgHistParam& d = *DlgHistParam;
            d.Edit2->TypeText(e.minRR);
            d.Edit3->TypeText(e.maxRR);
            d.Edit4->TypeText(e.nInt);
            if (e.item >= 0)
                d.ComboCH->Select(e.item);
            else
                d.ComboCH->TypeText("Канал 9");
        });
        if (invalid) script_.ExpectMessage("Invalid parameter!");
        if (tooFewBeats)
            script_.ExpectMessage("Too few beats in the fragment for this analysis!");
        else
            script_.ExpectModal("DlgHist", {}, ui::mrClose);
        Form1->HistClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
    }

    static Lines Result() { return DlgHist->Memo1->Lines().Lines(); }
    static const ui::TBitmap& Histogram() { return DlgHist->Image1->Picture().Bitmap(); }
    static const ui::TBitmap& Rhythm() { return DlgHist->Image2->Picture().Bitmap(); }
    // Trace-coloured pixels in the plot area of a 600 x 150 picture, between
    // columns x0 and x1.
    static int TraceIn(const ui::TBitmap& b, int x0, int x1) { return CountColour(b, Trace, x0, 21, x1, 99); }
};

TEST_F(HistTest, AlternatingBeatsGiveTheSixLinesBarsAndRhythmogram) {
    // The dialog shows its defaults and "Канал 2" before every showing.
    for (int run = 0; run < 2; ++run) {
        script_.ExpectModal("DlgHistParam", [](ui::TForm&) {
            TDlgHistParam& d = *DlgHistParam;
            EXPECT_EQ(d.ComboCH->ItemIndex(), 1);
            EXPECT_EQ(d.Edit2->Text(), "100");
            EXPECT_EQ(d.Edit3->Text(), "200");
            EXPECT_EQ(d.Edit4->Text(), "10");
            d.Edit4->TypeText("5");
            d.ComboCH->Select(0);
        }, ui::mrCancel);
        Form1->HistClick(nullptr);
    }
    Run({});
    EXPECT_EQ(Result(), kAlternatingBeatLines);

    const ui::TBitmap& h = Histogram();
    ASSERT_EQ(h.Width(), 600);
    ASSERT_EQ(h.Height(), 150);
    // Bins of 10 ms are 50 pixels wide from x = 50: bin 5 (150..160 ms) at
    // 300..350 holds 38.5 %, bin 6 at 350..400 holds 61.5 % of YMax = 70, so
    // its top is near row 100 - 80 * 61.5 / 70 = 30; the other bins are empty.
    EXPECT_GT(TraceIn(h, 352, 398), 0);
    EXPECT_GT(TraceIn(h, 302, 348), 0);
    EXPECT_EQ(TraceIn(h, 52, 298), 0);
    EXPECT_EQ(TraceIn(h, 402, 548), 0);
    EXPECT_GT(CountColour(h, Trace, 360, 33, 390, 40), 0);   // bin 6 reaches above row 40
    EXPECT_EQ(CountColour(h, Trace, 310, 21, 340, 50), 0);   // bin 5 stays below row 50
    // The rhythmogram spans the whole plot width, from the first peak to the last.
    const ui::TBitmap& r = Rhythm();
    EXPECT_GT(TraceIn(r, 50, 60), 0);
    EXPECT_GT(TraceIn(r, 540, 550), 0);
    picturetest::SavePicture(h, "histogram", "histogram");
    picturetest::SavePicture(r, "histogram", "rhythmogram");
}

TEST_F(HistTest, ABadNumberGivesAllDefaultsAndOneMessage) {
    const Entry bad[] = {
        {"150.5", "200", "10"},
        {"", "200", "10"},
        {"150", "abc", "2"},   // the valid first field is dropped as well
        {"150", "170", "1,0"},
        // Ranges and bin counts that allow no histogram.
        {"200", "100", "10"},
        {"150", "150", "10"},
        {"100", "200", "0"},
        {"100", "200", "-5"},
        {"100", "200", "100001"},
        {"100", "200", "2147483647"},
    };
    for (const Entry& e : bad) {
        SCOPED_TRACE(e.minRR + "|" + e.maxRR + "|" + e.nInt);
        DlgHist->Memo1->Lines().Clear();
        Run(e, true);
        EXPECT_EQ(Result(), kAlternatingBeatLines);
    }
}

TEST_F(HistTest, RangeAndBinsChangeOnlyTheHistogramAndAMo) {
    struct Case {
        Entry e;
        std::string amo;
    };
    const Case cases[] = {
        // Two bins: 150..160 and 160..170 ms hold the two interval lengths.
        {{"150", "170", "2"}, "AMo = 61.5 %"},
        // One bin holds everything in range, and no bar is drawn.
        {{"100", "200", "1"}, "AMo = 100.0 %"},
        // The 155 ms intervals lie below the range and are left out.
        {{"160", "200", "10"}, "AMo = 100.0 %"},
        // No interval in range: every bin is empty.
        {{"1000", "2000", "10"}, "AMo = 0.0 %"},
        // The most bins allowed, 1 us wide: each interval length in one bin.
        {{"100", "200", "100000"}, "AMo = 61.5 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e.minRR + "|" + c.e.maxRR + "|" + c.e.nInt);
        Run(c.e);
        Lines expected = kAlternatingBeatLines;
        expected[2] = c.amo;
        EXPECT_EQ(Result(), expected);
    }
}

TEST_F(HistTest, PicturesForUnusualRanges) {
    // One bin: the shares give YMax 110 but no bar.
    Run({"100", "200", "1"});
    EXPECT_EQ(TraceIn(Histogram(), 52, 548), 0);
    EXPECT_GT(TraceIn(Rhythm(), 52, 548), 0);

    // Out-of-range intervals lie on the frame's bottom edge of the rhythmogram.
    Run({"160", "200", "10"});
    EXPECT_GT(CountColour(Rhythm(), Trace, 50, 100, 60, 100), 0);

    // No interval in range: the frame without bars.
    Run({"1000", "2000", "10"});
    EXPECT_EQ(TraceIn(Histogram(), 52, 548), 0);

    // A reversed range is refused: the pictures of the defaults.
    Run({});
    const ui::TBitmap histogram = Histogram(), rhythm = Rhythm();
    Run({"200", "100", "10"}, true);
    EXPECT_TRUE(picturetest::SamePixels(Histogram(), histogram));
    EXPECT_TRUE(picturetest::SamePixels(Rhythm(), rhythm));
}

TEST_F(HistTest, IntervalsOfOneWholeLengthFallIntoOneBin) {
    // Peaks 30 samples (150 ms) apart: as differences of times in seconds the
    // intervals come out as 0.15, 0.14999999999999997, 0.15000000000000002,
    // ... All belong to the bin 150..160 ms; none to 140..150.
    std::vector<int> starts;
    for (int k = 0; k < 12; ++k) starts.push_back(30 * k);
    FillFragment(340, starts);
    Run({});
    EXPECT_EQ(Result(), (Lines{"HR = 400 1/Min", "Mo = 150.000 ms", "AMo = 100.0 %", "SDNN = 0.000",
                               "MxDMn = 0.000 ms", "MxRMn = 1.000"}));
    EXPECT_EQ(TraceIn(Histogram(), 252, 298), 0);
    EXPECT_GT(TraceIn(Histogram(), 302, 348), 0);
}

TEST_F(HistTest, TwoPeaksGiveOneIntervalTwice) {
    FillFragment(60, {5, 45});  // peaks at 0.025 and 0.225 s: RR = 200 ms
    Run({"100", "300", "10"});
    EXPECT_EQ(Result(), (Lines{"HR = 300 1/Min", "Mo = 200.000 ms", "AMo = 100.0 %", "SDNN = 0.000",
                               "MxDMn = 0.000 ms", "MxRMn = 1.000"}));
}

TEST_F(HistTest, FewerThanTwoPeaksAreAnsweredWithAMessageAndNoResultWindow) {
    Run({});
    const ui::TBitmap histogram = Histogram(), rhythm = Rhythm();
    const struct {
        const char* what;
        int samples;
        std::vector<int> starts;
        int item;
    } cases[] = {
        {"one peak", 60, {5}, 1},
        {"fewer than five samples", 4, {0}, 1},
        {"a channel text naming no channel", 140, {0, 31, 64, 95, 128}, -1},
        {"a channel without pulses", 140, {0, 31, 64, 95, 128}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillFragment(c.samples, c.starts);
        Run({"100", "200", "10", c.item}, false, true);
        // The result dialog, not shown, keeps the last results.
        EXPECT_EQ(Result(), kAlternatingBeatLines);
        EXPECT_TRUE(picturetest::SamePixels(Histogram(), histogram));
        EXPECT_TRUE(picturetest::SamePixels(Rhythm(), rhythm));
    }
}

TEST_F(HistTest, CancelOrNoRecordingLeavesTheEarlierResult) {
    Run({});
    const ui::TBitmap before = Histogram();
    script_.ExpectModal("DlgHistParam", {}, ui::mrCancel);
    Form1->HistClick(nullptr);
    EXPECT_EQ(Result(), kAlternatingBeatLines);
    EXPECT_TRUE(picturetest::SamePixels(before, Histogram()));

    Form1->DataStream.reset();
    Form1->HistClick(nullptr);  // nothing is shown: the script expects nothing
    EXPECT_EQ(Result(), kAlternatingBeatLines);
    EXPECT_TRUE(script_.Seen().size() > 0);
}

TEST_F(HistTest, EachCopyItemCopiesItsOwnPicture) {
    Run({});
    DlgHist->ItemSave1->Click();
    ASSERT_TRUE(ui::Clipboard.HasPicture());
    EXPECT_TRUE(picturetest::SamePixels(ui::Clipboard.Picture(), Histogram()));
    DlgHist->ItemSave2->Click();
    EXPECT_TRUE(picturetest::SamePixels(ui::Clipboard.Picture(), Rhythm()));
    EXPECT_FALSE(picturetest::SamePixels(Histogram(), Rhythm()));
}

TEST(HistValueAxis, TenAboveTheLargestShareCutToTens) {
    const struct {
        double share;
        int32_t yMax;
    } cases[] = {{61.5, 70}, {40, 50}, {0, 10}, {9.99, 10}, {100, 110}, {std::nan(""), 10}};
    for (const auto& c : cases) EXPECT_EQ(histogram::ValueAxisLimit(c.share), c.yMax) << c.share;
}

}  // namespace
