// Opening a recording and browsing it through the main window: the open
// dialog and the jump dialog are answered by the script, the pages checked in
// the samples, the stream position and the redrawn charts and memos.
//
// Record k of a fixture holds TimeMs (k - 1) * StepMs and the values k, 2k,
// -k, 100 + k, so channel 1 of a page names the records it holds.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "tests/support/file_contents.h"
#include "runtime/textconv.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "workstation/dlginfo.h"
#include "workstation/gototimedlg.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

constexpr int64_t After(int64_t k) { return 8 + 20 * k; }  // position after record k
constexpr ui::TColor Sentinel = 0x123456;

class BrowseTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->NPoints = 10;
        UseIdentityCalibration();
    }

    // A recording of n records, StepMs apart, with an event file of two
    // events unless told otherwise.
    std::string MakeRecording(const std::string& name, int n, uint32_t stepMs = 1000, bool withEvents = true) {
        std::vector<SampleRecord> records(n);
        for (int k = 1; k <= n; ++k) records[k - 1] = {uint32_t(k - 1) * stepMs, {k, 2 * k, -k, 100 + k}};
        const std::string path = (dir_ / (name + ".dat")).string();
        rec::WriteRecordingFile(path, 0.25, records.data(), n, 0.75);
        if (withEvents) {
            TPhysEvent events;
            events.Add(1.0, "Injection");
            events.Add(3.5, "Washout");
            rec::WriteEventFile((dir_ / (name + ".evt")).string(), events);
        }
        return path;
    }

    void Open(const std::string& path) {
        OpenThroughDialog(path);
    }

    // The page shown holds records first..first + count - 1 and the position
    // stands after its last record.
    void ExpectPage(int first, int count) {
        const TData& f = Form1->Fragment;
        ASSERT_EQ(f.PointCount, count);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(f.SampleValue1[i], first + i) << "sample " << i + 1;
            ASSERT_EQ(f.SampleValue3[i], -(first + i));
            ASSERT_EQ(f.SampleTime[i], (first + i - 1) * step_ / 1000.0);
        }
        ASSERT_TRUE(Form1->DataStream);
        EXPECT_EQ(Form1->DataStream->Position(), After(first + count - 1));
    }

    // Marks the channel chart and the result memo of channel 1, so that a
    // redraw and a recomputation show as the marks disappearing.
    void MarkScreen() {
        Form1->Image1->Picture().Bitmap().Canvas().SetPixel(0, 0, Sentinel);
        Form1->Memo1->Lines().SetText("untouched\n");
    }
    bool ChartRedrawn() const { return Form1->Image1->Picture().Bitmap().Canvas().GetPixel(0, 0) != Sentinel; }
    bool ResultsRecomputed() const { return Form1->Memo1->Lines().Text() != "untouched\n"; }

    // A refused command: the page, the position, the charts and the memos
    // stay as they were.
    template <class Command>
    void ExpectRefused(Command command) {
        const int first = int(Form1->Fragment.SampleValue1[0]);
        const int count = Form1->Fragment.PointCount;
        const int64_t position = Form1->DataStream ? Form1->DataStream->Position() : -1;
        MarkScreen();
        command();
        EXPECT_EQ(Form1->Fragment.PointCount, count);
        EXPECT_EQ(int(Form1->Fragment.SampleValue1[0]), first);
        if (Form1->DataStream) {
            EXPECT_EQ(Form1->DataStream->Position(), position);
        }
        EXPECT_FALSE(ChartRedrawn());
        EXPECT_FALSE(ResultsRecomputed());
    }

    void GoToTime(const std::string& minutes, const std::string& seconds) {
        script_.ExpectModal("GoToTimeDlg", [&](ui::TForm&) {
            GoToTimeDlg->Edit1->SetText(minutes);
            GoToTimeDlg->Edit2->SetText(seconds);
        });
        Form1->GoToTimeClick(nullptr);
    }

    void Forward() { Form1->RigthClick(nullptr); }
    void Back() { Form1->LeftClick(nullptr); }

    uint32_t step_ = 1000;
};

// --- Open -------------------------------------------------------------------

