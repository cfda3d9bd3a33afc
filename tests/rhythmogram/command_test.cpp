// The correlation rhythmogram through the main window: the scripted person
// opens a recording, answers DlgRitmParam and closes DlgRitm; the result
// lines and the picture are checked.
//
// Record k of the fixture is taken at 5 k ms. Channel 2 carries pulses
// (0, 1, 2, 1, 0) starting at chosen records, so the peak detector stores
// each pulse at its starting record; channel 1 is flat (no peaks).

#include <filesystem>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "../support/pictures.h"
#include "analysis/dlgritm.h"
#include "analysis/dlgritmparam.h"
#include "analysis/rhythmogram.h"
#include "ui/clipbrd.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

constexpr ui::TColor kBack = 0xFFFFFF;
constexpr ui::TColor kPen = 0x0000FF;
constexpr ui::TColor kAxis = 0x00AA00;

using Lines = std::vector<std::string>;

// Peaks at 0.000, 0.155, 0.320, 0.475 and 0.640 s: RR 0.155, 0.165, 0.155,
// 0.165, 0.165 s.
const std::vector<int> kFiveAlternatingPeaks{0, 31, 64, 95, 128};
const Lines kFiveAlternatingLines{"a = 10", "b = 3", "a/b = 3.333"};

struct TEntries {
    std::string min = "100", max = "200";
    int channel = 1;  // item index; -1 types a text that names none
};

class RhythmogramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->NPoints = 400;
        Form1->BrushGraphColor = kBack;
        Form1->PenGraphColor = kPen;
        Form1->AxisGraphColor = kAxis;
        Form1->GridFlag = false;
        UseIdentityCalibration();
    }

    void OpenPulses(const std::vector<int>& starts, int n = 140) {
        std::vector<SampleRecord> records(n);
        for (int k = 0; k < n; ++k) records[k] = {uint32_t(k) * 5, {7, 0, 0, 0}};
        for (int s : starts) {
            records[s + 1].Value[1] = 1;
            records[s + 2].Value[1] = 2;
            records[s + 3].Value[1] = 1;
        }
        const std::string path = (dir_ / "pulses.dat").string();
        rec::WriteRecordingFile(path, 0.25, records.data(), n, 0.75);
        rec::WriteEventFile((dir_ / "pulses.evt").string(), TPhysEvent{});
        OpenThroughDialog(path);
    }

    // Answers the parameter dialog with `e` and closes the result dialog;
    // with tooFewBeats, the command answers with the message instead.
    void Run(const TEntries& e, bool invalid = false, bool tooFewBeats = false) {
        script_.ExpectModal("DlgRitmParam", [e](ui::TForm&) {
            TDlgRitmParam& d = *DlgRitmParam;
            d.Edit2->TypeText(e.min);
            d.Edit3->TypeText(e.max);
            if (e.channel >= 0)
                d.ComboCH->Select(e.channel);
            else
                d.ComboCH->TypeText("Канал 9");
        });
        if (invalid) script_.ExpectMessage("Invalid parameter!");
        if (tooFewBeats)
            script_.ExpectMessage("Too few beats in the fragment for this analysis!");
        else
            script_.ExpectModal("DlgRitm", {}, ui::mrClose);
        Form1->RitmClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
    }

    static Lines Result() { return DlgRitm->Memo1->Lines().Lines(); }
    static const ui::TBitmap& Picture() { return DlgRitm->Image->Picture().Bitmap(); }
    static ui::TColor Pixel(int x, int y) { return Picture().Canvas().GetPixel(x, y); }

    // The outline of the square drawn for a point at (px, py): the rectangle
    // (px - 2, py - 2)..(px + 2, py + 2) with its right and bottom bounds
    // excluded. (Its inside is the background, unless the curve crosses it.)
    static void ExpectSquare(int px, int py) {
        SCOPED_TRACE("square at " + std::to_string(px) + "," + std::to_string(py));
        EXPECT_EQ(Pixel(px - 2, py - 2), kPen);
        EXPECT_EQ(Pixel(px + 1, py - 2), kPen);
        EXPECT_EQ(Pixel(px - 2, py + 1), kPen);
        EXPECT_EQ(Pixel(px + 1, py + 1), kPen);
        EXPECT_NE(Pixel(px + 2, py + 2), kPen);
        EXPECT_NE(Pixel(px - 3, py - 3), kPen);
    }

    // Texts drawn on the result picture during `run`.
    template <class F>
    static std::vector<ui::TTextCall> TextsOf(F run) {
        ui::TTextRecorder recorder;
        run();
        std::vector<ui::TTextCall> out;
        for (const ui::TTextCall& c : recorder.Calls())
            if (c.Canvas == &Picture().Canvas()) out.push_back(c);
        return out;
    }

    static bool HasText(const std::vector<ui::TTextCall>& texts, int x, int y, const std::string& s) {
        for (const ui::TTextCall& c : texts)
            if (c.X == x && c.Y == y && c.Text == s) return true;
        return false;
    }
};

