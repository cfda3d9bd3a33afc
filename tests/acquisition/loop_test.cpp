// Recording through the real main window against the simulated device:
// Start runs the loop inside its handler, and the test acts from inside it,
// as a person's clicks would arrive, through calls queued on the
// application that the loop's message pumping runs.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sysexits.h>
#include <unistd.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/conectframe.h"
#include "device/conectlink.h"
#include "runtime/datetime.h"
#include "tests/device/devices.h"
#include "tests/mainwindow/program.h"
#include "tests/support/file_contents.h"
#include "tests/support/pictures.h"
#include "workstation/dlginfo.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

constexpr const char* MsgNoPort = "Cannot Open Port!";
constexpr const char* MsgNoDac = "Unable to initialize the DAC!";
constexpr const char* MsgDacSilent = "The DAC does not answer! The recording is stopped.";

using testsupport::FileBytes;

// A recording file as written: start time, records, and the last 8 bytes.
struct Recording {
    double start = 0, stop = 0;
    std::vector<SampleRecord> records;
    size_t size = 0;
};
Recording ReadRecording(const std::string& path) {
    const std::vector<uint8_t> b = FileBytes(path);
    Recording r;
    r.size = b.size();
    if (b.size() >= 8) r.start = rec::DecodeDouble(b.data());
    if (b.size() >= 16) r.stop = rec::DecodeDouble(b.data() + b.size() - 8);
    for (int64_t k = 0; k < rec::RecordCount(int64_t(b.size())); ++k)
        r.records.push_back(rec::DecodeRecord(b.data() + 8 + 20 * k));
    return r;
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(rec::ReadDescriptionFile(path, lines)) << path;
    return lines;
}

class AcquisitionTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        prefix_.emplace(dir_ / "ttyS");
        Start();
        Show();
        Form1->TimerWorkInterval = 5;
        Form1->NPoints = 10;
        Form1->ShowInfoFlag = false;
        Form1->aCH[1] = 1;
        Form1->bCH[1] = 2;
        rec_ = Path("run.dat");
    }
    void TearDown() override {
        CONECT::DONECONECT();
        sim_.Stop();
        prefix_.reset();
        ProgramTest::TearDown();
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The simulator behind "<dir>/ttyS0", the device file of port 1 (the
    // link's default), playing frame f = 100 + f, 200 + f, 300 + f, 400 + f
    // for f = 0..4 over and over.
    void StartDevice(std::vector<std::string> args = {}) {
        std::ofstream(Path("frames.txt")) << "100 200 300 400\n101 201 301 401\n102 202 302 402\n"
                                             "103 203 303 403\n104 204 304 404\n";
        args.insert(args.end(), {"--script", Path("frames.txt"), "--link", Path("ttyS0")});
        ASSERT_TRUE(sim_.Start(args)) << "simulator did not start: " << SimDevicePath();
    }
    static int32_t Frame(size_t record, int channel) { return 100 * (channel + 1) + int32_t(record % 5); }

    // Whole records written so far (the file has no stop time yet).
    static int64_t Written() {
        return Form1->DataStream ? (Form1->DataStream->Size() - rec::HeaderSize) / rec::RecordSize : -1;
    }

    // What the person does while the loop runs: each step acts at the first
    // message round at which its condition holds, in order. A loop that
    // does not get there within 10 s is stopped and the test fails.
    struct Step {
        std::function<bool()> Ready;
        std::function<void()> Act;
    };
    void During(std::vector<Step> steps) {
        steps_.assign(steps.begin(), steps.end());
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        ui::Application.QueueAsyncCall([this] { Poll(); });
    }
    void Poll() {
        if (steps_.empty()) return;
        if (std::chrono::steady_clock::now() > deadline_) {
            ADD_FAILURE() << steps_.size() << " step(s) never became ready";
            steps_.clear();
            Form1->StopClick(nullptr);
            return;
        }
        if (steps_.front().Ready()) {
            Step s = std::move(steps_.front());
            steps_.pop_front();
            s.Act();
        }
        ui::Application.QueueAsyncCall([this] { Poll(); });
    }
    static Step AfterRecords(int64_t n, std::function<void()> act) {
        return {[n] { return Written() >= n; }, std::move(act)};
    }

    // The program ended during a recording: nothing left open, the device
    // released, the recording complete with at least `records` records and
    // the settings written.
    void ExpectEndedWithCompleteRecording(size_t records) {
        EXPECT_TRUE(ui::Application.Terminated());
        EXPECT_TRUE(Form1->Stopped);
        EXPECT_EQ(Form1->DataStream, nullptr);
        EXPECT_EQ(CONECT::HCOM, -1);
        const Recording r = ReadRecording(rec_);
        EXPECT_GE(r.records.size(), records);
        EXPECT_EQ(r.size, 16 + 20 * r.records.size());
        EXPECT_NE(ReadIni().find("[Options]"), std::string::npos) << "settings not written";
    }

    // Start with the save dialog answered by rec_.
    void StartRecording() {
        script_.ExpectSaveDialog(rec_);
        Form1->StartClick(nullptr);
    }

    SimProcess sim_;
    std::string rec_;
    std::deque<Step> steps_;
    std::chrono::steady_clock::time_point deadline_;
    std::optional<TtyPrefix> prefix_;
};

}  // namespace

