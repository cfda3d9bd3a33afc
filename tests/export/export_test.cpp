// Page export through the main window: the save dialog is answered by the
// script, the files checked byte for byte.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../replay/recording_fixture.h"
#include "runtime/textconv.h"
#include "ui/dialogs.h"
#include "workstation/export.h"

namespace {

class ExportTest : public RecordingTest {
protected:
    // The file Save writes when the person chooses `name` in the folder.
    std::string Save(const std::string& name) {
        const std::string path = (dir_ / name).string();
        script_.ExpectSaveDialog(path);
        Form1->SaveClick(nullptr);
        EXPECT_EQ(script_.Remaining(), 0);
        return path;
    }

    // The bytes of a recording file holding records first..first + n - 1 of
    // the fixture, as it stores them.
    static std::string RecordingBytes(int first, int n, uint32_t stepMs = 250, double start = 0.25,
                                      double stop = 0.75) {
        std::string out(16 + 20 * std::size_t(n), '\0');
        auto* p = reinterpret_cast<uint8_t*>(out.data());
        rec::EncodeDouble(start, p);
        for (int i = 0; i < n; ++i) rec::EncodeRecord(Record(first + i, stepMs), p + 8 + 20 * i);
        rec::EncodeDouble(stop, p + 8 + 20 * n);
        return out;
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Start and stop times as hh:nn:ss, then one line per sample in the general
// real format, tab-separated, every line ending in a line feed.
constexpr const char* PageText =
    "06:00:00\n"
    "0\t0.6\t2\t-1\t1.01E22\n"
    "0.25\t0.7\t4\t-2\t1.02E22\n"
    "0.5\t0.8\t6\t-3\t1.03E22\n"
    "0.75\t0.9\t8\t-4\t1.04E22\n"
    "18:00:00\n";

TEST_F(ExportTest, NothingWithoutAnOpenRecording) {
    const std::vector<std::string> before = Files();
    Form1->SaveClick(nullptr);  // the script fails on the dialog
    EXPECT_EQ(Files(), before);
}

TEST_F(ExportTest, TheDialogProposesADatedNameAndTheRecordingKeepsItsName) {
    const std::string path = MakeRecording("run", 10);
    Open(path);
    const std::vector<std::string> before = Files();
    script_.ExpectSaveDialog(std::nullopt, [](ui::TOpenDialog& d) {
        EXPECT_TRUE(d.IsSave());
        EXPECT_EQ(d.DefaultExt, ".dat");
        EXPECT_EQ(d.Filter, "Data Files(*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
        EXPECT_TRUE(std::regex_match(d.FileName, std::regex(R"(\d{1,2}-\d{1,2}-\d\d_\d\d\.\d\d\.\d\d\.dat)")))
            << d.FileName;
    });
    Form1->SaveClick(nullptr);  // cancelled: nothing written
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Form1->DataStream->Position(), After(4));

    Save("page.dat");
    EXPECT_EQ(Form1->DataFileName, path);
    EXPECT_EQ(Form1->DataStream->FileName(), path);
    // The recording's own companion files are still the ones written.
    Form1->EventTable.Add(1.0, "Mark");
    Form1->SaveMsg(nullptr);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "run.evt"), rec::EventFileSize);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "page.evt"));
}

TEST_F(ExportTest, TextFormForAnyCaseOfTxt) {
    Form1->aCH[1] = 0.5;
    Form1->bCH[1] = 0.1;
    Form1->bCH[4] = 1e20;
    Open(MakeRecording("run", 10));
    for (const char* name : {"a.txt", "b.Txt", "c.TXT"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile(Save(name)), PageText);
        EXPECT_EQ(Form1->DataStream->Position(), After(4));
    }
}

TEST_F(ExportTest, ShortRecordingHoldsThePageAsStored) {
    Form1->aCH[1] = 0.5;  // calibration does not reach the stored values
    Form1->bCH[1] = 0.1;
    Open(MakeRecording("run", 10));
    Form1->RigthClick(nullptr);  // page 5..8
    const std::string expected = RecordingBytes(5, 4);
    ASSERT_EQ(expected.size(), 16u + 20u * 4);
    EXPECT_EQ(ReadFile(Save("page.dat")), expected);
    EXPECT_EQ(ReadFile(Save("upper.DAT")), expected);
    // A name without extension gets the dialog's default.
    Save("noext");
    EXPECT_EQ(ReadFile((dir_ / "noext.dat").string()), expected);
    EXPECT_EQ(Form1->DataStream->Position(), After(8));
}

