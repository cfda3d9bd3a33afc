// The settings dialog through the real main window: the scripted person edits
// the controls and answers OK or Cancel; the fields of Form1, the charts, the
// memos, the touch panel and the open recording are checked afterwards.

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "runtime/textconv.h"
#include "workstation/paramdlg.h"
#include "workstation/recording.h"
#include "workstation/touchpanelwnd.h"

namespace {

// This colour is painted into a chart corner, so a redrawn frame can be told apart. It also serves
// as a colour with no named item.
constexpr ui::TColor Sentinel = 0x123456;

// One field of the main window in the order the copy back assigns it: how the
// person enters its new value, how the field reads as text, and the text it
// reads after OK.
struct Probe {
    std::string Name;
    std::function<void(TParamDlg&)> Enter;
    // Read gives text, so integers, reals and strings all compare the same way against New.
    std::function<std::string(const TForm1State&)> Read;
    std::string New;
};

// The expected texts go through the same FloatToStr as Read, so they match character for
// character.
std::string Real(double v) { return rt::FloatToStr(v); }
std::string Int(int64_t v) { return rt::IntToStr(v); }

// The order must follow the order in which the copy back assigns fields. ExpectCopiedUpTo relies
// on it to find where a bad number stopped the copy.
std::vector<Probe> Probes() {
    std::vector<Probe> p;
    auto add = [&](std::string name, std::function<void(TParamDlg&)> enter,
                   std::function<std::string(const TForm1State&)> read, std::string now) {
        p.push_back({std::move(name), std::move(enter), std::move(read), std::move(now)});
    };
    ui::TEdit* TParamDlg::*mins[] = {&TParamDlg::EditMin1, &TParamDlg::EditMin2, &TParamDlg::EditMin3,
                                     &TParamDlg::EditMin4, &TParamDlg::EditMin5};
    ui::TEdit* TParamDlg::*maxs[] = {&TParamDlg::EditMax1, &TParamDlg::EditMax2, &TParamDlg::EditMax3,
                                     &TParamDlg::EditMax4, &TParamDlg::EditMax5};
    for (int k = 1; k <= 5; ++k) {
        add("Min" + Int(k), [=](TParamDlg& d) { (d.*mins[k - 1])->SetText(Int(-10 * k)); },
            [=](const TForm1State& s) { return Int(s.Min[k]); }, Int(-10 * k));
        add("Max" + Int(k), [=](TParamDlg& d) { (d.*maxs[k - 1])->SetText(Int(100 * k + 5)); },
            [=](const TForm1State& s) { return Int(s.Max[k]); }, Int(100 * k + 5));
    }
    add("NPoints", [](TParamDlg& d) { d.SpinN->SetValue(500); }, [](const TForm1State& s) { return Int(s.NPoints); },
        "500");
    add("TimerWorkInterval", [](TParamDlg& d) { d.SpinTimer->SetValue(25); },
        [](const TForm1State& s) { return Int(s.TimerWorkInterval); }, "25");
    add("Diff1Flag", [](TParamDlg& d) { d.CheckBoxDiff1->SetChecked(true); },
        [](const TForm1State& s) { return Int(s.Diff1Flag); }, "1");
    add("Diff2Flag", [](TParamDlg& d) { d.CheckBoxDiff2->SetChecked(true); },
        [](const TForm1State& s) { return Int(s.Diff2Flag); }, "1");
    // Item index 2 stores FullCH 3, because the field is the item index plus one.
    add("FullCH", [](TParamDlg& d) { d.ComboFullCH->Select(2); }, [](const TForm1State& s) { return Int(s.FullCH); },
        "3");
    add("ar", [](TParamDlg& d) { d.Edit11->SetText("12.5"); }, [](const TForm1State& s) { return Real(s.ar); },
        "12.5");
    ui::TSpinEdit* TParamDlg::*spins[] = {&TParamDlg::SpinCh1, &TParamDlg::SpinCh2, &TParamDlg::SpinCh3,
                                          &TParamDlg::SpinCh4};
    for (int i = 0; i < 4; ++i)
        add("Chan" + Int(i), [=](TParamDlg& d) { (d.*spins[i])->SetValue(7 - i); },
            [=](const TForm1State& s) { return Int(s.Chan[i]); }, Int(7 - i));
    ui::TEdit* TParamDlg::*as[] = {&TParamDlg::EditCH1A, &TParamDlg::EditCH2A, &TParamDlg::EditCH3A,
                                   &TParamDlg::EditCH4A};
    ui::TEdit* TParamDlg::*bs[] = {&TParamDlg::EditCH1B, &TParamDlg::EditCH2B, &TParamDlg::EditCH3B,
                                   &TParamDlg::EditCH4B};
    for (int i = 1; i <= 4; ++i)
        add("aCH" + Int(i), [=](TParamDlg& d) { (d.*as[i - 1])->SetText(Real(0.5 * i)); },
            [=](const TForm1State& s) { return Real(s.aCH[i]); }, Real(0.5 * i));
    for (int i = 1; i <= 4; ++i)
        add("bCH" + Int(i), [=](TParamDlg& d) { (d.*bs[i - 1])->SetText(Real(2.25 + i)); },
            [=](const TForm1State& s) { return Real(s.bCH[i]); }, Real(2.25 + i));
    ui::TEdit* TParamDlg::*ros[] = {&TParamDlg::EditRo1, &TParamDlg::EditRo2, &TParamDlg::EditRo3,
                                    &TParamDlg::EditRo4};
    for (int i = 1; i <= 4; ++i)
        add("RoCH" + Int(i), [=](TParamDlg& d) { (d.*ros[i - 1])->SetText(Int(i) + "E-7"); },
            [=](const TForm1State& s) { return Real(s.RoCH[i]); }, Real(rt::StrToFloat(Int(i) + "E-7")));
    ui::TComboBox* TParamDlg::*filters[] = {&TParamDlg::ComboFiltrCh1, &TParamDlg::ComboFiltrCh2,
                                            &TParamDlg::ComboFiltrCh3, &TParamDlg::ComboFiltrCh4};
    // The filter item index is stored as NulFilter as it stands, with channels numbered 0 to 3.
    const int filterNew[] = {3, 2, 1, 3};
    for (int i = 0; i < 4; ++i)
        add("NulFilter" + Int(i), [=](TParamDlg& d) { (d.*filters[i])->Select(filterNew[i]); },
            [=](const TForm1State& s) { return Int(s.NulFilter[i]); }, Int(filterNew[i]));
    ui::TCheckBox* TParamDlg::*smooth[] = {&TParamDlg::CheckSmooth1, &TParamDlg::CheckSmooth2,
                                           &TParamDlg::CheckSmooth3, &TParamDlg::CheckSmooth4};
    for (int i = 1; i <= 4; ++i)
        add("Smooth" + Int(i), [=](TParamDlg& d) { (d.*smooth[i - 1])->SetChecked(true); },
            [=](const TForm1State& s) { return Int(s.Smooth[i]); }, "1");
    add("LabelsFlag", [](TParamDlg& d) { d.CheckBox4->SetChecked(false); },
        [](const TForm1State& s) { return Int(s.LabelsFlag); }, "0");
    add("GridFlag", [](TParamDlg& d) { d.CheckBoxGrid->SetChecked(false); },
        [](const TForm1State& s) { return Int(s.GridFlag); }, "0");
    ui::TEdit* TParamDlg::*axx[] = {&TParamDlg::EditAxCH1X, &TParamDlg::EditAxCH2X, &TParamDlg::EditAxCH3X,
                                    &TParamDlg::EditAxCH4X, &TParamDlg::EditAxFullX};
    ui::TEdit* TParamDlg::*axy[] = {&TParamDlg::EditAxCH1Y, &TParamDlg::EditAxCH2Y, &TParamDlg::EditAxCH3Y,
                                    &TParamDlg::EditAxCH4Y, &TParamDlg::EditAxFullY};
    for (int k = 1; k <= 5; ++k) {
        add("AxX" + Int(k), [=](TParamDlg& d) { (d.*axx[k - 1])->SetText("t" + Int(k)); },
            [=](const TForm1State& s) { return s.AxX[k].str(); }, "t" + Int(k));
        add("AxY" + Int(k), [=](TParamDlg& d) { (d.*axy[k - 1])->SetText("Ось" + Int(k)); },
            [=](const TForm1State& s) { return s.AxY[k].str(); }, "Ось" + Int(k));
    }
    ui::TComboBox* TParamDlg::*kinds[] = {&TParamDlg::ComboBox1, &TParamDlg::ComboBox2, &TParamDlg::ComboBox3,
                                          &TParamDlg::ComboBox4};
    const int kindNew[] = {7, 0, 5, 2};
    for (int i = 1; i <= 4; ++i)
        add("ChType" + Int(i), [=](TParamDlg& d) { (d.*kinds[i - 1])->Select(kindNew[i - 1]); },
            [=](const TForm1State& s) { return Int(s.ChType[i]); }, Int(kindNew[i - 1]));
    // Grid column 1 feeds aV and column 2 feeds bV, rows 0 to 9.
    for (int r = 0; r <= 9; ++r) {
        add("aV" + Int(r), [=](TParamDlg& d) { d.StringGrid->EditCell(1, r, Real(r + 0.5)); },
            [=](const TForm1State& s) { return Real(s.aV[r]); }, Real(r + 0.5));
        add("bV" + Int(r), [=](TParamDlg& d) { d.StringGrid->EditCell(2, r, Real(2 + r)); },
            [=](const TForm1State& s) { return Real(s.bV[r]); }, Real(2 + r));
    }
    add("TouchPanelFlag", [](TParamDlg& d) { d.CheckBoxTouchPanel->SetChecked(true); },
        [](const TForm1State& s) { return Int(s.TouchPanelFlag); }, "1");
    add("ShowInfoFlag", [](TParamDlg& d) { d.CheckBoxShowInfo->SetChecked(true); },
        [](const TForm1State& s) { return Int(s.ShowInfoFlag); }, "1");
    add("ShowSignalFlag", [](TParamDlg& d) { d.CheckBoxShowSignal->SetChecked(true); },
        [](const TForm1State& s) { return Int(s.ShowSignalFlag); }, "1");
    add("BrushGraphColor", [](TParamDlg& d) { d.ColorBoxBrushGraph->SetSelected(ui::clNavy); },
        [](const TForm1State& s) { return Int(s.BrushGraphColor); }, Int(ui::clNavy));
    add("PenGraphColor", [](TParamDlg& d) { d.ColorBoxPenGraph->SetSelected(ui::clRed); },
        [](const TForm1State& s) { return Int(s.PenGraphColor); }, Int(ui::clRed));
    add("AxisGraphColor", [](TParamDlg& d) { d.ColorBoxAxisGraph->SetSelected(ui::clWhite); },
        [](const TForm1State& s) { return Int(s.AxisGraphColor); }, Int(ui::clWhite));
    add("TextFont.Name", [](TParamDlg& d) { d.TextFontBox->TypeText("Liberation Sans"); },
        [](const TForm1State& s) { return s.TextFont.Name; }, "Liberation Sans");
    add("TextFont.Size", [](TParamDlg& d) { d.EditTextSize->SetValue(12); },
        [](const TForm1State& s) { return Int(s.TextFont.Size); }, "12");
    add("GraphFont.Name", [](TParamDlg& d) { d.GraphFontBox->TypeText("Liberation Mono"); },
        [](const TForm1State& s) { return s.GraphFont.Name; }, "Liberation Mono");
    add("GraphFont.Size", [](TParamDlg& d) { d.EditGraphSize->SetValue(9); },
        [](const TForm1State& s) { return Int(s.GraphFont.Size); }, "9");
    return p;
}

class ParamDlgTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        probes_ = Probes();
        old_ = Snapshot();
        // A probe whose new value equals the old one would pass even if its field were never
        // copied, so every probe must differ.
        for (const Probe& p : probes_) ASSERT_NE(old_[p.Name], p.New) << p.Name << " must change";
    }

    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> m;
        for (const Probe& p : probes_) m[p.Name] = p.Read(*Form1);
        return m;
    }
    size_t IndexOf(const std::string& name) const {
        for (size_t i = 0; i < probes_.size(); ++i)
            if (probes_[i].Name == name) return i;
        ADD_FAILURE() << "no probe " << name;
        // After the failure is recorded, index 0 is returned so the caller can still finish.
        return 0;
    }
    // Fields before `firstOld` (in copy order) hold their new values, it and
    // those after it their old ones.
    void ExpectCopiedUpTo(size_t firstOld) const {
        for (size_t i = 0; i < probes_.size(); ++i) {
            const Probe& p = probes_[i];
            // Fields before firstOld must hold New, and the rest the values from the start of the
            // test. firstOld = size means all are new; 0 means none are.
            EXPECT_EQ(p.Read(*Form1), i < firstOld ? p.New : old_.at(p.Name)) << p.Name;
        }
    }
    void EnterAll() const {
        for (const Probe& p : probes_) p.Enter(*ParamDlg);
    }

    // Marks every chart so that a fresh frame shows.
    static void MarkCharts() {
        for (ui::TImage* image : Images()) image->Picture().Bitmap().Canvas().SetPixel(0, 0, Sentinel);
    }
    static std::vector<ui::TImage*> Images() {
        return {Form1->Image1, Form1->Image2, Form1->Image3, Form1->Image4, Form1->Image5};
    }
    static ui::TColor Corner(ui::TImage* image) { return image->Picture().Bitmap().Canvas().GetPixel(0, 0); }

    // The script answers the modal, and ParamClick opens it. Afterwards every scripted step must
    // be used up and the dialog hidden.
    void Param(std::function<void(ui::TForm&)> act, ui::TModalResult answer = ui::mrOk) {
        script_.ExpectModal("ParamDlg", std::move(act), answer);
        Form1->ParamClick(nullptr);
        EXPECT_EQ(script_.Remaining(), 0);
        EXPECT_FALSE(ParamDlg->Visible());
    }

    std::vector<Probe> probes_;
    std::map<std::string, std::string> old_;
};

}  // namespace

