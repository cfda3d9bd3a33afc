// The coefficient files of the settings dialog and its "DAQ Setup" button,
// through the real main window and the scripted person.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../mainwindow/program.h"
#include "forms/paramdlg.h"
#include "tests/support/file_contents.h"
#include "workstation/paramdlg.h"

namespace {

class CoefFileTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
    }

    // Files live in the fixture's dir_, so each test starts from its own folder.
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) { return testsupport::FileText(path); }
    static void Write(const std::string& path, const std::string& text) {
        // The file is opened in binary, so the text reaches the file byte for byte.
        std::ofstream(path, std::ios::binary) << text;
    }

    // The order is a1 to a4, then b1 to b4, which matches the keys in the file and the order of
    // Coefs().
    static void SetCoefs(const std::array<std::string, 8>& t) {
        ui::TEdit* edits[] = {ParamDlg->EditCH1A, ParamDlg->EditCH2A, ParamDlg->EditCH3A, ParamDlg->EditCH4A,
                              ParamDlg->EditCH1B, ParamDlg->EditCH2B, ParamDlg->EditCH3B, ParamDlg->EditCH4B};
        for (size_t i = 0; i < 8; ++i) edits[i]->SetText(t[i]);
    }
    static std::array<std::string, 8> Coefs() {
        return {ParamDlg->EditCH1A->Text(), ParamDlg->EditCH2A->Text(), ParamDlg->EditCH3A->Text(),
                ParamDlg->EditCH4A->Text(), ParamDlg->EditCH1B->Text(), ParamDlg->EditCH2B->Text(),
                ParamDlg->EditCH3B->Text(), ParamDlg->EditCH4B->Text()};
    }
    // Clicks a button as the person does: an error goes to the error box.
    static void Press(ui::TButton* b) {
        // Guard turns an exception from the click into the error box, so the script's ExpectError
        // can match its text instead of the test aborting.
        ui::Application.Guard([b] { b->Click(); });
    }
    // The open and save buttons share this filter and default extension.
    static void ExpectCoefDialog(ui::TOpenDialog& d) {
        EXPECT_EQ(d.Filter, "Файлы калибровки (*.klb)|*.klb|Все файлы (*.*)|*.*");
        EXPECT_EQ(d.DefaultExt, ".klb");
    }
};

}  // namespace

TEST_F(CoefFileTest, SavedTextsReadBackAnEmptyOneAsItsDefault) {
    script_.ExpectModal(
        "ParamDlg",
        [&](ui::TForm&) {
            SetCoefs({"0.5", "-1", "2E-3", "12", "1.5", "2", "", "abc"});
            script_.ExpectSaveDialog(Path("coef"), [](ui::TOpenDialog& d) {
                ExpectCoefDialog(d);
                // No overwrite prompt, so saving over an existing file needs no extra answer in
                // the script.
                EXPECT_FALSE(d.Options.Contains(ui::ofOverwritePrompt));
            });
            // The name "coef" is chosen without an extension, and DefaultExt makes the file
            // coef.klb.
            Press(ParamDlg->BitBtn4);
            // The file holds the texts as they stand, the empty b3 left out.
            EXPECT_EQ(Read(Path("coef.klb")), "[Coef]\na1=0.5\na2=-1\na3=2E-3\na4=12\nb1=1.5\nb2=2\nb4=abc\n");

            // All edits are cleared first, so every text after the load comes from the file or
            // from a default.
            SetCoefs({"", "", "", "", "", "", "", ""});
            script_.ExpectOpenDialog(Path("coef.klb"), ExpectCoefDialog);
            Press(ParamDlg->BitBtn3);
            // b3 was absent from the file, so it reads as its default "1". "abc" comes back as it
            // stands, because loading does not parse the numbers.
            EXPECT_EQ(Coefs(), (std::array<std::string, 8>{"0.5", "-1", "2E-3", "12", "1.5", "2", "1", "abc"}));
        },
        ui::mrCancel);
    Form1->ParamClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
    // Loaded texts wait for OK: Cancel drops them.
    for (int i = 1; i <= 4; ++i) {
        // The dialog was cancelled, so Form1 keeps its start values: a at 0, b at 1.
        EXPECT_EQ(Form1->aCH[i], 0);
        EXPECT_EQ(Form1->bCH[i], 1);
    }
}