// Opened again, a short recording shows the samples with the times they had
// in their own recording; it has no event file.
TEST_F(ExportTest, ShortRecordingOpensWithItsOriginalTimes) {
    Open(MakeRecording("run", 10));
    Form1->RigthClick(nullptr);
    const std::string page = Save("page.dat");
    script_.ExpectOpenDialog(page).ExpectMessage("Unable to open .evt file!");
    Form1->OpenClick(nullptr);
    EXPECT_EQ(SweepRecords(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(Form1->Fragment.SampleTime[0], 1.0);
    EXPECT_EQ(Form1->Fragment.StartTime, 0.25);
    EXPECT_EQ(Form1->Fragment.StopTime, 0.75);
}

TEST_F(ExportTest, OtherExtensionsWriteNothing) {
    Open(MakeRecording("run", 10));
    const std::vector<std::string> before = Files();
    for (const char* name : {"page.csv", "page.dat.bak", "page.", "dir.txt/page.x"}) {
        SCOPED_TRACE(name);
        Save(name);
    }
    EXPECT_EQ(Files(), before);
}

TEST_F(ExportTest, ReplacesAnExistingFileButNeverTheOpenRecording) {
    const std::string path = MakeRecording("run", 10);
    Open(path);
    std::ofstream(dir_ / "old.txt") << std::string(1000, 'x');
    EXPECT_EQ(ReadFile(Save("old.txt")),
              "06:00:00\n0\t1\t2\t-1\t101\n0.25\t2\t4\t-2\t102\n0.5\t3\t6\t-3\t103\n0.75\t4\t8\t-4\t104\n18:00:00\n");
    // A finished recording that is not open is replaced too.
    MakeRecording("older", 10);
    EXPECT_EQ(ReadFile(Save("older.dat")), RecordingBytes(1, 4));

    // Over the open recording, under its name or through another spelling:
    // refused, the recording intact and still open.
    const std::string original = ReadFile(path);
    std::filesystem::create_hard_link(path, dir_ / "alias.dat");
    for (const std::string& name : {std::string("run.dat"), std::string("./run.dat"), std::string("alias.dat")}) {
        SCOPED_TRACE(name);
        const std::string chosen = (dir_ / name).string();
        script_.ExpectSaveDialog(chosen).ExpectMessage("Unable to save the page over the recording \"" + chosen + "\"!");
        Form1->SaveClick(nullptr);
        EXPECT_EQ(ReadFile(path), original);
    }
    EXPECT_EQ(Form1->DataStream->Position(), After(4));
}

// Every file of a recording is refused with one message naming it and its
// recording, and left byte for byte as it was (or not made at all).
TEST_F(ExportTest, RefusesEveryFileOfARecording) {
    const std::string own = MakeRecording("own", 10);
    Open(own);
    // A finished recording beside its description, one with an upper-case
    // extension, and two that another program is writing (it holds their
    // lock): one named as usual, one whose extension is no ".dat".
    const std::string other = MakeRecording("other", 10);
    const std::string upper = (dir_ / "upper.DAT").string();
    std::filesystem::copy_file(other, upper);
    const std::string live = MakeRecording("live", 10);
    const std::string odd = (dir_ / "odd.rec").string();
    std::filesystem::copy_file(other, odd);
    const std::string busy = (dir_ / "busy.txt").string();  // recorded into under that name
    std::filesystem::copy_file(other, busy);
    std::vector<int> locks;
    for (const std::string& p : {live, odd, busy}) {
        locks.push_back(::open(p.c_str(), O_RDWR));
        ASSERT_GE(locks.back(), 0);
        ASSERT_EQ(::flock(locks.back(), LOCK_EX | LOCK_NB), 0);
    }
    for (const char* description : {"other.txt", "upper.txt", "live.txt", "odd.txt", "odd.evt"})
        std::ofstream(dir_ / description) << "Date: 13-8-11\nTime: 09:05:03\nOperator: Ivanova\n";

    const struct {
        const char* name;
        std::string recording;
    } cases[] = {
        {"own.txt", own},  // the open recording's description, not yet written
        {"OWN.TXT", ""},    // another file on a file system that tells case apart
        {"other.txt", other},
        {"other.TXT", other},  // named as its description on any file system
        {"upper.txt", upper},
        {"live.dat", live},
        {"live.txt", live},
        {"odd.txt", odd},
        {"busy.txt", busy},
        {"lone.txt", ""},  // no recording of that name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string chosen = (dir_ / c.name).string();
        const bool existed = std::filesystem::exists(chosen);
        const std::string before = existed ? ReadFile(chosen) : "";
        script_.ExpectSaveDialog(chosen);
        if (!c.recording.empty())
            script_.ExpectMessage(pageexport::OverRecordingMessage(chosen, c.recording));
        Form1->SaveClick(nullptr);
        EXPECT_EQ(script_.Remaining(), 0);
        if (c.recording.empty()) {
            EXPECT_EQ(ReadFile(chosen).substr(0, 9), "06:00:00\n");
        } else if (existed) {
            EXPECT_EQ(ReadFile(chosen), before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(chosen));
        }
    }
    for (int fd : locks) ::close(fd);
    const std::string description = (dir_ / "own.txt").string();
    EXPECT_EQ(pageexport::OverRecordingMessage(description, own),
              "Unable to save the page over \"" + description + "\", a file of the recording \"" + own + "\"!");

    // The description Stop writes is still the recording's own.
    Form1->SaveInfo(nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "own.txt"));
}

TEST_F(ExportTest, AFileThatCannotBeWrittenRaisesTheFileError) {
    Open(MakeRecording("run", 10));
    for (const char* name : {"missing/page.txt", "missing/page.dat"}) {
        SCOPED_TRACE(name);
        script_.ExpectSaveDialog((dir_ / name).string());
        EXPECT_THROW(Form1->SaveClick(nullptr), rec::EFileError);
        EXPECT_EQ(Form1->DataStream->Position(), After(4));
    }
}

TEST_F(ExportTest, PathsLongerThan255BytesAreWrittenWhole) {
    Open(MakeRecording("run", 10));
    std::filesystem::path folder = dir_;
    for (int i = 0; i < 4; ++i) folder /= std::string(80, char('a' + i));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "page.txt").string();
    ASSERT_GT(path.size(), 255u);
    script_.ExpectSaveDialog(path);
    Form1->SaveClick(nullptr);
    EXPECT_EQ(ReadFile(path).substr(0, 9), "06:00:00\n");
}