TEST_F(ParamDlgTest, OkCopiesEveryFieldAndLaysTheChartsAfresh) {
    MarkCharts();
    Param([&](ui::TForm&) {
        // The dialog opens showing the fields.
        EXPECT_EQ(ParamDlg->EditMax1->Text(), "1024");
        EXPECT_EQ(ParamDlg->SpinN->Value(), 1000);
        EXPECT_EQ(ParamDlg->EditRo1->Text(), "1E-6");
        EXPECT_EQ(ParamDlg->ComboBox3->Text(), "Артериальное давление");
        EXPECT_EQ(ParamDlg->ComboFullCH->ItemIndex(), 0);
        EXPECT_EQ(ParamDlg->StringGrid->Cells(2, 9), "1");
        ASSERT_GE(ParamDlg->ColorBoxPenGraph->ItemIndex(), 0);
        // The pen colour starts at lime, found through the colour box's selected item.
        EXPECT_EQ(ParamDlg->ColorBoxPenGraph->Colors(ParamDlg->ColorBoxPenGraph->ItemIndex()), ui::clLime);
        EXPECT_EQ(ParamDlg->TextFontBox->Text(), Form1->TextFont.Name);
        EnterAll();
    });
    ExpectCopiedUpTo(probes_.size());
    for (ui::TMemo* memo : {Form1->Memo1, Form1->Memo2, Form1->Memo3, Form1->Memo4}) {
        EXPECT_EQ(memo->Font().Name, "Liberation Sans");
        EXPECT_EQ(memo->Font().Size, 12);
    }
    EXPECT_TRUE(TouchPanelWnd->Visible());
    // The charts are laid afresh with the new brush colour, so the sentinel corner turns navy.
    for (ui::TImage* image : Images()) EXPECT_EQ(Corner(image), ui::clNavy);
    // Exactly one modal and no message were seen, so every entry was accepted.
    EXPECT_TRUE(script_.Seen() == std::vector<std::string>{"modal ParamDlg"});

    // Reopened, the dialog shows what was stored; OK with no edit changes
    // nothing, and unchecking the touch panel hides it.
    Param([&](ui::TForm&) {
        EXPECT_EQ(ParamDlg->EditMin2->Text(), "-20");
        EXPECT_EQ(ParamDlg->ComboFiltrCh1->Text(), "Полосовой");
        EXPECT_EQ(ParamDlg->EditRo3->Text(), "3E-7");
        EXPECT_EQ(ParamDlg->StringGrid->Cells(1, 9), "9.5");
        EXPECT_EQ(ParamDlg->ColorBoxBrushGraph->Selected(), ui::clNavy);
        ParamDlg->CheckBoxTouchPanel->SetChecked(false);
    });
    EXPECT_FALSE(TouchPanelWnd->Visible());
    EXPECT_EQ(Form1->AxY[5], "Ось5");
    // OK with no edits copies the stored values back unchanged.
    EXPECT_EQ(Form1->FullCH, 3);
}

