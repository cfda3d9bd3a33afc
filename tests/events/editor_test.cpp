// The event editor through the main window: the scripted person edits the
// grid of DlgTimeLine and answers OK or Cancel; the event table, the event
// file, the first page and the full chart's marks are checked after.
//
// Record k of a fixture holds TimeMs (k - 1) * 1000 and the values k, 2k,
// -k, 100 + k, so channel 1 of a page names the records it holds.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "signal/smpfuncs.h"
#include "tests/support/file_contents.h"
#include "ui/canvas.h"
#include "workstation/dlgtimeline.h"
#include "workstation/eventedit.h"
#include "workstation/fullchart.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

using Cells = std::vector<std::vector<std::string>>;

class EventEditor : public ProgramTest {
protected:
    // Each test starts the program and shows the main window with 10 points a page, labels on and
    // identity calibration, so page values are the raw record values.
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->NPoints = 10;
        Form1->LabelsFlag = true;
        UseIdentityCalibration();
    }

    // A recording of n records one second apart with the given events, opened.
    void OpenRecording(int n, const std::vector<std::pair<double, std::string>>& events) {
        // Record k gets (k - 1) * 1000 ms and the values k, 2k, -k, 100 + k; record 3, for
        // example, is at 2000 ms with 3, 6, -3, 103.
        std::vector<SampleRecord> records(n);
        for (int k = 1; k <= n; ++k) records[k - 1] = {uint32_t(k - 1) * 1000, {k, 2 * k, -k, 100 + k}};
        path_ = (dir_ / "run.dat").string();
        rec::WriteRecordingFile(path_, 0.25, records.data(), n, 0.75);
        TPhysEvent table;
        for (const auto& [t, text] : events) table.Add(t, text);
        // The event file is written beside the recording as run.evt before the opening, so it is
        // loaded together with the recording.
        rec::WriteEventFile(EvtPath(), table);
        OpenThroughDialog(path_);
        ASSERT_TRUE(Form1->DataStream);
    }

    std::string EvtPath() const { return (dir_ / "run.evt").string(); }
    std::string EvtBytes() const { return testsupport::FileText(EvtPath()); }

    static ui::TStringGrid& Grid() { return *DlgTimeLine->StringGrid; }
    // Reads the grid row by row, so each inner vector is one event as number, minutes, seconds and
    // text.
    static Cells GridCells() {
        Cells out;
        for (int r = 0; r < Grid().RowCount(); ++r) {
            out.emplace_back();
            for (int c = 0; c < Grid().ColCount(); ++c) out.back().push_back(Grid().Cells(c, r));
        }
        return out;
    }

    // Runs the command with the person's edits and answer.
    void Edit(std::function<void()> act, ui::TModalResult answer = ui::mrOk) {
        // The script expects DlgTimeLine to be shown modally, runs act while it is up and closes
        // it with answer; Remaining() of 0 afterwards shows the dialog came exactly as expected.
        script_.ExpectModal("DlgTimeLine", [act](ui::TForm&) { act(); }, answer);
        Form1->MsgEditClick(nullptr);
        EXPECT_EQ(script_.Remaining(), 0);
    }

    std::vector<std::pair<double, std::string>> Table() const {
        std::vector<std::pair<double, std::string>> out;
        for (int i = 0; i < Form1->EventTable.Count; ++i)
            out.emplace_back(Form1->EventTable.Times[i], Form1->EventTable.Texts[i].str());
        return out;
    }
    using Events = std::vector<std::pair<double, std::string>>;

    std::string path_;
};