TEST_F(BrowseTest, OpenShowsTheFirstPageWithItsEventsTimesAndCaption) {
    const std::string path = MakeRecording("run", 25);
    MarkScreen();
    Form1->GoingSmoothly = true;  // a replay running beneath: it ends
    script_.ExpectOpenDialog(path, [](ui::TOpenDialog& d) {
        EXPECT_EQ(d.DefaultExt, ".dat");
        EXPECT_EQ(d.Filter, "Data Files (*.dat)|*.dat|All Files (*.*)|*.*");
        EXPECT_EQ(d.InitialDir, "./");
    });
    Form1->OpenClick(nullptr);

    ExpectPage(1, 10);
    EXPECT_EQ(Form1->DataFileName, path);
    EXPECT_EQ(Form1->DataStream->FileName(), path);
    EXPECT_FALSE(Form1->DataStream->Writable());
    EXPECT_EQ(Form1->Fragment.StartTime, 0.25);
    EXPECT_EQ(Form1->Fragment.StopTime, 0.75);
    EXPECT_EQ(Form1->Caption(), "Vardelo Sorvanti - run.dat");
    EXPECT_FALSE(Form1->GoingSmoothly);
    EXPECT_EQ(Form1->EventTable.Count, 2);
    EXPECT_EQ(Form1->EventTable.Times[1], 3.5);
    EXPECT_EQ(Form1->EventTable.Texts[1], "Washout");
    EXPECT_TRUE(ChartRedrawn());
    EXPECT_TRUE(ResultsRecomputed());
}

TEST_F(BrowseTest, OpenShowsTheDescriptionWhenAskedTo) {
    const std::string path = MakeRecording("run", 5);
    rec::WriteDescriptionFile((dir_ / "run.txt").string(), {"Operator: A"});
    Form1->ShowInfoFlag = true;
    std::vector<std::string> shown;
    script_.ExpectOpenDialog(path).ExpectModal("DlgInfo", [&](ui::TForm&) {
        shown = DlgInfo->Memo->Lines().Lines();
    });
    Form1->OpenClick(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"Operator: A"});
    ExpectPage(1, 5);
}

TEST_F(BrowseTest, MissingEventFileIsReportedAndTheRecordingOpensWithNoEvents) {
    const std::string old = MakeRecording("old", 12);
    Open(old);
    ASSERT_EQ(Form1->EventTable.Count, 2);

    const std::string path = MakeRecording("bare", 12, 1000, false);
    script_.ExpectOpenDialog(path).ExpectMessage("Unable to open .evt file!");
    Form1->OpenClick(nullptr);
    EXPECT_EQ(Form1->DataFileName, path);
    EXPECT_EQ(Form1->EventTable.Count, 0);
    EXPECT_EQ(Form1->EventTable.Times[0], 0.0);
    EXPECT_TRUE(Form1->EventTable.Texts[0].empty());
    ExpectPage(1, 10);
}

TEST_F(BrowseTest, InterruptedRecordingIsToldAndShownWithEveryRecord) {
    // 25 records and no stop time (the program was killed), then the same
    // with a pipe where its event file should be: the recording still opens.
    const std::string path = MakeRecording("run", 25);
    std::filesystem::resize_file(path, 8 + 20 * 25);
    rec::TInterruption expected;
    expected.Interrupted = expected.Completed = true;
    expected.Records = 25;
    script_.ExpectOpenDialog(path).ExpectMessage(rec::InterruptionMessage(path, expected));
    Form1->OpenClick(nullptr);
    EXPECT_EQ(std::filesystem::file_size(path), 16u + 20 * 25);
    EXPECT_EQ(Form1->EventTable.Count, 2);
    EXPECT_DOUBLE_EQ(Form1->Fragment.StopTime, rec::CompletedStopTime(0.25, 24000));
    ExpectPage(1, 10);
    Forward();
    ExpectPage(11, 10);

    const std::string second = MakeRecording("second", 12, 1000, false);
    std::filesystem::resize_file(second, 8 + 20 * 12 + 3);  // the last record cut in its write
    const std::string pipe = (dir_ / "second.evt").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    expected.Records = 12;
    expected.CutBytes = 3;
    script_.ExpectOpenDialog(second)
        .ExpectError("Unable to open file \"" + pipe + "\": it is not a regular file")
        .ExpectMessage(rec::InterruptionMessage(second, expected));
    Form1->OpenClick(nullptr);
    EXPECT_EQ(std::filesystem::file_size(second), 16u + 20 * 12);
    EXPECT_EQ(Form1->EventTable.Count, 0);
    ExpectPage(1, 10);
}

