// The spectral analysis: the band entries and sums of a beat series, and the
// whole command through the main window with the scripted person answering
// DlgFurieParam and closing DlgFurie.
//
// The pulse trains have a spike of 100 at chosen samples 0.1 s apart and 0
// elsewhere; the peak detector finds each spike once.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "../support/pictures.h"
#include "analysis/dlgfurie.h"
#include "analysis/dlgfurieparam.h"
#include "analysis/spectral.h"
#include "ui/clipbrd.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

using Lines = std::vector<std::string>;

// n peaks, the interval after peak k being intervals(k) seconds.
template <class F>
analysis::TBeatSeries Series(int n, F intervals) {
    analysis::TBeatSeries b;
    b.PeakCount = n;
    b.PeakTime.assign(std::max(n, 1), 0.0);
    b.RR.assign(std::max(n, 1), 0.0);
    for (int k = 1; k < n; ++k) b.PeakTime[k] = b.PeakTime[k - 1] + intervals(k - 1);
    for (int k = 0; k + 1 < n; ++k) b.RR[k] = b.PeakTime[k + 1] - b.PeakTime[k];
    if (n >= 2) b.RR[n - 1] = b.RR[n - 2];
    return b;
}

analysis::TBeatSeries Even(int n, double interval) {
    return Series(n, [interval](int) { return interval; });
}

// 80 peaks 0.8 s apart but for one interval of 0.9 s in the middle: the
// series is 0.8 plus a single step of 0.1, so every harmonic but the
// constant has the amplitude T * 0.1, with T = 63.3 / 79 s.
analysis::TBeatSeries OneLongBeat() {
    return Series(80, [](int k) { return k == 40 ? 0.9 : 0.8; });
}

TEST(SpectralAnalyse, EvenBeatsGiveTheBandIndicesAndNothingInAnyBand) {
    const spectral::TSpectrum s = spectral::Analyse(Even(80, 0.8), 0.04, 0.15, 0.4);
    EXPECT_NEAR(s.T, 0.8, 1e-12);
    EXPECT_NEAR(s.dF, 0.015625, 1e-12);
    ASSERT_EQ(s.F.size(), 79u);
    EXPECT_EQ(s.iHF, 26);
    EXPECT_EQ(s.iVLF, 3);
    EXPECT_EQ(s.iLF, 10);
    EXPECT_DOUBLE_EQ(s.F[25], 0.4);
    EXPECT_DOUBLE_EQ(s.F[24], 24 * s.dF);
    EXPECT_EQ(spectral::BandX(s.iVLF, s.iHF, 565), 103);
    EXPECT_EQ(spectral::BandX(s.iLF, s.iHF, 565), 228);
    // A constant series has only the constant term, which is dropped.
    EXPECT_EQ(spectral::ResultLines(s), (Lines{"SVLF = 0.000 ms^2", "SLF = 0.000 ms^2", "SHF = 0.000 ms^2"}));
}

TEST(SpectralAnalyse, BandEdgesAndLimitsOutsideTheSpectrum) {
    const double A = 1000 * (63.3 / 79) * 0.1;  // every scaled amplitude
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double f1, f2, f3;
        int iVLF, iLF, iHF;
        int nVLF, nLF, nHF;  // entries in each band
    };
    const Case cases[] = {
        {"defaults", 0.04, 0.15, 0.4, 3, 10, 26, 3, 7, 16},
        {"VLF/LF at 0", 0, 0.15, 0.4, 0, 10, 26, 0, 10, 16},
        {"VLF/LF below 0", -1, 0.15, 0.4, 0, 10, 26, 0, 10, 16},
        // iVLF > iLF: SLF is empty and HF sums from iLF.
        {"VLF/LF above LF/HF", 0.2, 0.15, 0.4, 13, 10, 26, 13, 0, 16},
        // The entry below the HF end carries f3 itself.
        {"LF/HF at the HF end", 0.04, 0.4, 0.4, 3, 25, 26, 3, 22, 1},
        // Clamped: the HF end takes the whole spectrum, or nothing.
        {"HF end beyond the spectrum", 0.04, 0.15, 5, 3, 10, 79, 3, 7, 69},
        {"HF end NaN", 0.04, 0.15, nan, 3, 10, 79, 3, 7, 69},
        {"HF end at 0", 0.04, 0.15, 0, 0, 0, 0, 0, 0, 0},
        {"limits above the HF end", 0.5, 0.6, 0.4, 26, 26, 26, 26, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const spectral::TSpectrum s = spectral::Analyse(OneLongBeat(), c.f1, c.f2, c.f3);
        EXPECT_EQ(s.iVLF, c.iVLF);
        EXPECT_EQ(s.iLF, c.iLF);
        EXPECT_EQ(s.iHF, c.iHF);
        EXPECT_NEAR(s.SVLF, c.nVLF * A, 1e-6);
        EXPECT_NEAR(s.SLF, c.nLF * A, 1e-6);
        EXPECT_NEAR(s.SHF, c.nHF * A, 1e-6);
    }
}