namespace {

struct BadCase {
    const char* Field;  // the first field left old
    // Spoil runs after EnterAll and makes just this field invalid.
    void (*Spoil)(TParamDlg&);
};
// PrintTo lets gtest print the field name instead of raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.Field; }

class ParamBadNumberTest : public ParamDlgTest, public ::testing::WithParamInterface<BadCase> {};

}  // namespace

TEST_P(ParamBadNumberTest, StopsTheCopyAtItsField) {
    MarkCharts();
    script_.ExpectModal("ParamDlg", [&](ui::TForm&) {
        EnterAll();
        GetParam().Spoil(*ParamDlg);
    });
    // One message is shown and the copy stops there. Fields before the bad one keep their new
    // values, and the bad one and all after it stay old.
    script_.ExpectMessage("Invalid parameter!");
    Form1->ParamClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
    ExpectCopiedUpTo(IndexOf(GetParam().Field));
    // The memos keep their font; the touch panel follows the flag as it
    // stands; the charts are laid afresh all the same.
    EXPECT_EQ(Form1->Memo1->Font().Name, old_.at("TextFont.Name"));
    EXPECT_EQ(TouchPanelWnd->Visible(), Form1->TouchPanelFlag);
    for (ui::TImage* image : Images()) EXPECT_NE(Corner(image), Sentinel);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ParamBadNumberTest,
    ::testing::Values(BadCase{"Min1", [](TParamDlg& d) { d.EditMin1->SetText("1.5"); }},
                      BadCase{"Max2", [](TParamDlg& d) { d.EditMax2->SetText("abc"); }},
                      BadCase{"Max5", [](TParamDlg& d) { d.EditMax5->SetText("2147483648"); }},
                      BadCase{"ar", [](TParamDlg& d) { d.Edit11->SetText(""); }},
                      BadCase{"aCH2", [](TParamDlg& d) { d.EditCH2A->SetText("1,5"); }},
                      BadCase{"bCH4", [](TParamDlg& d) { d.EditCH4B->SetText("Inf"); }},
                      BadCase{"RoCH4", [](TParamDlg& d) { d.EditRo4->SetText("Nan"); }},
                      BadCase{"bV3", [](TParamDlg& d) { d.StringGrid->EditCell(2, 3, "x"); }},
                      BadCase{"aV9", [](TParamDlg& d) { d.StringGrid->EditCell(1, 9, " "); }}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.Field); });