TEST_F(AcquisitionTest, ShortRecordingThenStopLeavesCompleteFilesAndShowsTheFirstPage) {
    StartDevice();
    const rt::TDateTime when = rt::EncodeDate(2011, 8, 13) + rt::EncodeTime(9, 5, 3, 0);
    rt::ScopedFixedNow fixed(when);
    const double timeOfDay = rt::TimeOfDay(when);

    During({AfterRecords(25, [] { Form1->StopClick(nullptr); })});
    std::string proposed;
    script_.ExpectSaveDialog(rec_, [&](ui::TOpenDialog& d) { proposed = d.FileName; });
    Form1->StartClick(nullptr);

    EXPECT_EQ(proposed, "13-8-11_09.05.03.dat");
    EXPECT_TRUE(Form1->Stopped);
    EXPECT_FALSE(Form1->Paused);
    EXPECT_EQ(CONECT::HCOM, -1) << "the device link stays open";

    const Recording r = ReadRecording(rec_);
    ASSERT_GE(r.records.size(), 25u);
    EXPECT_EQ(r.size, 16 + 20 * r.records.size());
    EXPECT_DOUBLE_EQ(r.start, timeOfDay);
    EXPECT_DOUBLE_EQ(r.stop, timeOfDay);
    // Record k carries the time of tick k - 1; ticks lie at least the period apart.
    EXPECT_EQ(r.records[0].TimeMs, 0u);
    EXPECT_GE(r.records[1].TimeMs, 5u);
    for (size_t k = 0; k < r.records.size(); ++k) {
        SCOPED_TRACE("record " + std::to_string(k + 1));
        if (k >= 2) {
            EXPECT_GE(r.records[k].TimeMs, r.records[k - 1].TimeMs + 5);
        }
        for (int c = 0; c < 4; ++c) EXPECT_EQ(r.records[k].Value[c], Frame(k, c));
    }
    EXPECT_LT(r.records.back().TimeMs, 10000u);

    // Companion files: no events, the description laid at Start.
    EXPECT_EQ(std::filesystem::file_size(Path("run.evt")), rec::EventFileSize);
    TPhysEvent events;
    ASSERT_TRUE(rec::ReadEventFile(Path("run.evt"), events));
    EXPECT_EQ(events.Count, 0);
    EXPECT_EQ(Lines(Path("run.txt")),
              (std::vector<std::string>{"Date: 13-8-11", "Time: 09:05:03", "Channel 1 calibrate coef.: ", "A =  1",
                                        "B =  2", "Channel 2 calibrate coef.: ", "A =  0", "B =  1",
                                        "Channel 3 calibrate coef.: ", "A =  0", "B =  1",
                                        "Channel 4 calibrate coef.: ", "A =  0", "B =  1", "Operator: ", "",
                                        "Object information: "}));

    // The first page, calibrated, with the stream placed at the next page.
    EXPECT_EQ(Form1->Fragment.PointCount, 10);
    EXPECT_DOUBLE_EQ(Form1->Fragment.StartTime, timeOfDay);
    EXPECT_DOUBLE_EQ(Form1->Fragment.StopTime, timeOfDay);
    for (int k = 0; k < 10; ++k) {
        EXPECT_DOUBLE_EQ(Form1->Fragment.SampleTime[k], r.records[size_t(k)].TimeMs / 1000.0);
        EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue1[k], 1 + 2.0 * Frame(size_t(k), 0));
        EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue4[k], Frame(size_t(k), 3));
    }
    ASSERT_NE(Form1->DataStream, nullptr);
    EXPECT_EQ(Form1->DataStream->Position(), 8 + 20 * 10);
    EXPECT_EQ(Form1->Caption(), "Vardelo Sorvanti - run.dat");
    EXPECT_GT(Form1->Memo1->Lines().Count(), 0);
    EXPECT_EQ(Form1->EditMsg->Text(), "Event1");
}