TEST_F(EventEditor, OpensOnTheTableAndOkTakesEditedTimesAndTextsOver) {
    // The events are given out of time order, and the grid keeps the table's order.
    OpenRecording(25, {{119.6, "Bolus"}, {59.5, "Wash"}, {58.5, "Rest"}});
    const std::string fileBefore = EvtBytes();
    Edit([] {
        // Minutes are truncated and seconds are the rounded remainder: 119.6 s shows 1 and 60,
        // 59.5 rounds up to 60 and 58.5 down to 58, half to even.
        EXPECT_EQ(GridCells(), (Cells{{"1", "1", "60", "Bolus"}, {"2", "0", "60", "Wash"}, {"3", "0", "58", "Rest"}}));
        // Wash gets 2 minutes and 5 seconds, so OK takes it over as 2 * 60 + 5 = 125; Bolus reads
        // back as 1 * 60 + 60 = 120.
        Grid().EditCell(1, 1, "2");
        Grid().EditCell(2, 1, "5");
        Grid().EditCell(3, 2, "Покой");
    });
    // Every time becomes whole seconds, the untouched ones too.
    EXPECT_EQ(Table(), (Events{{120, "Bolus"}, {125, "Wash"}, {58, "Покой"}}));
    // The edits stay in memory until they are saved.
    EXPECT_EQ(EvtBytes(), fileBefore);

    Form1->SaveMsg(nullptr);
    const std::string bytes = EvtBytes();
    // The file holds a 4-byte count, 100 times of 8 bytes at bytes 4 to 803 and 100 text slots of
    // 256 bytes from 804: 4 + 800 + 25600 = 26404.
    ASSERT_EQ(bytes.size(), 26404u);
    const auto u8 = [&](size_t at) { return uint8_t(bytes[at]); };
    // The count is stored little-endian in the first four bytes.
    EXPECT_EQ(u8(0) | u8(1) << 8 | u8(2) << 16 | u8(3) << 24, 3u);
    const double times[] = {120, 125, 58};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rec::DecodeDouble(reinterpret_cast<const uint8_t*>(bytes.data()) + 4 + 8 * i), times[i]);
    // Text slot i starts at 804 + 256 * i with its length in bytes, followed by the UTF-8 bytes.
    EXPECT_EQ(u8(804), 5u);
    EXPECT_EQ(bytes.substr(805, 5), "Bolus");
    EXPECT_EQ(u8(804 + 256 * 2), 10u);  // five Cyrillic letters of two bytes
    EXPECT_EQ(bytes.substr(805 + 256 * 2, 10), "Покой");
}

TEST_F(EventEditor, CancelChangesNothingAndReloadsNothing) {
    OpenRecording(35, {{3, "A"}, {65, "B"}});
    // One page turn shows records 11 to 20, so channel 1 starts at 11.
    Form1->RigthClick(nullptr);  // page 2
    const int64_t position = Form1->DataStream->Position();
    // An edit, an Add and a Delete are all made in the dialog before Cancel, and none of them may
    // reach the table or move the stream.
    Edit(
        [] {
            Grid().EditCell(1, 0, "9");
            Grid().EditCell(3, 1, "changed");
            DlgTimeLine->BitBtn3->Click();
            Grid().SelectCell(1, 0);
            DlgTimeLine->BitBtn4->Click();
        },
        ui::mrCancel);
    EXPECT_EQ(Table(), (Events{{3, "A"}, {65, "B"}}));
    EXPECT_EQ(Form1->DataStream->Position(), position);
    // The page still starts at record 11, so Cancel reloaded nothing.
    EXPECT_EQ(Form1->Fragment.SampleValue1[0], 11);

    // The grid's rows come from the table again at the next opening.
    Edit([] { EXPECT_EQ(GridCells(), (Cells{{"1", "0", "3", "A"}, {"2", "1", "5", "B"}})); }, ui::mrCancel);
}

TEST_F(EventEditor, AddAndDeleteRowsReachTheTableOnOk) {
    OpenRecording(25, {{10, "E1"}, {20, "E2"}, {30, "E3"}});
    Edit([] {
        // The cell chosen is in row 1's text column; Delete takes the selected row, whatever the
        // column.
        Grid().SelectCell(3, 1);
        DlgTimeLine->BitBtn4->Click();  // E2 goes, E3 moves up as row 2
        DlgTimeLine->BitBtn3->Click();
        // An added row shows "00" placeholders and the text None and gets the number after the
        // last row.
        EXPECT_EQ(GridCells(), (Cells{{"1", "0", "10", "E1"}, {"2", "0", "30", "E3"}, {"3", "00", "00", "None"}}));
        // Row 2 becomes 1 minute 15 seconds and is taken over as 75.
        Grid().EditCell(1, 2, "1");
        Grid().EditCell(2, 2, "15");
        Grid().EditCell(3, 2, "New");
    });
    EXPECT_EQ(Table(), (Events{{10, "E1"}, {30, "E3"}, {75, "New"}}));
}