TEST_F(ParamDlgTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    const std::function<void(ui::TForm&)> endings[] = {
        [](ui::TForm& f) { f.Component<ui::TButton>("BitBtn2")->Click(); },
        [](ui::TForm& f) {
            // 27 is the ASCII escape character.
            char escape = 27;
            f.KeyPress(escape);
        },
        [](ui::TForm& f) { f.Close(); },
    };
    for (const auto& end : endings) {
        MarkCharts();
        // With mrNone the script leaves the ending to the callback: the cancel button, Escape, or
        // the close box.
        Param(
            [&](ui::TForm& f) {
                EnterAll();
                end(f);
            },
            ui::mrNone);
        // Nothing is copied, the charts keep the sentinel because no redraw happened, and the
        // touch panel stays hidden.
        ExpectCopiedUpTo(0);
        for (ui::TImage* image : Images()) EXPECT_EQ(Corner(image), Sentinel);
        EXPECT_FALSE(TouchPanelWnd->Visible());
        EXPECT_EQ(Form1->Memo1->Font().Name, old_.at("TextFont.Name"));
    }
}

TEST_F(ParamDlgTest, OutOfRangeFieldsShowAsTheNearestLimitOrNoItem) {
    // Stored values outside the controls' ranges show clamped. OK then writes the clamped numbers
    // back, while lists with no item chosen keep the stored value.
    Form1->NPoints = 20000;
    Form1->TimerWorkInterval = 0;
    Form1->TextFont.Size = 4;
    Form1->Chan[1] = 9;
    Form1->NulFilter[2] = 7;
    Form1->ChType[4] = 255;
    Form1->PenGraphColor = Sentinel;  // no named colour
    Param([](ui::TForm&) {
        EXPECT_EQ(ParamDlg->SpinN->Value(), 10000);
        EXPECT_EQ(ParamDlg->SpinTimer->Value(), 1);
        EXPECT_EQ(ParamDlg->EditTextSize->Value(), 6);
        EXPECT_EQ(ParamDlg->SpinCh2->Value(), 7);
        EXPECT_EQ(ParamDlg->ComboFiltrCh3->ItemIndex(), -1);
        EXPECT_EQ(ParamDlg->ComboBox4->ItemIndex(), -1);
        EXPECT_EQ(ParamDlg->ColorBoxPenGraph->ItemIndex(), -1);
    });
    EXPECT_EQ(Form1->NPoints, 10000);
    EXPECT_EQ(Form1->TimerWorkInterval, 1);
    EXPECT_EQ(Form1->TextFont.Size, 6);
    EXPECT_EQ(Form1->Chan[1], 7);
    // No item chosen: the stored value stays rather than becoming -1.
    EXPECT_EQ(Form1->NulFilter[2], 7);
    EXPECT_EQ(Form1->ChType[4], 255);
    EXPECT_EQ(Form1->PenGraphColor, Sentinel);

    // The choice lists take only their items.
    Param([](ui::TForm&) {
        // Typed text that matches no item leaves the stored value: FullCH stays 1 and NulFilter[0]
        // stays 0.
        ParamDlg->ComboFullCH->TypeText("Канал 9");
        ParamDlg->ComboFiltrCh1->TypeText("Медиана");
    });
    EXPECT_EQ(Form1->FullCH, 1);
    EXPECT_EQ(Form1->NulFilter[0], 0);
}