TEST_F(BrowseTest, OpenCancelledClosesTheRecordingAndKeepsThePicture) {
    Open(MakeRecording("run", 25));
    Forward();
    ExpectRefused([&] {
        script_.ExpectOpenDialog(std::nullopt);
        Form1->OpenClick(nullptr);
    });
    EXPECT_FALSE(Form1->DataStream);
    EXPECT_EQ(Form1->Caption(), "Vardelo Sorvanti - run.dat");
    EXPECT_EQ(Form1->Fragment.PointCount, 10);
    EXPECT_EQ(Form1->Fragment.SampleValue1[0], 11);
    // Nothing is open, so no move does anything.
    ExpectRefused([&] { Back(); });
    ExpectRefused([&] { Forward(); });
}

TEST_F(BrowseTest, OpenCancelledWithNothingOpenLeavesNothingOpen) {
    script_.ExpectOpenDialog(std::nullopt);
    Form1->OpenClick(nullptr);
    EXPECT_FALSE(Form1->DataStream);
    EXPECT_TRUE(Form1->DataFileName.empty());
}

TEST_F(BrowseTest, ARecordingThatCannotBeOpenedIsReportedAndNothingStaysOpen) {
    const std::string path = MakeRecording("run", 25);
    Open(path);
    const std::string missing = (dir_ / "gone.dat").string();
    std::string reason;
    try {
        rec::RecordingStream::Open(missing);
    } catch (const rec::EFileError& e) {
        reason = e.what();
    }
    ASSERT_FALSE(reason.empty());

    script_.ExpectOpenDialog(missing).ExpectError(reason);
    ui::Application.Guard([] { Form1->OpenClick(nullptr); });
    EXPECT_FALSE(Form1->DataStream);
    EXPECT_EQ(Form1->EventTable.Count, 2);
    EXPECT_EQ(Form1->Fragment.PointCount, 10);
    EXPECT_EQ(Form1->Fragment.SampleValue1[0], 1);
    ExpectRefused([&] { Forward(); });
}

TEST_F(BrowseTest, AFileThatIsNoRecordingIsRefusedWithOneMessageAndLeftAsItWas) {
    // The description chosen through "All Files", and a file too short to
    // hold a start time, each with an event file beside it that must not
    // be read.
    const std::string path = MakeRecording("run", 25);
    rec::WriteDescriptionFile((dir_ / "run.txt").string(), {"Date: 13-8-11", "Time: 09:05:03", "Operator: "});
    const std::string shortFile = (dir_ / "short.dat").string();
    std::ofstream(shortFile, std::ios::binary) << "1234567";
    TPhysEvent events;
    events.Add(2, "Elsewhere");
    rec::WriteEventFile((dir_ / "short.evt").string(), events);

    const std::pair<std::string, std::string> cases[] = {
        {(dir_ / "run.txt").string(), "its first 8 bytes are no start time (a time of day)"},
        {shortFile, "it holds 7 bytes, fewer than the 8 of a start time"},
    };
    for (const auto& [file, why] : cases) {
        SCOPED_TRACE(file);
        Open(path);
        Forward();
        const std::string before = testsupport::FileText(file);
        ExpectRefused([&] {
            script_.ExpectOpenDialog(file).ExpectError("The file \"" + file + "\" is not a recording: " + why + ".");
            ui::Application.Guard([] { Form1->OpenClick(nullptr); });
            ASSERT_EQ(script_.Remaining(), 0);
        });
        EXPECT_FALSE(Form1->DataStream);
        EXPECT_EQ(Form1->DataFileName, path);
        EXPECT_EQ(Form1->Caption(), "Vardelo Sorvanti - run.dat");
        EXPECT_EQ(Form1->EventTable.Count, 2);
        EXPECT_EQ(Form1->Fragment.StartTime, 0.25);
        EXPECT_EQ(testsupport::FileText(file), before);
    }
}