// Smoothing changes the samples in memory, which the text holds; the short
// recording holds the records as recorded.
TEST_F(ExportTest, SmoothedTextRawRecords) {
    Form1->NPoints = 6;  // the smoothing needs at least five samples
    Open(MakeRecording("run", 10));
    Form1->Smooth[1] = true;
    Form1->RoCH[1] = 1;
    Form1->Fragment.SampleValue1[1] = 50;  // a spike the smoothing flattens
    Form1->CalcClick(nullptr);
    ASSERT_NE(Form1->Fragment.SampleValue1[1], 50);
    const std::string text = ReadFile(Save("page.txt"));
    EXPECT_NE(text.find("0.25\t" + rt::FloatToStr(Form1->Fragment.SampleValue1[1]) + "\t4\t"), std::string::npos)
        << text;
    EXPECT_EQ(ReadFile(Save("page.dat")), RecordingBytes(1, 6));
}

TEST_F(ExportTest, AReplayEndedMidSweepExportsThatSweep) {
    Open(MakeRecording("run", 7));
    Form1->BtnGoSmoothlyClick(nullptr);  // replays 5 and 6, stops before 7
    ASSERT_EQ(SweepRecords(), (std::vector<int>{5, 6}));
    EXPECT_EQ(ReadFile(Save("sweep.txt")), "06:00:00\n1\t5\t10\t-5\t105\n1.25\t6\t12\t-6\t106\n18:00:00\n");
    EXPECT_EQ(ReadFile(Save("sweep.dat")), RecordingBytes(5, 2));
}

// An interval cut from the page shown: the short recording holds the records
// of the interval, found by its times, not the last records of the page.
TEST_F(ExportTest, AnIntervalExportsItsOwnRecords) {
    Open(MakeRecording("run", 10));
    TData& f = Form1->Fragment;
    for (double* a : {f.SampleTime, f.SampleValue1, f.SampleValue2, f.SampleValue3, f.SampleValue4}) {
        a[0] = a[1];
        a[1] = a[2];
    }
    f.PointCount = 2;  // samples 2 and 3 of the page
    EXPECT_EQ(ReadFile(Save("cut.dat")), RecordingBytes(2, 2));
    EXPECT_EQ(Form1->DataStream->Position(), After(4));
}

}  // namespace