TEST_F(AcquisitionTest, PauseAndEventMarksGoToTheEventFileAsTheyAreMade) {
    StartDevice();
    int64_t atMark = 0, atPause = 0, atResume = 0;
    // What a program killed at that moment would leave on disk.
    int32_t marksAtStart = -1, marksOnDisk = -1;
    size_t infoLinesAtStart = 0;
    auto marksInFile = [&] {
        TPhysEvent onDisk;
        return rec::ReadEventFile(Path("run.evt"), onDisk) ? onDisk.Count : -1;
    };
    std::chrono::steady_clock::time_point pausedAt;
    bool down = false;
    During({
        AfterRecords(1, [&] {
            marksAtStart = marksInFile();
            infoLinesAtStart = Lines(Path("run.txt")).size();
        }),
        AfterRecords(3, [&] { atMark = Written(); Form1->MsgSaveClick(nullptr); }),
        AfterRecords(6, [&] {
            atPause = Written();
            Form1->PauseClick(nullptr);
            pausedAt = std::chrono::steady_clock::now();
        }),
        {[&] { return std::chrono::steady_clock::now() - pausedAt > std::chrono::milliseconds(200); },
         [&] {
             down = Form1->BtnPause->Down();
             atResume = Written();
             Form1->EditMsg->SetText("Injection");
             Form1->MsgSaveClick(nullptr);  // marks are taken while paused
             Form1->PauseClick(nullptr);
         }},
        {[&] { return Written() >= atResume + 3; },
         [&] {
             marksOnDisk = marksInFile();
             Form1->StopClick(nullptr);
         }},
    });
    StartRecording();

    EXPECT_EQ(marksAtStart, 0);
    EXPECT_EQ(infoLinesAtStart, 17u);
    EXPECT_EQ(marksOnDisk, 4);
    EXPECT_TRUE(down);
    EXPECT_FALSE(Form1->BtnPause->Down());
    EXPECT_EQ(atResume, atPause) << "samples were taken while paused";
    EXPECT_EQ(Form1->EditMsg->Text(), "Event3");

    const Recording r = ReadRecording(rec_);
    ASSERT_GE(int64_t(r.records.size()), atResume + 3);
    auto seconds = [&](int64_t record) { return r.records[size_t(record - 1)].TimeMs / 1000.0; };
    // The first record after the pause carries the last tick before it; the
    // next one comes the pause's length later.
    const size_t p = size_t(atPause);
    EXPECT_LT(r.records[p].TimeMs - r.records[p - 1].TimeMs, 190u);
    EXPECT_GE(r.records[p + 1].TimeMs - r.records[p].TimeMs, 200u);

    TPhysEvent events;
    ASSERT_TRUE(rec::ReadEventFile(Path("run.evt"), events));
    ASSERT_EQ(events.Count, 4);
    const char* texts[] = {"Event1", "Pause", "Injection", "Resume"};
    const double times[] = {seconds(atMark), seconds(atPause), seconds(atPause), seconds(atPause)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(events.Texts[i], texts[i]);
        EXPECT_DOUBLE_EQ(events.Times[i], times[i]);
    }
}