TEST_F(RhythmogramTest, FiveAlternatingPeaksGiveTheSquaresTheCurveAndTheLines) {
    OpenPulses(kFiveAlternatingPeaks);
    const auto texts = TextsOf([&] { Run(TEntries{}); });

    EXPECT_EQ(Result(), kFiveAlternatingLines);
    ASSERT_EQ(Picture().Width(), 565);
    ASSERT_EQ(Picture().Height(), 231);
    EXPECT_TRUE(HasText(texts, 50, 191, "100"));
    EXPECT_TRUE(HasText(texts, 515, 191, "200"));

    // Four squares, two of them at the same place; the last one, (0.165,
    // 0.165), lies on the identity line.
    ExpectSquare(306, 76);
    ExpectSquare(352, 92);
    ExpectSquare(352, 76);
    // Filled with the background brush, where the curve does not cross.
    EXPECT_EQ(Pixel(306, 76), kBack);
    EXPECT_EQ(Pixel(305, 75), kBack);

    // Identity line beneath: from (50, 181) towards (515, 20); at x = 200 it
    // passes y = 129.06.
    bool onLine = false;
    for (int y = 128; y <= 130; ++y) onLine = onLine || Pixel(200, y) == kAxis;
    EXPECT_TRUE(onLine);

    // The curve over everything: centre (329, 84), reach 46 and -16, angle 38.
    // At i = 360 degrees it sets (375, 84 - 16 sin 38 deg) = (375, 74); at
    // i = 90, (329, 84 - 16 sin 128 deg) = (329, 71).
    EXPECT_EQ(Pixel(375, 74), kPen);
    EXPECT_EQ(Pixel(329, 71), kPen);

    const std::filesystem::path dir = std::filesystem::path(VARDELO_BUILD_DIR) / "test-pictures";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(Picture().SaveToPng((dir / "rhythmogram.png").string()));
}

TEST_F(RhythmogramTest, DialogShowsItsDefaultsEveryTime) {
    OpenPulses(kFiveAlternatingPeaks);
    TEntries e;
    e.min = "120";
    e.max = "180";
    e.channel = 2;
    Run(e, false, true);  // a channel without pulses
    for (int run = 0; run < 2; ++run) {
        script_.ExpectModal("DlgRitmParam", [](ui::TForm&) {
            EXPECT_EQ(DlgRitmParam->ComboCH->ItemIndex(), 1);
            EXPECT_EQ(DlgRitmParam->ComboCH->Text(), "Канал 2");
            EXPECT_EQ(DlgRitmParam->Edit2->Text(), "100");
            EXPECT_EQ(DlgRitmParam->Edit3->Text(), "200");
        });
        script_.ExpectModal("DlgRitm", {}, ui::mrClose);
        Form1->RitmClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
    }
    EXPECT_EQ(Result(), kFiveAlternatingLines);
}