TEST_F(CoefFileTest, NamesMatchWithoutRegardToCaseAndOkAppliesTheFile) {
    // Only a1 is present, and section and key differ from the written ones in case only. The other
    // a's default to 0 and the b's to 1.
    Write(Path("upper.klb"), "[COEF]\nA1=2.5\n");
    script_.ExpectModal("ParamDlg", [&](ui::TForm&) {
        SetCoefs({"9", "9", "9", "9", "9", "9", "9", "9"});
        script_.ExpectOpenDialog(Path("upper.klb"));
        Press(ParamDlg->BitBtn3);
        EXPECT_EQ(Coefs(), (std::array<std::string, 8>{"2.5", "0", "0", "0", "1", "1", "1", "1"}));
    });
    Form1->ParamClick(nullptr);
    // The script gives no answer, so the dialog ends with OK and the loaded texts reach aCH and
    // bCH.
    EXPECT_EQ(Form1->aCH[1], 2.5);
    EXPECT_EQ(Form1->aCH[2], 0);
    EXPECT_EQ(Form1->bCH[4], 1);
}

TEST_F(CoefFileTest, SavingKeepsOtherSectionsAndKeysAndUpdatesInPlace) {
    Write(Path("old.klb"), "; calibration of rig 2\n[Other]\nx=1\n[coef]\nnote=kept\na1=old\n");
    script_.ExpectModal(
        "ParamDlg",
        [&](ui::TForm&) {
            SetCoefs({"1", "2", "3", "4", "5", "6", "7", "8"});
            script_.ExpectSaveDialog(Path("old.klb"));
            Press(ParamDlg->BitBtn4);
        },
        ui::mrCancel);
    Form1->ParamClick(nullptr);
    // The comment line, the other section and the unknown key stay. a1 is replaced where it stood,
    // and the missing keys follow it within [coef].
    EXPECT_EQ(Read(Path("old.klb")),
              "; calibration of rig 2\n[Other]\nx=1\n[coef]\nnote=kept\na1=1\na2=2\na3=3\na4=4\nb1=5\nb2=6\nb3=7\nb4=8\n");
}

TEST_F(CoefFileTest, FileErrorsAreReportedAndCancelledDialogsDoNothing) {
    // A folder stands for a file that exists but cannot be read.
    std::filesystem::create_directory(Path("folder.klb"));
    std::string writeError;
    try {
        // The message of a direct failed write is captured, so the error the dialog shows can be
        // compared with exactly that text.
        WriteCoefFile(Path("missing/x.klb"), {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}});
    } catch (const std::exception& e) {
        writeError = e.what();
    }
    ASSERT_FALSE(writeError.empty());

    script_.ExpectModal(
        "ParamDlg",
        [&](ui::TForm&) {
            SetCoefs({"1", "2", "3", "4", "5", "6", "7", "8"});
            script_.ExpectOpenDialog(Path("folder.klb"))
                .ExpectError("Unable to open file \"" + Path("folder.klb") + "\": it is not a regular file");
            Press(ParamDlg->BitBtn3);
            script_.ExpectSaveDialog(Path("missing/x.klb")).ExpectError(writeError);
            Press(ParamDlg->BitBtn4);
            // std::nullopt means the person cancels the file dialog. Neither button changes the
            // edits or the file system.
            script_.ExpectOpenDialog(std::nullopt).ExpectSaveDialog(std::nullopt);
            Press(ParamDlg->BitBtn3);
            Press(ParamDlg->BitBtn4);
            EXPECT_EQ(Coefs(), (std::array<std::string, 8>{"1", "2", "3", "4", "5", "6", "7", "8"}));
        },
        ui::mrCancel);
    Form1->ParamClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
    // The failed save did not create the folder it needed.
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