TEST_F(ParamDlgTest, AxisCaptionsAreCutToTenBytesOnWholeLetters) {
    Param([](ui::TForm&) {
        // Each letter takes two bytes in UTF-8, so ten bytes keep five letters.
        ParamDlg->EditAxCH1X->SetText("АБВГДЕЖЗИЙКЛ");  // twelve letters, two bytes each
        ParamDlg->EditAxCH1Y->SetText("0123456789");
        // 3 + 3 * 2 = 9 bytes. The next letter would end at byte 11, so the text stops at 9 bytes.
        ParamDlg->EditAxFullY->SetText("abcАБВГДЕ");     // a letter would be cut in two at byte 10
        ParamDlg->EditAxCH2X->SetText("");
    });
    EXPECT_EQ(Form1->AxX[1], "АБВГД");
    EXPECT_EQ(Form1->AxY[1], "0123456789");
    EXPECT_EQ(Form1->AxY[5], "abcАБВ");
    EXPECT_EQ(Form1->AxX[2], "");
}

// ---------------------------------------------------------------------------
// The reload of an open recording

namespace {

class ParamReloadTest : public ParamDlgTest {
protected:
    // A recording of n records; record k holds the values k, 2k, 3k, 4k.
    void OpenRecording(int n) {
        std::vector<SampleRecord> records(static_cast<size_t>(n));
        // Record k has time (k - 1) * 10. Record 10 has time 90, which reads back as SampleTime
        // 0.09.
        for (int k = 1; k <= n; ++k) records[size_t(k - 1)] = {uint32_t(k - 1) * 10, {k, 2 * k, 3 * k, 4 * k}};
        const std::string path = (dir_ / "run.dat").string();
        rec::WriteRecordingFile(path, 0.25, records.data(), n, 0.75);
        Form1->DataFileName = path;
        Form1->DataStream = rec::RecordingStream::Open(path);
        Form1->Fragment.StartTime = 0.25;
        Form1->Fragment.StopTime = 0.75;
        Form1->SetCaption("Vardelo Sorvanti - run.dat");
        Form1->NPoints = 10;
        // On the third page.
        Form1->DataStream->Seek(rec::HeaderSize + rec::RecordSize * 30);
        Form1->Fragment.PointCount = 7;
    }
};

}  // namespace