TEST(SpectralAnalyse, TooFewBeatsOrNoTimeSpanGiveAnEmptySpectrum) {
    const analysis::TBeatSeries none = Series(1, [](int) { return 0.0; });
    const analysis::TBeatSeries sameTime = Series(5, [](int) { return 0.0; });
    for (const analysis::TBeatSeries* b : {&none, &sameTime}) {
        const spectral::TSpectrum s = spectral::Analyse(*b, 0.04, 0.15, 0.4);
        EXPECT_TRUE(s.F.empty());
        EXPECT_EQ(s.iHF, 0);
        EXPECT_EQ(spectral::ResultLines(s)[0], "SVLF = 0.000 ms^2");
    }
    // Two beats: one entry at frequency 0, all of it below the HF end.
    const spectral::TSpectrum two = spectral::Analyse(Even(2, 0.8), 0.04, 0.15, 0.4);
    EXPECT_EQ(two.F.size(), 1u);
    EXPECT_EQ(two.iHF, 1);
    EXPECT_EQ(spectral::BandX(0, 0, 565), 50);
}

constexpr ui::TColor kBack = 0xFFFFFF;
constexpr ui::TColor kPen = 0x0000FF;
constexpr ui::TColor kAxis = 0x00AA00;

class SpectralCommandTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->BrushGraphColor = kBack;
        Form1->PenGraphColor = kPen;
        Form1->AxisGraphColor = kAxis;
    }

    void OpenRecording() {
        std::vector<SampleRecord> records(20);
        for (int k = 0; k < 20; ++k) records[k] = {uint32_t(k) * 10, {k, k, k, k}};
        const std::string path = (dir_ / "run.dat").string();
        rec::WriteRecordingFile(path, 0.25, records.data(), 20, 0.75);
        rec::WriteEventFile((dir_ / "run.evt").string(), TPhysEvent{});
        OpenThroughDialog(path);
        ASSERT_TRUE(Form1->DataStream);
    }

    // The fragment as the tool reads it: channel ch spikes at the given
    // samples, every other channel is flat.
    static void SetFragment(int ch, const std::vector<int>& spikes, int count) {
        TData& f = Form1->Fragment;
        f.PointCount = count;
        for (int i = 0; i < count; ++i) {
            f.SampleTime[i] = 0.1 * i;
            for (int c = 1; c <= 4; ++c) f.Channel(c)[i] = 0;
        }
        for (int i : spikes) f.Channel(ch)[i] = 100;
    }

    // 80 spikes 8 samples apart, 9 between spikes 40 and 41, on channel 2.
    static void OneLongBeatFragment() {
        std::vector<int> spikes;
        int p = 4;
        for (int k = 0; k < 80; ++k) {
            spikes.push_back(p);
            p += k == 40 ? 9 : 8;
        }
        SetFragment(2, spikes, p + 4);
    }

    struct TEntries {
        std::string f1 = "0.04", f2 = "0.15", f3 = "0.4";
        int channel = 1;  // item index; -1 types a text that names none
    };

    // Answers the parameter dialog, which must show its defaults, and
    // closes the result dialog; with tooFewBeats, the command answers with
    // the message instead.
    void Run(const TEntries& e, bool invalid = false, bool tooFewBeats = false) {
        script_.ExpectModal("DlgFurieParam", [e](ui::TForm&) {
            TDlgFurieParam& d = *DlgFurieParam;
            EXPECT_EQ(d.ComboCH->ItemIndex(), 1);
            EXPECT_EQ(d.ComboCH->Text(), "Канал 2");
            EXPECT_EQ(d.Edit2->Text(), "0.04");
            EXPECT_EQ(d.Edit3->Text(), "0.15");
            EXPECT_EQ(d.Edit4->Text(), "0.4");
            d.Edit2->TypeText(e.f1);
            d.Edit3->TypeText(e.f2);
            d.Edit4->TypeText(e.f3);
            if (e.channel >= 0)
                d.ComboCH->Select(e.channel);
            else
                d.ComboCH->TypeText("Канал 9");
        });
        if (invalid) script_.ExpectMessage("Invalid parameter!");
        if (tooFewBeats)
            script_.ExpectMessage("Too few beats in the fragment for this analysis!");
        else
            script_.ExpectModal("DlgFurie", {}, ui::mrClose);
        Form1->FurieClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
    }

    static Lines Result() { return DlgFurie->Memo1->Lines().Lines(); }
    static const ui::TBitmap& Picture() { return DlgFurie->Image->Picture().Bitmap(); }
};

const Lines kOneLongBeat{"SVLF = 240.380 ms^2", "SLF = 560.886 ms^2", "SHF = 1282.025 ms^2"};

