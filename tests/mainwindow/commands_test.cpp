// The main window's commands whose work exists already: the description and
// event files of the open recording, the about box and copying a chart.

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"
#include "ui/clipbrd.h"
#include "workstation/dlgabout.h"
#include "workstation/dlginfo.h"
#include "workstation/paramdlg.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

class CommandsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
    }

    // Opens a recording of two samples for browsing, as Open leaves it.
    void OpenRecording() {
        rec_ = (dir_ / "run.dat").string();
        const SampleRecord records[2] = {{0, {1, 2, 3, 4}}, {10, {5, 6, 7, 8}}};
        rec::WriteRecordingFile(rec_, 0.25, records, 2, 0.5);
        Form1->DataFileName = rec_;
        Form1->DataStream = rec::RecordingStream::Open(rec_);
    }
    std::string Companion(const char* ext) const { return (dir_ / "run").string() + ext; }

    std::string rec_;
};

}  // namespace

TEST_F(CommandsTest, FileCommandsDoNothingWithoutAnOpenRecording) {
    DlgInfo->Memo->Lines().SetText("kept\n");
    Form1->ShowInfo(nullptr);
    Form1->SaveInfo(nullptr);
    Form1->SaveMsg(nullptr);
    EXPECT_EQ(DlgInfo->Memo->Lines().Text(), "kept\n");
    EXPECT_TRUE(script_.Seen().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(CommandsTest, DescriptionAndEventsOfTheOpenRecordingGoToTheirCompanionFiles) {
    OpenRecording();
    Form1->EventTable.Add(1.5, "Injection");

    // No description yet: reported, memo cleared, dialog not shown.
    DlgInfo->Memo->Lines().SetText("old\n");
    script_.ExpectMessage(rec::MsgNoInfoFile);
    Form1->ShowInfo(nullptr);
    EXPECT_EQ(DlgInfo->Memo->Lines().Count(), 0);

    DlgInfo->Memo->Lines().SetText("Operator: A\nObject information: rat 3\n");
    Form1->SaveInfo(nullptr);
    Form1->SaveMsg(nullptr);
    EXPECT_EQ(std::filesystem::file_size(Companion(".evt")), rec::EventFileSize);
    TPhysEvent back;
    ASSERT_TRUE(rec::ReadEventFile(Companion(".evt"), back));
    EXPECT_EQ(back.Count, 1);
    EXPECT_EQ(back.Texts[0], "Injection");

    // Shown again from the file, in the dialog.
    DlgInfo->Memo->Lines().Clear();
    std::vector<std::string> shown;
    script_.ExpectModal("DlgInfo", [&](ui::TForm&) { shown = DlgInfo->Memo->Lines().Lines(); });
    Form1->ShowInfo(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Operator: A", "Object information: rat 3"}));
}

TEST_F(CommandsTest, AboutBoxIsShownModally) {
    script_.ExpectModal("DlgAbout");
    Form1->AboutClick(nullptr);
    EXPECT_FALSE(DlgAbout->Visible());
}

TEST_F(CommandsTest, CopyPutsTheChartOfItsPopupMenuOnTheClipboard) {
    const struct {
        ui::TMenuItem* Item;
        ui::TImage* Image;
    } rows[] = {{Form1->ItemSave1, Form1->Image1}, {Form1->ItemSave2, Form1->Image2}, {Form1->ItemSave3, Form1->Image3},
                {Form1->ItemSave4, Form1->Image4}, {Form1->ItemSave5, Form1->Image5}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Image->Name());
        // A mark on this chart alone tells it from the others.
        r.Image->Picture().Bitmap().Canvas().Pixels(7, 7) = ui::clRed;
        ui::Clipboard.Clear();
        r.Item->Click();
        ASSERT_TRUE(ui::Clipboard.HasPicture());
        const ui::TBitmap& got = ui::Clipboard.Picture();
        EXPECT_EQ(got.Width(), r.Image->Width());
        EXPECT_EQ(got.Canvas().Pixels(7, 7), ui::clRed);
        r.Image->Picture().Bitmap().Canvas().Pixels(7, 7) = ui::clBlack;
    }
}

// Every file dialog of the program opens where the last one left off: after
// Open of other/rec2.dat, Start's name, the page export and the coefficient
// files open in other/.
TEST_F(CommandsTest, FileDialogsOpenWhereTheLastOneLeftOff) {
    const std::filesystem::path other = dir_ / "other";
    std::filesystem::create_directories(other);
    const SampleRecord records[2] = {{0, {1, 2, 3, 4}}, {10, {5, 6, 7, 8}}};
    rec::WriteRecordingFile((other / "rec2.dat").string(), 0.25, records, 2, 0.5);
    rec::WriteEventFile((other / "rec2.evt").string(), TPhysEvent{});
    auto inOther = [&](ui::TOpenDialog& d) { EXPECT_EQ(d.StartFolder(), other.string()); };

    script_.ExpectOpenDialog((other / "rec2.dat").string());
    Form1->OpenClick(nullptr);
    ASSERT_TRUE(Form1->DataStream);
    script_.ExpectSaveDialog(std::nullopt, inOther);
    Form1->SaveClick(nullptr);
    script_.ExpectModal("ParamDlg", [&](ui::TForm&) {
        script_.ExpectSaveDialog(std::nullopt, inOther).ExpectOpenDialog(std::nullopt, inOther);
        ParamDlg->BitBtn4->Click();
        ParamDlg->BitBtn3->Click();
    }, ui::mrCancel);
    Form1->ParamClick(nullptr);
    script_.ExpectSaveDialog(std::nullopt, inOther);
    Form1->StartClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
}