// OK reloads from record 0 with value = a + b * raw. Record 1 on channel 1 gives 1 + 0.5 * 1 =
// 1.5, and record 10 gives 1 + 0.5 * 10 = 6. Channel 4 keeps a = 0, b = 1, so record 10 gives 40.
TEST_F(ParamReloadTest, OkGoesBackToTheFirstPageWithTheNewPairs) {
    OpenRecording(45);
    MarkCharts();
    Param([](ui::TForm&) {
        ParamDlg->EditCH1A->SetText("1");
        ParamDlg->EditCH1B->SetText("0.5");
    });
    EXPECT_EQ(Form1->Fragment.PointCount, 10);
    EXPECT_EQ(Form1->DataStream->Position(), rec::HeaderSize + rec::RecordSize * 10);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue1[0], 1.5);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue1[9], 6);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue4[9], 40);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleTime[9], 0.09);
    // Times and caption stay as they were.
    EXPECT_EQ(Form1->Fragment.StartTime, 0.25);
    EXPECT_EQ(Form1->Fragment.StopTime, 0.75);
    EXPECT_EQ(Form1->Caption(), "Vardelo Sorvanti - run.dat");
    for (ui::TImage* image : Images()) EXPECT_NE(Corner(image), Sentinel);
    EXPECT_FALSE(Form1->Memo1->Lines().Text().empty());
}