TEST_F(SpectralCommandTest, PulseTrainGivesBandSumsAndPicture) {
    OpenRecording();
    OneLongBeatFragment();
    Run({});
    EXPECT_EQ(Result(), kOneLongBeat);

    const ui::TBitmap& pic = Picture();
    picturetest::SavePicture(pic, "spectral", "one-long-beat");
    ASSERT_EQ(pic.Width(), 565);
    ASSERT_EQ(pic.Height(), 231);
    // Band lines by entry number: x = 103 and 228, from y = 20 down.
    for (int x : {103, 228}) {
        EXPECT_EQ(picturetest::Px(pic, x, 25), kAxis) << x;
        EXPECT_EQ(picturetest::Px(pic, x, 170), kAxis) << x;
        EXPECT_NE(picturetest::Px(pic, x - 3, 25), kAxis) << x;
    }
    // The band names, top-left at (60, 50), (113, 50) and (238, 50).
    // The text is smoothed, so its pixels are shades between axis colour
    // and background.
    const auto text = [&pic](int x0) {
        int n = 0;
        for (int y = 50; y <= 62; ++y)
            for (int x = x0; x <= x0 + 12; ++x) {
                const ui::TColor c = picturetest::Px(pic, x, y);
                if (c != kBack && c != kPen && (c & 0xFF) < 0x80) ++n;
            }
        return n;
    };
    for (int x : {60, 113, 238}) EXPECT_GT(text(x), 5) << x;
    EXPECT_EQ(text(300), 0);
    // The curve across the plot.
    EXPECT_GT(picturetest::CountColour(pic, kPen, 51, 20, 514, 181), 400);

    // "Копировать" copies the picture as shown.
    ui::Clipboard.Clear();
    DlgFurie->ItemSave1->Click();
    ASSERT_TRUE(ui::Clipboard.HasPicture());
    EXPECT_TRUE(picturetest::SamePixels(ui::Clipboard.Picture(), pic));
}

TEST_F(SpectralCommandTest, EditedLimitsAndAnotherChannel) {
    OpenRecording();
    OneLongBeatFragment();
    // VLF/LF at 0: SVLF empty, SLF takes entries 0..9.
    Run({"0", "0.15", "0.4"});
    EXPECT_EQ(Result(), (Lines{"SVLF = 0.000 ms^2", "SLF = 801.266 ms^2", "SHF = 1282.025 ms^2"}));
    EXPECT_EQ(picturetest::Px(Picture(), 50, 25), kAxis);
    // The next run shows the defaults again (checked inside Run); LF/HF at
    // the HF end leaves HF the single entry below it.
    Run({"0.04", "0.4", "0.4"});
    EXPECT_EQ(Result(), (Lines{"SVLF = 240.380 ms^2", "SLF = 1762.785 ms^2", "SHF = 80.127 ms^2"}));
    // Channel 3 is flat: no peaks, so a message and no result window, which
    // keeps the last results. Typed text that names no channel: the same.
    const ui::TBitmap before = Picture();
    Run({"0.04", "0.15", "0.4", 2}, false, true);
    Run({"0.04", "0.15", "0.4", -1}, false, true);
    EXPECT_EQ(Result(), (Lines{"SVLF = 240.380 ms^2", "SLF = 1762.785 ms^2", "SHF = 80.127 ms^2"}));
    EXPECT_TRUE(picturetest::SamePixels(Picture(), before));
    // So does a fragment of fewer than five samples, on the channel with beats.
    Form1->Fragment.PointCount = 4;
    Run({}, false, true);
}

TEST_F(SpectralCommandTest, BadNumberGivesAllDefaultsAndOneMessage) {
    OpenRecording();
    OneLongBeatFragment();
    const TEntries bad[] = {
        {"0,04", "0.15", "0.4"}, {"", "0.15", "0.4"}, {"0.04", "abc", "0.4"},
        // A valid first field is dropped with the bad second one.
        {"0", "x", "0.4"},       {"0", "0.15", "0.4 Hz"},
        // No frequency, or an HF limit that leaves no entry to show.
        {"nan", "0.15", "0.4"},  {"0.04", "-Inf", "0.4"}, {"0.04", "0.15", "inf"},
        {"0.04", "0.15", "0"},   {"0", "0", "-0.4"},
    };
    for (const TEntries& e : bad) {
        SCOPED_TRACE(e.f1 + "|" + e.f2 + "|" + e.f3);
        Run(e, true);
        EXPECT_EQ(Result(), kOneLongBeat);
    }
}

TEST_F(SpectralCommandTest, CancelAndNoRecordingShowNothing) {
    // No recording: no dialog at all.
    Form1->FurieClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);

    OpenRecording();
    OneLongBeatFragment();
    Run({});
    // Cancel keeps the previous results.
    script_.ExpectModal("DlgFurieParam", {}, ui::mrCancel);
    Form1->FurieClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
    EXPECT_EQ(Result(), kOneLongBeat);
}

}  // namespace