TEST_F(EventEditor, DeletingTheOnlyRowEmptiesTheTableAndAnEmptyTableOpensWithoutRows) {
    OpenRecording(25, {{10, "Only"}});
    Edit([] {
        // Deleting the only row leaves no rows, and OK then empties the table.
        Grid().SelectCell(1, 0);
        DlgTimeLine->BitBtn4->Click();
        EXPECT_EQ(Grid().RowCount(), 0);
    });
    EXPECT_EQ(Form1->EventTable.Count, 0);

    // OK on the empty grid adds no event; Add then starts it at row 1.
    Edit([] { EXPECT_EQ(Grid().RowCount(), 0); });
    EXPECT_EQ(Form1->EventTable.Count, 0);
    Edit([] {
        DlgTimeLine->BitBtn3->Click();
        EXPECT_EQ(GridCells(), (Cells{{"1", "00", "00", "None"}}));
    });
    // The "00" placeholders read as 0 seconds.
    EXPECT_EQ(Table(), (Events{{0, "None"}}));
}

TEST_F(EventEditor, ATimeThatDoesNotReadBringsTheDialogBackWithTheEdits) {
    OpenRecording(25, {{10, "E1"}, {20, "E2"}});
    // The first showing changes row 0's text and puts a letter O into row 1's seconds; OK is
    // refused with the message, naming the event as row plus one, and the dialog comes back.
    script_.ExpectModal("DlgTimeLine", [](ui::TForm&) {
              Grid().EditCell(3, 0, "kept");
              Grid().EditCell(2, 1, "1O");
          })
        .ExpectMessage("Event 2: \"1O\" is not a whole number of seconds!")
        .ExpectModal("DlgTimeLine", [](ui::TForm&) {
            // Nothing was taken over; the grid holds the edits, the bad cell chosen.
            EXPECT_EQ(Form1->EventTable.Texts[0].str(), "E1");
            EXPECT_EQ(Grid().Cells(3, 0), "kept");
            EXPECT_EQ(Grid().Col(), 2);
            EXPECT_EQ(Grid().Row(), 1);
            // Row 1's minutes are still 0 from its 20 s, so with seconds 10 event 2 is taken over
            // at 10 s.
            Grid().EditCell(2, 1, "10");
        });
    Form1->MsgEditClick(nullptr);
    // Row 0 keeps its 10 s and takes the edited text.
    EXPECT_EQ(Table(), (Events{{10, "kept"}, {10, "E2"}}));

    // Cancel after a refusal leaves the table as it was.
    script_.ExpectModal("DlgTimeLine", [](ui::TForm&) { Grid().EditCell(1, 0, "x"); })
        .ExpectMessage("Event 1: \"x\" is not a whole number of minutes!")
        .ExpectModal("DlgTimeLine", {}, ui::mrCancel);
    // A bad minutes cell in row 0 is refused; Cancel on the second showing drops the edit.
    Form1->MsgEditClick(nullptr);
    EXPECT_EQ(Table(), (Events{{10, "kept"}, {10, "E2"}}));
}

TEST_F(EventEditor, TheHundredthRowIsTheLastAddGives) {
    std::vector<std::pair<double, std::string>> events;
    // 99 events at 0 to 98 s fill all but one of the table's 100 slots.
    for (int k = 0; k < 99; ++k) events.emplace_back(k, "e" + std::to_string(k + 1));
    OpenRecording(25, events);
    script_.ExpectModal("DlgTimeLine", [](ui::TForm&) {
              DlgTimeLine->BitBtn3->Click();
              EXPECT_EQ(Grid().RowCount(), 100);
              // The second Add finds 100 rows and gives the table-full message instead of a row.
              DlgTimeLine->BitBtn3->Click();
          })
        .ExpectMessage(evt::MsgTableFull);
    Form1->MsgEditClick(nullptr);
    // OK takes over all 100 rows, the last being the added None.
    EXPECT_EQ(Form1->EventTable.Count, 100);
    EXPECT_EQ(Form1->EventTable.Texts[99].str(), "None");
}