// --- Forward and Back --------------------------------------------------------

TEST_F(BrowseTest, ForwardAndBackMoveByPagesAndAreRefusedAtBothEnds) {
    Open(MakeRecording("run", 35));
    ExpectRefused([&] { Back(); });

    MarkScreen();
    Forward();
    ExpectPage(11, 10);
    EXPECT_TRUE(ChartRedrawn());
    EXPECT_TRUE(ResultsRecomputed());
    Forward();
    ExpectPage(21, 10);
    // Records 31..35 do not make a whole page.
    ExpectRefused([&] { Forward(); });

    Back();
    ExpectPage(11, 10);
    Back();
    ExpectPage(1, 10);
    ExpectRefused([&] { Back(); });
}

TEST_F(BrowseTest, RecordingsOfOnePageOrLessCannotBeMovedThrough) {
    for (int n : {7, 10}) {
        SCOPED_TRACE(n);
        Open(MakeRecording("run" + std::to_string(n), n));
        ExpectPage(1, n);
        ExpectRefused([&] { Forward(); });
        ExpectRefused([&] { Back(); });
    }
}

TEST_F(BrowseTest, BackFromAShortPageGoesTwoPagesBackFromItsEnd) {
    Open(MakeRecording("run", 25));
    Form1->MarkerX = 604;  // 500 * 554 / 700 = 395.71 -> 8 + 396 -> record 21
    Form1->GoToMarkerClick(nullptr);
    ExpectPage(21, 5);
    Back();
    ExpectPage(6, 10);

    // A short page too near the start to go back two whole pages: the first
    // page is shown.
    Open(MakeRecording("short", 17));
    Form1->MarkerX = 550;  // 340 * 500 / 700 = 242.86 -> 8 + 243 -> record 14
    Form1->GoToMarkerClick(nullptr);
    ExpectPage(14, 4);
    Back();
    ExpectPage(1, 10);
}

TEST_F(BrowseTest, PressAndHoldRepeatsTheMoveEvery250Milliseconds) {
    ui::Application.HoldClockForTesting();
    Open(MakeRecording("run", 55));
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_FALSE(Form1->Timer2->Enabled());

    Form1->BtnRigth->MouseDown(ui::mbLeft, {}, 5, 5);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 250u);
    ui::Application.AdvanceClockForTesting(249);
    ui::Application.ProcessMessages();
    ExpectPage(1, 10);
    ui::Application.AdvanceClockForTesting(1);
    ui::Application.ProcessMessages();
    ExpectPage(11, 10);
    ui::Application.AdvanceClockForTesting(250);
    ui::Application.ProcessMessages();
    ExpectPage(21, 10);
    Form1->BtnRigth->MouseUp(ui::mbLeft, {}, 5, 5);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    Form1->BtnRigth->Click();  // the release's own click
    ExpectPage(31, 10);
    ui::Application.AdvanceClockForTesting(1000);
    ui::Application.ProcessMessages();
    ExpectPage(31, 10);

    // Held at the end, the repeated moves are refused.
    Forward();
    ExpectPage(41, 10);
    Form1->BtnRigth->MouseDown(ui::mbRight, {}, 0, 0);
    ExpectRefused([&] {
        for (int i = 0; i < 3; ++i) {
            ui::Application.AdvanceClockForTesting(250);
            ui::Application.ProcessMessages();
        }
    });
    Form1->BtnRigth->MouseUp(ui::mbRight, {}, 0, 0);

    Form1->BtnLeft->MouseDown(ui::mbLeft, {}, 5, 5);
    EXPECT_TRUE(Form1->Timer2->Enabled());
    ui::Application.AdvanceClockForTesting(250);
    ui::Application.ProcessMessages();
    ExpectPage(31, 10);
    Form1->BtnLeft->MouseUp(ui::mbLeft, {}, 5, 5);
    EXPECT_FALSE(Form1->Timer2->Enabled());
}

// --- Jumps -------------------------------------------------------------------

