// A newcomer's first recording: the simulated animal, a workstation with no
// settings file, Start, a few seconds, Stop. Every channel's trace lies inside
// its chart and fills a good part of it, every channel names the simulated
// heart rate, and the fragment plot at its own defaults shows channel 1.
// The charts are kept as a picture under test-pictures/.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "analysis/dlgbrush.h"
#include "analysis/dlgcasebrush.h"
#include "device/conectlink.h"
#include "tests/device/devices.h"
#include "tests/mainwindow/program.h"
#include "tests/support/pictures.h"
#include "tools/simdevice/heartmodel.h"
#include "ui/extctrls.h"
#include "workstation/results.h"

namespace {

constexpr double kSimulatedRate = 60 / simdevice::kMeanInterval;  // beats per minute
constexpr double kSeconds = 8;

class FirstRecordingTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        prefix_.emplace(dir_ / "ttyS");
        ASSERT_FALSE(std::filesystem::exists(IniPath()));
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string()})) << SimDevicePath();
        Start();
        Show();
    }
    void TearDown() override {
        sim_.Stop();
        prefix_.reset();
        ProgramTest::TearDown();
    }

    // Start, answered with "first.dat"; Stop, from inside the loop as a
    // click would come, once the records span `seconds`. The stop is looked
    // for by a timer, so the window's thread sleeps between looks as it does
    // while a person watches: a handler run again and again would hold off
    // the ticks, which never run beside one, whenever the busy machine
    // preempted it.
    void Record(double seconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        double reached = 0;  // s: the time of the latest sample the window has drawn
        ui::TTimer stop(nullptr);
        stop.SetInterval(50);
        stop.OnTimer = [&](ui::TObject*) {
            const TData& f = Form1->Fragment;
            if (f.PointCount > 0) reached = f.SampleTime[f.PointCount - 1];
            if (reached < seconds && std::chrono::steady_clock::now() < giveUp) return;
            stop.SetEnabled(false);
            Form1->StopClick(nullptr);
        };
        script_.ExpectSaveDialog((dir_ / "first.dat").string());
        Form1->StartClick(nullptr);
        ASSERT_TRUE(Form1->Stopped);
        ASSERT_GE(reached, seconds) << "the recording never got that far";
    }

    // The number after `label` on the line of `memo` that starts with it.
    static std::optional<double> Result(const ui::TMemo& memo, const std::string& label) {
        for (const std::string& line : memo.Lines().Lines())
            if (line.rfind(label, 0) == 0) return std::stod(line.substr(label.size()));
        return std::nullopt;
    }

    // The four channel charts above the full-recording chart, as the main
    // window's tabs and group hold them.
    static ui::TBitmap Charts() {
        ui::TBitmap all;
        all.SetSize(800, 5 * 150);
        all.Canvas().Brush.Color = ui::clSilver;
        all.Canvas().FillRect(0, 0, 800, 750);
        const ui::TImage* images[] = {Form1->Image1, Form1->Image2, Form1->Image4, Form1->Image5, Form1->Image3};
        for (int i = 0; i < 5; ++i) all.Canvas().Draw(0, 150 * i, images[i]->Picture().Bitmap());
        return all;
    }

    SimProcess sim_;
    std::optional<TtyPrefix> prefix_;
};

}  // namespace

TEST_F(FirstRecordingTest, DefaultsShowFourConvincingTracesAndTheSimulatedHeartRate) {
    Record(kSeconds);
    picturetest::SavePicture(Charts(), "acquisition", "first-recording");

    const TData& f = Form1->Fragment;
    ASSERT_GT(f.PointCount, int32_t(kSeconds * 50)) << "too few ticks for the time recorded";
    const double* values[] = {f.SampleValue1, f.SampleValue2, f.SampleValue3, f.SampleValue4};
    const ui::TMemo* memos[] = {Form1->Memo1, Form1->Memo2, Form1->Memo3, Form1->Memo4};
    for (int ch = 1; ch <= 4; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch));
        double lo = values[ch - 1][0], hi = lo;
        for (int i = 0; i < f.PointCount; ++i) {
            lo = std::min(lo, values[ch - 1][i]);
            hi = std::max(hi, values[ch - 1][i]);
        }
        // Inside the chart, neither on its frame nor a flat line in it.
        const double min = Form1->Min[ch], max = Form1->Max[ch];
        EXPECT_GT(lo, min);
        EXPECT_LT(hi, max);
        EXPECT_GT(hi - lo, (max - min) / 5);

        ASSERT_EQ(Form1->ChType[ch], ByAD) << "every channel of a new workstation counts beats";
        const std::optional<double> rate = Result(*memos[ch - 1], "Heart rate ");
        ASSERT_TRUE(rate.has_value()) << memos[ch - 1]->Lines().Lines().size() << " result lines";
        EXPECT_NEAR(*rate, kSimulatedRate, kSimulatedRate * 0.05);
    }

    // The fragment plot as it first comes: channel 1 drawn between 0 and 250;
    // only the end of the stretch is given.
    ASSERT_EQ(DlgCaseBrush->Edit5->Text(), "0");
    ASSERT_EQ(DlgCaseBrush->Edit6->Text(), "250");
    script_.ExpectModal("DlgCaseBrush", [](ui::TForm&) { DlgCaseBrush->Edit4->TypeText("07"); });
    script_.ExpectModal("DlgBrush", [](ui::TForm&) {
        picturetest::SavePicture(DlgBrush->Image->Picture().Bitmap(), "acquisition", "first-fragment-plot");
    }, ui::mrClose);
    Form1->PaintClick(nullptr);
    const std::optional<double> lo = Result(*DlgBrush->Memo1, "Minimum value ");
    const std::optional<double> hi = Result(*DlgBrush->Memo1, "Maximum value ");
    ASSERT_TRUE(lo && hi);
    EXPECT_GT(*lo, 0);
    EXPECT_LT(*hi, 250);
    EXPECT_GT(*hi - *lo, 250 / 2);
}