TEST_F(EventEditor, ALongTextIsCutTo255BytesOfWholeCharacters) {
    OpenRecording(25, {{10, "E1"}});
    // Each Ж takes two bytes in UTF-8, so the text has 258 bytes.
    std::string text(254, 'a');
    text += "ЖЖ";  // the first Ж would need bytes 255 and 256
    Edit([&] { Grid().EditCell(3, 0, text); });
    // The cut drops the whole Ж rather than split it, leaving 254 bytes, and the saved length byte
    // at 804 shows the same.
    EXPECT_EQ(Form1->EventTable.Texts[0].str(), std::string(254, 'a'));
    Form1->SaveMsg(nullptr);
    EXPECT_EQ(uint8_t(EvtBytes()[804]), 254u);
}

TEST_F(EventEditor, OkShowsTheFirstPageAgainAndTheMarksFollowTheTable) {
    OpenRecording(35, {{3, "Before"}});
    Form1->RigthClick(nullptr);
    Form1->RigthClick(nullptr);
    // Two page turns show records 21 to 30.
    ASSERT_EQ(Form1->Fragment.SampleValue1[0], 21);

    ui::TTextRecorder texts;
    Edit([] {
        Grid().EditCell(2, 0, "30");
        Grid().EditCell(3, 0, "After");
    });
    EXPECT_EQ(Form1->Fragment.PointCount, 10);
    EXPECT_EQ(Form1->Fragment.SampleValue1[0], 1);
    EXPECT_EQ(Form1->Fragment.SampleValue1[9], 10);
    // OK reloads the first page, records 1 to 10, and leaves the stream at 8 + 20 * 10 = 208, as
    // after reading ten records.
    EXPECT_EQ(Form1->DataStream->Position(), 8 + 20 * 10);

    // The full chart draws the 35 records, 0 to 34 s: the mark stands on
    // the point of the record at 30 s.
    const ui::TCanvas* chart = &Form1->Image3->Picture().Bitmap().Canvas();
    const int32_t W = Form1->Image3->Width(), H = Form1->Image3->Height();
    // FullChartX gives the x of 30 s among 35 records across the chart's width; the mark's texts
    // are drawn 3 pixels to the right of it.
    const int32_t x = chart::FullChartX(30, 35, W);
    std::vector<std::string> at;
    for (const ui::TTextCall& c : texts.Calls()) {
        if (c.Canvas != chart) continue;
        EXPECT_NE(c.Text, "Before");
        // Only texts at x + 3, at the top (y 5) or near the bottom (H - 20), count as this mark's
        // event text and time label; the old text must not appear anywhere on the chart.
        if (c.X == x + 3 && (c.Y == 5 || c.Y == H - 20)) at.push_back(c.Text);
    }
    EXPECT_EQ(at, (std::vector<std::string>{"After", SMPFUNCS::CONVERTTIME(30)}));
}

TEST_F(EventEditor, AShortRecordingReloadsAllItsRecordsAndNoMore) {
    OpenRecording(4, {{1, "E"}});
    // PointCount is cleared so that a value of 4 afterwards shows that OK reloaded the page.
    Form1->Fragment.PointCount = 0;
    Edit([] {});
    // With 4 records the first page holds just those 4, and the stream stands at 8 + 20 * 4 = 88.
    EXPECT_EQ(Form1->Fragment.PointCount, 4);
    EXPECT_EQ(Form1->Fragment.SampleValue1[3], 4);
    EXPECT_EQ(Form1->DataStream->Position(), 8 + 20 * 4);
}

TEST_F(EventEditor, WhileRecordingTheTableChangesAndNothingIsReloaded) {
    OpenRecording(35, {{3, "A"}});
    Form1->RigthClick(nullptr);
    const int64_t position = Form1->DataStream->Position();
    // With Stopped false the table still takes the edit, but the page and the stream position stay
    // on page 2.
    Form1->Stopped = false;
    Edit([] { Grid().EditCell(3, 0, "B"); });
    // Stopped is set back before the checks and the fixture's end.
    Form1->Stopped = true;
    EXPECT_EQ(Table(), (Events{{3, "B"}}));
    EXPECT_EQ(Form1->DataStream->Position(), position);
    EXPECT_EQ(Form1->Fragment.SampleValue1[0], 11);
}