// After every write of the event file (Start, a mark, Pause, resuming) and
// of the description, that file is put on the disk, by the recording's
// flush thread while it records and by Stop itself at the end.
TEST_F(AcquisitionTest, EveryWriteOfTheCompanionsIsPutOnTheDisk) {
    StartDevice();
    // Each sync of a companion: what the file held then, and whether the
    // window's thread, which holds the ticks while it waits, did it.
    struct Synced {
        std::string Path;
        int32_t Marks = -1;
        size_t Lines = 0;
        bool WindowThread = false;
    };
    std::mutex m;
    std::vector<Synced> synced;
    const std::string evt = Path("run.evt"), txt = Path("run.txt");
    const std::thread::id window = std::this_thread::get_id();
    rec::SetSyncWatch([&](const std::string& path) {
        Synced s{path, -1, 0, std::this_thread::get_id() == window};
        if (path == evt) {
            auto t = std::make_unique<TPhysEvent>();
            if (rec::ReadEventFile(path, *t)) s.Marks = t->Count;
        } else if (path == txt) {
            std::vector<std::string> lines;
            rec::ReadDescriptionFile(path, lines);
            s.Lines = lines.size();
        } else {
            return;
        }
        std::lock_guard<std::mutex> lock(m);
        synced.push_back(s);
    });
    struct Unwatch {
        ~Unwatch() { rec::SetSyncWatch(nullptr); }
    } unwatch;
    auto syncedWith = [&](const std::string& path, int32_t marks, size_t lines) {
        return [&, path, marks, lines] {
            std::lock_guard<std::mutex> lock(m);
            return std::any_of(synced.begin(), synced.end(), [&](const Synced& s) {
                return s.Path == path && (path == evt ? s.Marks == marks : s.Lines == lines);
            });
        };
    };
    bool windowWaited = true;
    During({
        {syncedWith(evt, 0, 0), [] {}},
        {syncedWith(txt, 0, 17), [] { Form1->MsgSaveClick(nullptr); }},
        {syncedWith(evt, 1, 0), [] { Form1->PauseClick(nullptr); }},
        {syncedWith(evt, 2, 0), [] { Form1->PauseClick(nullptr); }},
        {syncedWith(evt, 3, 0),
         [] {
             DlgInfo->Memo->Lines().Add("Operator: A");
             Form1->SaveInfo(nullptr);
         }},
        {syncedWith(txt, 0, 18),
         [&] {
             std::lock_guard<std::mutex> lock(m);
             windowWaited = std::any_of(synced.begin(), synced.end(), [](const Synced& s) { return s.WindowThread; });
             synced.clear();
         }},
        {[] { return true; }, [] { Form1->StopClick(nullptr); }},
    });
    StartRecording();

    EXPECT_FALSE(windowWaited) << "a companion was synced in the window's thread during the recording";
    // Stop writes both again and syncs them itself, the ticks being over.
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_EQ(synced[0].Path, evt);
    EXPECT_EQ(synced[0].Marks, 3);
    EXPECT_EQ(synced[1].Path, txt);
    EXPECT_EQ(synced[1].Lines, 18u);
    EXPECT_TRUE(synced[0].WindowThread && synced[1].WindowThread);
}