TEST_F(RhythmogramTest, BadNumbersFallBackToBothDefaults) {
    OpenPulses(kFiveAlternatingPeaks);
    const struct {
        const char* name;
        std::string min, max;
    } cases[] = {
        {"fraction", "100.5", "200"},
        {"empty", "", "200"},
        {"letters", "100", "abc"},
        {"decimal comma", "1,5", "200"},
        {"valid first, bad second: the first is dropped too", "150", "x"},
        {"out of 32 bits", "100", "2147483648"},
        {"reversed range", "200", "100"},
        {"empty range", "150", "150"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEntries e;
        e.min = c.min;
        e.max = c.max;
        const auto texts = TextsOf([&] { Run(e, true); });
        EXPECT_EQ(Result(), kFiveAlternatingLines);
        EXPECT_TRUE(HasText(texts, 50, 191, "100"));
        EXPECT_TRUE(HasText(texts, 515, 191, "200"));
        ExpectSquare(306, 76);
    }
}

TEST_F(RhythmogramTest, OtherRangeMovesThePointsNotTheAngle) {
    OpenPulses(kFiveAlternatingPeaks);
    TEntries e;
    e.min = "150";
    e.max = "170";
    const auto texts = TextsOf([&] { Run(e); });
    EXPECT_EQ(Result(), kFiveAlternatingLines);
    EXPECT_TRUE(HasText(texts, 50, 191, "150"));
    EXPECT_TRUE(HasText(texts, 515, 191, "170"));
    // X(0.155) = 50 + 465 * 5 / 20 = 166.25; Y(0.165) = 181 - 161 * 15 / 20 = 60.25.
    ExpectSquare(166, 60);
}

TEST_F(RhythmogramTest, CancelAndNoRecordingShowNothingMore) {
    // No recording: no dialog at all (an unexpected one fails the script).
    Form1->RitmClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);

    OpenPulses(kFiveAlternatingPeaks);
    Run(TEntries{});
    const ui::TBitmap before = Picture();
    script_.ExpectModal("DlgRitmParam", {}, ui::mrCancel);
    Form1->RitmClick(nullptr);
    ASSERT_EQ(script_.Remaining(), 0);
    EXPECT_EQ(Result(), kFiveAlternatingLines);
    for (int x = 300; x < 360; ++x)
        for (int y = 70; y < 100; ++y) ASSERT_EQ(Pixel(x, y), before.Canvas().GetPixel(x, y)) << x << "," << y;
}

TEST_F(RhythmogramTest, TooFewBeatsAreAnsweredWithAMessageAndNoResultWindow) {
    const struct {
        const char* name;
        std::vector<int> starts;
        int channel;
    } cases[] = {
        {"flat channel", kFiveAlternatingPeaks, 0},
        {"typed channel names none", kFiveAlternatingPeaks, -1},
        {"one peak", {40}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own recording in a fresh program.
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        OpenPulses(c.starts);
        DlgRitm->Memo1->Lines().SetText("earlier\n");
        const ui::TBitmap before = Picture();
        TEntries e;
        e.channel = c.channel;
        Run(e, false, true);
        EXPECT_EQ(Result(), Lines{"earlier"});
        EXPECT_TRUE(picturetest::SamePixels(Picture(), before));
    }
}

TEST_F(RhythmogramTest, TwoPeaksGiveOneSquareOnTheIdentityLineAndNoRatio) {
    OpenPulses({0, 31});  // one interval of 0.155 s
    Run(TEntries{});
    EXPECT_EQ(Result(), (Lines{"a = 0", "b = 0", "a/b = -"}));
    ExpectSquare(306, 92);
    // The curve box has no size: all of its pixels fall on the box's corner.
    EXPECT_EQ(Pixel(306, 92), kPen);
    EXPECT_EQ(Pixel(305, 91), kBack);
}

TEST_F(RhythmogramTest, CopyPutsTheShownPictureOnTheClipboard) {
    OpenPulses(kFiveAlternatingPeaks);
    Run(TEntries{});
    ui::Clipboard.Clear();
    DlgRitm->ItemSave1->Click();
    ASSERT_TRUE(ui::Clipboard.HasPicture());
    const ui::TBitmap& copied = ui::Clipboard.Picture();
    ASSERT_EQ(copied.Width(), 565);
    ASSERT_EQ(copied.Height(), 231);
    for (int y = 0; y < 231; ++y)
        for (int x = 0; x < 565; ++x) ASSERT_EQ(copied.Canvas().GetPixel(x, y), Pixel(x, y)) << x << "," << y;
}

TEST(RhythmogramResults, LinesAngleAndRatio) {
    EXPECT_EQ(rhythmogram::CurveAngle(565, 231), 38);
    // The angle depends on the plot area's proportions alone: 930 x 322.
    EXPECT_EQ(rhythmogram::CurveAngle(1030, 392), 38);
    const struct {
        double lo, hi;
        Lines lines;
    } cases[] = {
        {0.155, 0.165, kFiveAlternatingLines},
        // |sin 38| = 0.29637: a/b stays near 3.374 whatever the range.
        {0.6, 1.1, {"a = 500", "b = 148", "a/b = 3.378"}},
        {0.8, 0.8, {"a = 0", "b = 0", "a/b = -"}},
        // A range that gives a but rounds b to nothing has no ratio either.
        {0.800, 0.801, {"a = 1", "b = 0", "a/b = -"}},
    };
    for (const auto& c : cases) EXPECT_EQ(rhythmogram::Results(c.lo, c.hi, 38).Lines, c.lines) << c.lo << ".." << c.hi;
}

}  // namespace