TEST_F(EventEditor, WithoutAnOpenRecordingNothingIsShown) {
    // With no recording open, the command shows no dialog and keeps the event already in the
    // table.
    Form1->EventTable.Add(5, "x");
    Form1->MsgEditClick(nullptr);  // the script expects nothing
    EXPECT_EQ(Form1->EventTable.Count, 1);
}

TEST_F(EventEditor, TheDialogAsDescribed) {
    // Beyond size and captions, the layout checks require the header labels to end above the grid,
    // and the buttons to be 105 pixels wide, right of the group box, inside the 415-pixel client
    // width and each below the one before.
    ui::TForm& f = *DlgTimeLine;
    EXPECT_EQ(f.Caption(), "Редактор событий");
    EXPECT_EQ(f.ClientWidth(), 415);
    EXPECT_EQ(f.ClientHeight(), 204);
    EXPECT_EQ(DlgTimeLine->GroupBox1->Caption(), "События");
    const ui::TStringGrid& g = Grid();
    EXPECT_EQ(g.Parent(), DlgTimeLine->GroupBox1);
    EXPECT_EQ(g.Width(), 281);
    EXPECT_EQ(g.Height(), 161);
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 0);
    EXPECT_EQ(g.FixedColor(), ui::clSilver);
    EXPECT_EQ(g.ScrollBars(), ui::ssVertical);
    EXPECT_TRUE(g.Options().Contains(ui::goEditing));
    EXPECT_TRUE(g.Options().Contains(ui::goTabs));
    EXPECT_TRUE(g.Options().Contains(ui::goVertLine));
    EXPECT_TRUE(g.Options().Contains(ui::goHorzLine));
    const ui::TLabel* labels[] = {DlgTimeLine->Label1, DlgTimeLine->Label2, DlgTimeLine->Label3, DlgTimeLine->Label4};
    const char* headers[] = {"N", "Время, ММ", "Время, СС", "Метка"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i]->Caption(), headers[i]);
        EXPECT_LT(labels[i]->Top() + labels[i]->Height(), g.Top() + 1);
    }
    const ui::TBitBtn* buttons[] = {DlgTimeLine->BitBtn3, DlgTimeLine->BitBtn4, DlgTimeLine->BitBtn1,
                                    DlgTimeLine->BitBtn2};
    const char* captions[] = {"Add", "Delete", "&ОК", "Отмена"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->Caption(), captions[i]);
        EXPECT_EQ(buttons[i]->Width(), 105);
        EXPECT_GE(buttons[i]->Left(), DlgTimeLine->GroupBox1->Left() + DlgTimeLine->GroupBox1->Width());
        EXPECT_LE(buttons[i]->Left() + 105, 415);
        if (i > 0) {
            EXPECT_GE(buttons[i]->Top(), buttons[i - 1]->Top() + buttons[i - 1]->Height());
        }
    }
    EXPECT_LE(DlgTimeLine->BitBtn2->Top() + DlgTimeLine->BitBtn2->Height(), 204);
    EXPECT_TRUE(DlgTimeLine->BitBtn1->Default());
    EXPECT_EQ(DlgTimeLine->BitBtn1->ModalResult(), ui::mrOk);
    EXPECT_TRUE(DlgTimeLine->BitBtn2->Cancel());
    EXPECT_EQ(DlgTimeLine->BitBtn2->ModalResult(), ui::mrCancel);
}

// The command's entries: tool button and menu item.
TEST_F(EventEditor, ToolButtonAndMenuItemRunTheEditor) {
    OpenRecording(25, {{10, "E1"}});
    EXPECT_EQ(Form1->BtnMsgEdit->Hint(), "Редактор событий");
    // Each entry must show the dialog once; Cancel leaves the table as it is.
    script_.ExpectModal("DlgTimeLine", {}, ui::mrCancel);
    Form1->BtnMsgEdit->Click();
    script_.ExpectModal("DlgTimeLine", {}, ui::mrCancel);
    Form1->ItemMsgEdit->Click();
    EXPECT_EQ(script_.Remaining(), 0);
}

}  // namespace