TEST_F(AcquisitionTest, CommandsRefusedWhereTheyHaveNothingToDo) {
    // No recording: Stop, Pause and the mark change nothing.
    Form1->EventTable.Add(1, "kept");
    Form1->StopClick(nullptr);
    Form1->PauseClick(nullptr);
    Form1->MsgSaveClick(nullptr);
    EXPECT_EQ(Form1->EventTable.Count, 1);
    EXPECT_FALSE(Form1->Paused);
    EXPECT_EQ(Form1->EditMsg->Text(), "None");
    EXPECT_EQ(Form1->DataStream, nullptr);

    // A cancelled dialog starts nothing and closes the recording browsed before.
    const SampleRecord one[1] = {{0, {1, 2, 3, 4}}};
    rec::WriteRecordingFile(Path("old.dat"), 0.25, one, 1, 0.5);
    Form1->DataFileName = Path("old.dat");
    Form1->DataStream = rec::RecordingStream::Open(Path("old.dat"));
    script_.ExpectSaveDialog(std::nullopt);
    Form1->StartClick(nullptr);
    EXPECT_EQ(Form1->DataStream, nullptr);
    EXPECT_TRUE(Form1->Stopped);

    // Declining to replace an existing file leaves it alone.
    script_.ExpectSaveDialog(Path("old.dat")).ExpectMessage("Replase existing file?", ui::mrNo);
    Form1->StartClick(nullptr);
    EXPECT_EQ(Form1->DataStream, nullptr);
    EXPECT_EQ(FileBytes(Path("old.dat")).size(), 36u);

    // Start while a recording runs is refused: no dialog is shown.
    StartDevice();
    During({AfterRecords(2, [] { Form1->StartClick(nullptr); }),
            AfterRecords(4, [] { Form1->StopClick(nullptr); })});
    StartRecording();
    EXPECT_TRUE(Form1->Stopped);
    EXPECT_GE(ReadRecording(rec_).records.size(), 4u);
}