TEST_F(BrowseTest, GoToTimeDialogTexts) {
    EXPECT_EQ(GoToTimeDlg->Caption(), "Переход по заданному времени");
    EXPECT_EQ(GoToTimeDlg->Label1->Caption(), "Перейти в точку (М)ММ:СС");
    EXPECT_EQ(GoToTimeDlg->Label2->Caption(), ":");
    EXPECT_EQ(GoToTimeDlg->Edit1->Text(), "00");
    EXPECT_EQ(GoToTimeDlg->Edit2->Text(), "00");
    EXPECT_EQ(GoToTimeDlg->OKBtn->Caption(), "&ОК");
    EXPECT_TRUE(GoToTimeDlg->OKBtn->Default());
    EXPECT_EQ(GoToTimeDlg->OKBtn->ModalResult(), ui::mrOk);
    EXPECT_EQ(GoToTimeDlg->CancelBtn->Caption(), "Отмена");
    EXPECT_EQ(GoToTimeDlg->CancelBtn->ModalResult(), ui::mrCancel);
    EXPECT_EQ(GoToTimeDlg->Edit1->Parent(), GoToTimeDlg->GroupBox1);
}

TEST_F(BrowseTest, GoToTimeScalesTheTargetOverTheRecording) {
    // 103 records a second apart: t_first 0, the third from the end at 100 s.
    Open(MakeRecording("run", 103));
    struct Case {
        const char* minutes;
        const char* seconds;
        int first, count;
    } cases[] = {
        {"00", "50", 53, 10},   // q = 2060 * 50000 / 100000 = 1030 -> record 53
        {"00", "00", 2, 10},    // the page from the second record
        {"0", "-5", 2, 10},     // before the start: as 00:00
        {"1", "34", 98, 6},     // 1936.4 -> record 98, fewer than a page left
        {"01", "40", 94, 10},   // the end of the record area: the last page
        {"99999999", "0", 94, 10},  // far beyond the end, no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minutes) + ":" + c.seconds);
        MarkScreen();
        GoToTime(c.minutes, c.seconds);
        ExpectPage(c.first, c.count);
        EXPECT_TRUE(ChartRedrawn());
        EXPECT_TRUE(ResultsRecomputed());
    }
    // The dialog keeps what was typed last.
    EXPECT_EQ(GoToTimeDlg->Edit1->Text(), "99999999");
}

// A short recording exported from the middle of another keeps that one's
// times, and its charts' axes show them: the typed time is one of those.
TEST_F(BrowseTest, GoToTimeInAShortRecordingCountsFromItsFirstRecord) {
    Form1->NPoints = 103;
    Open(MakeRecording("run", 300));
    Forward();  // records 104..206, times 103 s .. 205 s
    const std::string page = (dir_ / "page.dat").string();
    script_.ExpectSaveDialog(page);
    Form1->SaveClick(nullptr);
    script_.ExpectOpenDialog(page).ExpectMessage("Unable to open .evt file!");
    Form1->OpenClick(nullptr);
    ASSERT_EQ(Form1->DataStream->RecordCount(), 103);
    Form1->NPoints = 10;

    // t_first 103 s, the third record from the end 203 s: span 100 s over
    // a record area of 2060 bytes. The records keep their numbers (channel
    // 1); the short recording's own k-th record is number 103 + k.
    struct Case {
        const char* minutes;
        const char* seconds;
        int first, count;
    } cases[] = {
        {"01", "43", 105, 10},  // the first record's time: from the second record
        {"02", "33", 156, 10},  // q = 2060 * 50 / 100 = 1030 -> 53rd record
        {"03", "20", 204, 3},   // 1998.2 -> 101st record, three left
        {"03", "23", 197, 10},  // the end of the record area: the last page
        {"10", "00", 197, 10},  // beyond the end: the last page
        {"00", "50", 105, 10},  // before the first record: as at its time
        {"00", "00", 105, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minutes) + ":" + c.seconds);
        MarkScreen();
        GoToTime(c.minutes, c.seconds);
        const TData& f = Form1->Fragment;
        ASSERT_EQ(f.PointCount, c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(f.SampleValue1[i], c.first + i);
            EXPECT_EQ(f.SampleTime[i], c.first + i - 1);
        }
        EXPECT_EQ(Form1->DataStream->Position(), After(c.first - 103 + c.count - 1));
        EXPECT_TRUE(ChartRedrawn());
        EXPECT_TRUE(ResultsRecomputed());
    }
}