// The bad aCH1 stops the copy after NPoints is already 100. The reload still runs and, with only
// 25 records, loads all of them.
TEST_F(ParamReloadTest, ShortRecordingLoadsAllItsRecordsEvenAfterABadNumber) {
    OpenRecording(25);
    script_.ExpectModal("ParamDlg", [](ui::TForm&) {
        ParamDlg->SpinN->SetValue(100);
        ParamDlg->EditCH1A->SetText("zero");
    });
    script_.ExpectMessage("Invalid parameter!");
    Form1->ParamClick(nullptr);
    EXPECT_EQ(Form1->NPoints, 100);
    EXPECT_EQ(Form1->Fragment.PointCount, 25);
    EXPECT_EQ(Form1->DataStream->Position(), rec::HeaderSize + rec::RecordSize * 25);
}

// While a recording runs, the reload is skipped: the page and the stream position stay as they
// were, but the charts are still redrawn.
TEST_F(ParamReloadTest, NoReloadWhileARecordingRuns) {
    OpenRecording(45);
    Form1->Stopped = false;
    MarkCharts();
    Param([](ui::TForm&) { ParamDlg->SpinN->SetValue(20); });
    Form1->Stopped = true;
    EXPECT_EQ(Form1->NPoints, 20);
    EXPECT_EQ(Form1->Fragment.PointCount, 7);
    EXPECT_EQ(Form1->DataStream->Position(), rec::HeaderSize + rec::RecordSize * 30);
    for (ui::TImage* image : Images()) EXPECT_NE(Corner(image), Sentinel);  // fresh frames all the same
}