// Start closes the recording shown before it asks for a name; when it then
// gives up, the window says that nothing is open, as at start: the caption
// names no file, the charts are empty frames and the results are gone, so
// that the moves refused later and the settings' OK change nothing on screen.
TEST_F(AcquisitionTest, AStartGivenUpShowsNothingOpen) {
    std::vector<SampleRecord> records;
    for (int k = 1; k <= 30; ++k) records.push_back({uint32_t(k - 1) * 10, {k, 2 * k, -k, 100 + k}});
    rec::WriteRecordingFile(Path("old.dat"), 0.25, records.data(), 30, 0.5);
    rec::WriteEventFile(Path("old.evt"), TPhysEvent{});
    // Another program's recording, held by the lock it keeps while written.
    rec::WriteRecordingFile(Path("busy.dat"), 0.25, records.data(), 2, 0.5);
    const int other = ::open(Path("busy.dat").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    enum class GivenUp { Cancelled, Declined, InUse };
    for (GivenUp how : {GivenUp::Cancelled, GivenUp::Declined, GivenUp::InUse}) {
        SCOPED_TRACE(how == GivenUp::Cancelled  ? "name dialog cancelled"
                     : how == GivenUp::Declined ? "replacement declined"
                                                : "another program records into the file");
        OpenThroughDialog(Path("old.dat"));
        Form1->RigthClick(nullptr);
        ASSERT_EQ(Form1->Caption(), "Vardelo Sorvanti - old.dat");
        ASSERT_FALSE(Form1->Memo1->Lines().Text().empty());
        ASSERT_EQ(Form1->Fragment.PointCount, 10);

        switch (how) {
        case GivenUp::Cancelled: script_.ExpectSaveDialog(std::nullopt); break;
        case GivenUp::Declined:
            script_.ExpectSaveDialog(Path("old.dat")).ExpectMessage("Replase existing file?", ui::mrNo);
            break;
        case GivenUp::InUse:
            script_.ExpectSaveDialog(Path("busy.dat")).ExpectError(rec::RecordingInUseError(Path("busy.dat")));
            break;
        }
        Form1->StartClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
        EXPECT_EQ(Form1->DataStream, nullptr);
        EXPECT_EQ(Form1->Caption(), "Vardelo Sorvanti");
        EXPECT_EQ(Form1->Fragment.PointCount, 0);
        for (ui::TMemo* memo : {Form1->Memo1, Form1->Memo2, Form1->Memo3, Form1->Memo4})
            EXPECT_EQ(memo->Lines().Text(), "") << memo->Name();

        // The empty frames are what the settings' OK lays again.
        const ui::TBitmap closed = Form1->Image1->Picture().Bitmap();
        const ui::TBitmap closedFull = Form1->Image3->Picture().Bitmap();
        Form1->LeftClick(nullptr);
        script_.ExpectModal("ParamDlg", [](ui::TForm&) {});
        Form1->ParamClick(nullptr);
        EXPECT_TRUE(picturetest::SamePixels(Form1->Image1->Picture().Bitmap(), closed));
        EXPECT_TRUE(picturetest::SamePixels(Form1->Image3->Picture().Bitmap(), closedFull));
        EXPECT_EQ(Form1->Memo1->Lines().Text(), "");
    }
    ::close(other);
    EXPECT_EQ(FileBytes(Path("old.dat")).size(), 16u + 20 * 30);
    EXPECT_EQ(FileBytes(Path("busy.dat")).size(), 16u + 20 * 2);
}

TEST_F(AcquisitionTest, PortThatCannotBeOpenedLeavesAStartedRecordingThatStopCompletesEmpty) {
    // No device behind the port: both messages, a file holding only its start time.
    script_.ExpectSaveDialog(rec_).ExpectMessage(MsgNoPort).ExpectMessage(MsgNoDac);
    Form1->StartClick(nullptr);
    EXPECT_FALSE(Form1->Stopped);
    EXPECT_EQ(FileBytes(rec_).size(), 8u);

    // Start stays refused; the mark gets the time 0 of an empty recording.
    Form1->StartClick(nullptr);
    Form1->MsgSaveClick(nullptr);
    EXPECT_EQ(Form1->EventTable.Count, 1);
    EXPECT_EQ(Form1->EventTable.Times[0], 0.0);

    Form1->StopClick(nullptr);
    EXPECT_TRUE(Form1->Stopped);
    const Recording r = ReadRecording(rec_);
    EXPECT_EQ(r.size, 16u);
    EXPECT_TRUE(r.records.empty());
    TPhysEvent events;
    ASSERT_TRUE(rec::ReadEventFile(Path("run.evt"), events));
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(Lines(Path("run.txt")).size(), 17u);
    EXPECT_EQ(Form1->Fragment.PointCount, 0);
    EXPECT_EQ(Form1->Caption(), "Vardelo Sorvanti - run.dat");
}

TEST_F(AcquisitionTest, DeviceThatStopsAnsweringEndsAndCompletesTheRecording) {
    StartDevice({"--stop-after", "6"});
    script_.ExpectSaveDialog(rec_).ExpectMessage(MsgDacSilent);
    Form1->StartClick(nullptr);

    EXPECT_TRUE(Form1->Stopped);
    EXPECT_EQ(CONECT::HCOM, -1);
    // Six answered exchanges; the seventh, unanswered, gives no sample.
    const Recording r = ReadRecording(rec_);
    ASSERT_EQ(r.records.size(), 6u);
    EXPECT_EQ(r.size, 16u + 6 * 20);
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(r.records[k].Value[0], Frame(k, 0));
    EXPECT_EQ(r.stop, Form1->Fragment.StopTime);
    EXPECT_TRUE(std::filesystem::exists(Path("run.evt")));
    EXPECT_TRUE(std::filesystem::exists(Path("run.txt")));
    EXPECT_EQ(Form1->Fragment.PointCount, 6);
}

TEST_F(AcquisitionTest, ClosingTheWindowWhilePausedCompletesTheRecordingFirst) {
    StartDevice();
    During({AfterRecords(4, [] { Form1->PauseClick(nullptr); }),
            {[] { return true; }, [] { Form1->ExitClick(nullptr); }}});
    StartRecording();

    ExpectEndedWithCompleteRecording(4);
    TPhysEvent events;
    ASSERT_TRUE(rec::ReadEventFile(Path("run.evt"), events));
    ASSERT_EQ(events.Count, 1);
    EXPECT_EQ(events.Texts[0], "Pause");
}

TEST_F(AcquisitionTest, SignalToEndDuringARecordingEndsTheProgramAsClosingDoes) {
    StartDevice();
    During({AfterRecords(4, [] { Form1->MsgSaveClick(nullptr); }),
            AfterRecords(6, [] {
                // Delivered by the message loop, as the widget set delivers
                // SIGTERM; a second one while the first is handled is dropped.
                ui::Application.QueueAsyncCall([] { ui::Application.TerminationRequested(SIGTERM); });
                ui::Application.TerminationRequested(SIGTERM);
            })});
    StartRecording();

    ExpectEndedWithCompleteRecording(6);
    TPhysEvent events;
    ASSERT_TRUE(rec::ReadEventFile(Path("run.evt"), events));
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(Lines(Path("run.txt")).size(), 17u);
}

TEST_F(AcquisitionTest, SignalToEndWritesWhatItCanAndReportsWhatItCannotOnStandardError) {
    // Nobody answers a box at a shutdown: the companion files and the
    // settings that cannot be written are told on standard error, and the
    // exit status says so.
    StartDevice();
    During({AfterRecords(4, [this] {
        for (const std::string& p : {Path("run.evt"), Path("run.txt"), IniPath()}) {
            std::filesystem::remove(p);
            std::filesystem::create_directory(p);
        }
        ui::Application.TerminationRequested(SIGTERM);
    })});
    ::testing::internal::CaptureStderr();
    StartRecording();
    const std::string told = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(ui::Application.Terminated());
    EXPECT_EQ(Form1->DataStream, nullptr);
    const Recording r = ReadRecording(rec_);
    EXPECT_GE(r.records.size(), 4u);
    EXPECT_EQ(r.size, 16 + 20 * r.records.size()) << "no stop time";
    for (const std::string& p : {Path("run.evt"), Path("run.txt"), IniPath()})
        EXPECT_NE(told.find("vardelo: Unable to create file \"" + p + "\""), std::string::npos) << told;
    EXPECT_EQ(ProgramExitStatus(), EX_IOERR);
}

// The display lost while a modal window is up during a recording: the
// program never returns from the window, so the close without windows
// completes the recording and writes what it can as a signal's close does.
TEST_F(AcquisitionTest, DisplayLostInsideAModalWindowCompletesTheRecordingAndTellsWhatItCannotWrite) {
    StartDevice();
    During({AfterRecords(4, [] { Form1->MsgEditClick(nullptr); })});
    int64_t records = -1;
    script_.ExpectSaveDialog(rec_).ExpectModal("DlgTimeLine", [&](ui::TForm&) {
        records = Written();
        std::filesystem::create_directory(IniPath());
        Form1->CloseOnDisplayLost();
    }, ui::mrCancel);
    ::testing::internal::CaptureStderr();
    Form1->StartClick(nullptr);
    const std::string told = ::testing::internal::GetCapturedStderr();

    const Recording r = ReadRecording(rec_);
    EXPECT_EQ(int64_t(r.records.size()), records);
    EXPECT_EQ(r.size, 16 + 20 * r.records.size()) << "no stop time";
    EXPECT_EQ(r.stop, Form1->Fragment.StopTime);
    EXPECT_EQ(Lines(Path("run.txt")).size(), 17u);
    TPhysEvent events;
    EXPECT_TRUE(rec::ReadEventFile(Path("run.evt"), events));
    EXPECT_EQ(told.rfind("vardelo: Unable to create file \"" + IniPath() + "\"", 0), 0u) << told;
    EXPECT_EQ(ProgramExitStatus(), EX_IOERR);
}

TEST_F(AcquisitionTest, StartRefusesAFileAnotherProgramRecordsIntoBeforeAnythingChanges) {
    const SampleRecord records[2] = {{0, {1, 2, 3, 4}}, {10, {5, 6, 7, 8}}};
    rec::WriteRecordingFile(rec_, 0.25, records, 2, 0.5);
    const std::vector<uint8_t> before = FileBytes(rec_);
    // The other program holds the lock every recording keeps while written.
    const int other = ::open(rec_.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const std::string caption = Form1->Caption();

    // No question whether to replace it: it is refused at once.
    script_.ExpectSaveDialog(rec_).ExpectError(rec::RecordingInUseError(rec_));
    Form1->StartClick(nullptr);
    ::close(other);

    EXPECT_TRUE(Form1->Stopped);
    EXPECT_EQ(Form1->DataStream, nullptr);
    EXPECT_EQ(FileBytes(rec_), before);
    EXPECT_FALSE(std::filesystem::exists(Path("run.evt")));
    EXPECT_FALSE(std::filesystem::exists(Path("run.txt")));
    EXPECT_EQ(Form1->Caption(), caption);
}

TEST_F(AcquisitionTest, RecordTheFileSystemRefusesEndsTheRecordingWithoutABrokenFile) {
    StartDevice();
    // The recording file may grow to 5 records and 10 bytes; the companion
    // files do not fit either.
    const rlim_t limit = 8 + 5 * 20 + 10;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    ASSERT_GE(saved.rlim_cur, 100000u);
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    const std::string tooLarge = std::strerror(EFBIG);
    // Neither companion fits: both are told in one box at Start, then the
    // record that does not fit ends the recording.
    const std::string evtError = "Stream write error: \"" + Path("run.evt") + "\": " + tooLarge;
    const std::string txtError = "Stream write error: \"" + Path("run.txt") + "\": " + tooLarge;
    script_.ExpectSaveDialog(rec_)
        .ExpectError(evtError + "\n" + txtError)
        .ExpectError("Stream write error: \"" + rec_ + "\": " + tooLarge);
    std::string stopError;
    try {
        Form1->StartClick(nullptr);
    } catch (const rec::EFileError& e) {
        stopError = e.what();  // every file Stop could not write, for the error box
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(stopError, evtError + "\n" + txtError);
    EXPECT_TRUE(Form1->Stopped);
    EXPECT_EQ(CONECT::HCOM, -1);
    // The part of record 6 that fitted is gone, and the stop time follows record 5.
    const Recording r = ReadRecording(rec_);
    EXPECT_EQ(r.size, 16u + 5 * 20);
    ASSERT_EQ(r.records.size(), 5u);
    EXPECT_EQ(r.records[4].Value[0], Frame(4, 0));
    EXPECT_EQ(r.stop, Form1->Fragment.StopTime);
    EXPECT_EQ(Form1->Fragment.PointCount, 5);
}

TEST_F(AcquisitionTest, CommandThatStopsAndOpensTheDeviceInsideTheLoopKeepsItsLink) {
    // As the calibration dialog does: Stop, then a link of its own, opened
    // while the loop still waits beneath it.
    StartDevice();
    int32_t ownLink = -1;
    During({AfterRecords(3, [&] {
        Form1->StopClick(nullptr);
        EXPECT_EQ(CONECT::HCOM, -1) << "Stop left the recording's link open";
        const std::array<int32_t, 4> map{0, 1, 2, 3};
        ASSERT_TRUE(CONECT::INITCONECT(4, map.data()));
        ownLink = CONECT::HCOM;
    })});
    StartRecording();

    EXPECT_TRUE(Form1->Stopped);
    ASSERT_GE(ownLink, 0);
    EXPECT_EQ(CONECT::HCOM, ownLink) << "the loop closed a link it did not open";
    std::array<int32_t, 4> values{};
    EXPECT_TRUE(CONECT::GETRES(4, values.data()));
}

TEST_F(AcquisitionTest, ModalWindowOpenedDuringTheRecordingHoldsTheTicks) {
    // The ticks run beside the window's own work, but never beside a
    // handler: the about box, shown from a command, holds them until it is
    // closed, as every modal window of a command does.
    StartDevice();
    int64_t atOpen = -1, atClose = -1;
    script_.ExpectSaveDialog(rec_).ExpectModal("DlgAbout", [&](ui::TForm&) {
        atOpen = Written();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        atClose = Written();
    });
    During({AfterRecords(3, [] { Form1->AboutClick(nullptr); }),
            {[&] { return atClose >= 0 && Written() >= atClose + 3; }, [] { Form1->StopClick(nullptr); }}});
    Form1->StartClick(nullptr);

    ASSERT_GE(atOpen, 3);
    EXPECT_EQ(atClose, atOpen) << "samples were taken while the about box was open";
    const Recording r = ReadRecording(rec_);
    ASSERT_GE(int64_t(r.records.size()), atClose + 3);
    // The first record after it carries the last tick before it; the next
    // one comes the box's time later.
    const size_t k = size_t(atOpen);
    EXPECT_GE(r.records[k + 1].TimeMs - r.records[k].TimeMs, 150u);
    for (size_t i = 0; i < r.records.size(); ++i) EXPECT_EQ(r.records[i].Value[0], Frame(i, 0)) << i;
}