TEST_F(BrowseTest, GoToTimeWithABadNumberOrCancelledMovesNothing) {
    Open(MakeRecording("run", 103));
    Forward();
    auto reason = [](const std::string& text) {
        try {
            rt::StrToInt(text);
        } catch (const rt::EConvertError& e) {
            return std::string(e.what());
        }
        return std::string("(converted)");
    };
    ExpectRefused([&] {
        script_.ExpectModal("GoToTimeDlg", [](ui::TForm&) { GoToTimeDlg->Edit2->SetText("1,5"); })
            .ExpectError(reason("1,5"));
        ui::Application.Guard([] { Form1->GoToTimeClick(nullptr); });
    });
    ExpectRefused([&] {
        script_.ExpectModal("GoToTimeDlg", [](ui::TForm&) { GoToTimeDlg->Edit1->SetText(""); }).ExpectError(reason(""));
        ui::Application.Guard([] { Form1->GoToTimeClick(nullptr); });
    });
    ExpectRefused([&] {
        script_.ExpectModal(
            "GoToTimeDlg", [](ui::TForm&) { GoToTimeDlg->Edit1->SetText("00"); GoToTimeDlg->Edit2->SetText("30"); },
            ui::mrCancel);
        Form1->GoToTimeClick(nullptr);
    });
    ExpectPage(11, 10);
}

TEST_F(BrowseTest, GoToTimeInRecordingsTooShortForATimeSpan) {
    // Three records: no span; the whole recording is shown from its start.
    Open(MakeRecording("three", 3));
    Forward();
    GoToTime("00", "01");
    ExpectPage(1, 3);

    // Times that never rise: the same.
    step_ = 0;
    Open(MakeRecording("flat", 30, 0));
    Forward();
    ExpectPage(11, 10);
    GoToTime("00", "01");
    ExpectPage(1, 10);

    // No records at all: nothing to show, nothing moves.
    rec::WriteRecordingFile((dir_ / "empty.dat").string(), 0.1, nullptr, 0, 0.2);
    script_.ExpectOpenDialog((dir_ / "empty.dat").string()).ExpectMessage("Unable to open .evt file!");
    Form1->OpenClick(nullptr);
    EXPECT_EQ(Form1->Fragment.PointCount, 0);
    ExpectRefused([&] { GoToTime("00", "01"); });
    EXPECT_EQ(Form1->DataStream->Position(), 8);
}

TEST_F(BrowseTest, GoToMarkerTakesTheMarkersShareOfTheRecording) {
    Open(MakeRecording("run", 103));
    struct Case {
        int32_t x;
        int first, count;
    } cases[] = {
        {50, 2, 10},    // left end: the second record
        {425, 57, 10},  // q = 2060 * 375 / 700 = 1103.57 -> 1104 -> record 57
        {712, 99, 5},   // 1948.17 -> record 99, fewer than a page left
        {750, 94, 10},  // right end: the last page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Form1->MarkerX = c.x;
        MarkScreen();
        Form1->GoToMarkerClick(nullptr);
        ExpectPage(c.first, c.count);
        EXPECT_TRUE(ChartRedrawn());
    }
}

// --- No recording to browse --------------------------------------------------

TEST_F(BrowseTest, WithoutAnOpenRecordingEveryMoveDoesNothingAndShowsNothing) {
    ExpectRefused([&] {
        Forward();
        Back();
        Form1->GoToTimeClick(nullptr);
        Form1->GoToMarkerClick(nullptr);
    });
    EXPECT_TRUE(script_.Seen().empty());
}

TEST_F(BrowseTest, WhileARecordingRunsNoCommandTouchesTheStream) {
    Open(MakeRecording("run", 35));
    Forward();
    Form1->Stopped = false;  // as while the acquisition loop runs
    const std::size_t seen = script_.Seen().size();
    ExpectRefused([&] {
        Form1->OpenClick(nullptr);
        Forward();
        Back();
        Form1->GoToTimeClick(nullptr);
        Form1->MarkerX = 50;
        Form1->GoToMarkerClick(nullptr);
    });
    EXPECT_EQ(script_.Seen().size(), seen);
    Form1->Stopped = true;
}

}  // namespace