TEST_F(ParamDlgTest, WindowDescription) {
    TParamDlg& d = *ParamDlg;
    std::vector<std::string> pages;
    for (int i = 0; i < d.PageControl1->PageCount(); ++i) pages.push_back(d.PageControl1->Pages(i)->Caption());
    EXPECT_EQ(pages, (std::vector<std::string>{"АЦП", "Калибровка", "Отображение", "Оси", "Алгоритмы", "Каналы",
                                               "Вид"}));
    EXPECT_EQ(d.PageControl1->ActivePageIndex(), 0);
    const struct {
        ui::TSpinEdit* Spin;
        int32_t Min, Max;
    } limits[] = {{d.SpinCh1, 0, 7},       {d.SpinCh4, 0, 7},      {d.SpinTimer, 1, 10000000},
                  {d.SpinN, 10, 10000},    {d.EditTextSize, 6, 100}, {d.EditGraphSize, 6, 100}};
    for (const auto& l : limits) {
        EXPECT_EQ(l.Spin->MinValue(), l.Min) << l.Spin->Name();
        EXPECT_EQ(l.Spin->MaxValue(), l.Max) << l.Spin->Name();
    }
    EXPECT_EQ(d.Button1->Caption(), "DAQ Setup");
    EXPECT_EQ(d.BitBtn3->Caption(), "Открыть");
    EXPECT_EQ(d.BitBtn4->Caption(), "Сохранить");
    EXPECT_EQ(d.CheckBoxShowSignal->Caption(), "Отображать значение сигнала на графике");
    EXPECT_EQ(d.CheckBoxTouchPanel->Caption(), "Включить (большие кнопки)");
    EXPECT_EQ(d.ComboFiltrCh2->Items().Lines(),
              (std::vector<std::string>{"Нет", "Скользящще среднее", "Гаусса", "Полосовой"}));
    EXPECT_EQ(d.ComboBox4->Items().Count(), 8);
    EXPECT_EQ(d.ComboBox4->Items()[7], "Произвольный сигнал (без вычислений)");
    EXPECT_EQ(d.ComboFullCH->Items().Lines(), (std::vector<std::string>{"Канал 1", "Канал 2", "Канал 3", "Канал 4"}));
    EXPECT_TRUE(d.BitBtn1->Default());
    EXPECT_EQ(d.BitBtn1->Caption(), "&ОК");
    EXPECT_TRUE(d.BitBtn2->Cancel());
    EXPECT_EQ(d.BitBtn2->Caption(), "Отмена");

    // Laid when the dialog was created: the grid's levels and the font lists.
    EXPECT_EQ(d.StringGrid->ColCount(), 3);
    EXPECT_EQ(d.StringGrid->RowCount(), 10);
    EXPECT_EQ(d.StringGrid->FixedCols(), 1);
    EXPECT_EQ(d.StringGrid->FixedRows(), 0);
    // The fixed column holds the levels 150 to 240 in steps of 10.
    for (int row = 0; row <= 9; ++row) EXPECT_EQ(d.StringGrid->Cells(0, row), Int(150 + 10 * row));
    // Cells in the fixed column cannot be edited.
    EXPECT_THROW(d.StringGrid->EditCell(0, 2, "999"), ui::EInvalidOperation);
    EXPECT_EQ(d.TextFontBox->Items(), ui::Screen.Fonts());
    EXPECT_EQ(d.GraphFontBox->Items(), ui::Screen.Fonts());
    EXPECT_GT(d.TextFontBox->Items().IndexOf("Liberation Sans"), -1);

    // The page shown last is shown again at the next opening.
    Param([](ui::TForm&) { ParamDlg->PageControl1->SelectPage(4); }, ui::mrCancel);
    Param([](ui::TForm&) { EXPECT_EQ(ParamDlg->PageControl1->ActivePageIndex(), 4); }, ui::mrCancel);
}