TEST_F(CoefFileTest, PipesHugeFilesAndRecordingsAreRefusedAndLeftAlone) {
    // mkfifo creates a named pipe. Opening it for reading could block, so it must be refused as
    // not a regular file.
    ASSERT_EQ(::mkfifo(Path("pipe.klb").c_str(), 0666), 0);
    // Larger than any coefficient file: a sparse file, refused unread.
    Write(Path("huge.klb"), "[Coef]\n");
    // The size check happens before any read, so the sparse file never has to be read.
    std::filesystem::resize_file(Path("huge.klb"), COEF_FILE_MAX_BYTES + 1);
    const std::string recording = Path("run.dat");
    // Sixteen raw bytes stand in for a recording. The test only checks that they are judged a
    // recording and survive unchanged.
    const std::string bytes("\x00\x00\x00\x00\x00\x00\xe0\x3f\x00\x00\x00\x00\x00\x00\xe8\x3f", 16);
    Write(recording, bytes);
    std::filesystem::copy_file(recording, Path("renamed.klb"));
    Write(Path("text.klb"), "[Coef]\na1=2\n");

    // The second argument is the recording currently open, or empty when none is open.
    EXPECT_TRUE(IsRecordingFile(recording, ""));
    EXPECT_TRUE(IsRecordingFile(Path("renamed.klb"), ""));  // binary bytes
    EXPECT_TRUE(IsRecordingFile(Path("text.klb"), Path("text.klb")));  // the open recording
    EXPECT_FALSE(IsRecordingFile(Path("text.klb"), recording));
    // A path that does not exist holds nothing to lose, so it may be written.
    EXPECT_FALSE(IsRecordingFile(Path("new.dat"), ""));  // nothing there to destroy
    // A recording's description, written yet or not: beside a recording of
    // its name, or beside the open one.
    Write(Path("run.txt"), "Date: 13-8-11\n");
    EXPECT_TRUE(IsRecordingFile(Path("run.txt"), ""));
    // A .txt or .evt with the open recording's stem counts even before it exists.
    EXPECT_TRUE(IsRecordingFile(Path("open.txt"), Path("open.rec")));
    EXPECT_TRUE(IsRecordingFile(Path("open.evt"), Path("open.rec")));
    EXPECT_FALSE(IsRecordingFile(Path("other.txt"), recording));
    // A text file another program is recording into (it holds the lock).
    {
        const int other = ::open(Path("text.klb").c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        // LOCK_NB makes the call fail instead of waiting if the lock were already taken.
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_TRUE(IsRecordingFile(Path("text.klb"), recording));
        ::close(other);
    }

    script_.ExpectModal(
        "ParamDlg",
        [&](ui::TForm&) {
            SetCoefs({"1", "2", "3", "4", "5", "6", "7", "8"});
            script_.ExpectOpenDialog(Path("pipe.klb"))
                .ExpectError("Unable to open file \"" + Path("pipe.klb") + "\": it is not a regular file");
            Press(ParamDlg->BitBtn3);
            script_.ExpectOpenDialog(Path("huge.klb"))
                .ExpectError("Unable to open file \"" + Path("huge.klb") + "\": it is too large for a coefficient file");
            Press(ParamDlg->BitBtn3);
            for (const std::string& target : {recording, Path("renamed.klb"), Path("run.txt")}) {
                // Saving over any of these targets only shows the message. The checks after the
                // dialog prove that no byte changed.
                script_.ExpectSaveDialog(target).ExpectMessage(MSG_COEF_OVER_RECORDING);
                Press(ParamDlg->BitBtn4);
            }
            EXPECT_EQ(Coefs(), (std::array<std::string, 8>{"1", "2", "3", "4", "5", "6", "7", "8"}));
        },
        ui::mrCancel);
    Form1->ParamClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
    EXPECT_EQ(Read(recording), bytes);
    EXPECT_EQ(Read(Path("renamed.klb")), bytes);
    EXPECT_EQ(Read(Path("run.txt")), "Date: 13-8-11\n");
    EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe.klb")));
}

// The setup dialog is a modal nested inside the settings dialog. Its values go to the DAQ section
// as soon as it closes, and cancelling the settings dialog afterwards does not undo them.
TEST_F(CoefFileTest, DaqSetupWritesItsSectionAtOnceWhateverTheSettingsDialogAnswers) {
    script_.ExpectModal(
        "ParamDlg",
        [&](ui::TForm&) {
            script_.ExpectModal(
                "SetupDlg",
                [](ui::TForm& f) {
                    // No section "DAQ" yet: the link's defaults.
                    EXPECT_EQ(f.Caption(), "DAQ Setup");
                    EXPECT_EQ(f.Component<ui::TSpinEdit>("SpinEdit1")->Value(), 1);
                    EXPECT_EQ(f.Component<ui::TComboBox>("ComboBox1")->Text(), "38400");
                    EXPECT_EQ(f.Component<ui::TSpinEdit>("SpinEdit2")->Value(), 4);
                    f.Component<ui::TSpinEdit>("SpinEdit1")->SetValue(3);
                    // A typed rate outside the list is kept and stored as typed.
                    f.Component<ui::TComboBox>("ComboBox1")->TypeText("12345");
                    f.Component<ui::TSpinEdit>("SpinEdit2")->SetValue(6);
                    f.Close();  // the close box stores as OK does
                },
                ui::mrNone);
            Press(ParamDlg->Button1);
            EXPECT_EQ(IniValue("DAQ", "Port"), "3");
            EXPECT_EQ(IniValue("DAQ", "BaudRate"), "12345");
            EXPECT_EQ(IniValue("DAQ", "ChannelsQuantityReal"), "6");
        },
        ui::mrCancel);
    Form1->ParamClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
    EXPECT_EQ(IniValue("DAQ", "BaudRate"), "12345");
    // The other sections wait for the program's close.
    EXPECT_EQ(IniSections().count("Options"), 0u);
}
