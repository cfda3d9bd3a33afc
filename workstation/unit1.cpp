#include "workstation/unit1.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "device/conect.h"
#include "runtime/datetime.h"
#include "runtime/files.h"
#include "ui/clipbrd.h"
#include "ui/dialogs.h"
#include "ui/interaction.h"
#include "workstation/dlgabout.h"
#include "workstation/dlginfo.h"
#include "workstation/fullchart.h"
#include "workstation/recfiles.h"
#include "workstation/touchpanelwnd.h"
#include "workstation/traces.h"
#include "workstation/xywindow.h"

TForm1* Form1 = nullptr;

namespace {

std::string exeNameForTesting;

}  // namespace

void SetExeNameForTesting(const std::string& exeName) { exeNameForTesting = exeName; }

void TellOnStandardError(const std::string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::fprintf(stderr, "vardelo: %s\n", line.c_str());
        if (end == std::string::npos || end + 1 == text.size()) break;
        start = end + 1;
    }
}

namespace {

ui::THandlers& BoundCommands() {
    static ui::THandlers commands;
    return commands;
}

}  // namespace

void TForm1::BindCommands(const ui::THandlers& commands) { BoundCommands() = commands; }

TForm1::TBoundCommands::TBoundCommands(const ui::THandlers& h)
    : CutClick(h.Notify("CutClick")),
      SvedClick(h.Notify("SvedClick")),
      PaintClick(h.Notify("PaintClick")),
      FurieClick(h.Notify("FurieClick")),
      HistClick(h.Notify("HistClick")),
      RitmClick(h.Notify("RitmClick")),
      ToExcelClick(h.Notify("ToExcelClick")) {}

TForm1::TForm1(ui::TComponent* owner) : ui::TForm(owner), Bound_(BoundCommands()) {
    forms::BuildForm1(*this, Handlers(), *this);
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

ui::THandlers TForm1::Handlers() {
    ui::THandlers h;
    h.Add("FormCreate", this, &TForm1::FormCreate)
        .Add("FormShow", this, &TForm1::FormShow)
        .Add("FormClose", this, &TForm1::FormClose)
        .Add("ExitClick", this, &TForm1::ExitClick)
        .Add("OpenClick", this, &TForm1::OpenClick)
        .Add("SaveClick", this, &TForm1::SaveClick)
        .Add("SaveMsg", this, &TForm1::SaveMsg)
        .Add("SaveInfo", this, &TForm1::SaveInfo)
        .Add("ShowInfo", this, &TForm1::ShowInfo)
        .Add("LeftClick", this, &TForm1::LeftClick)
        .Add("RigthClick", this, &TForm1::RigthClick)
        .Add("LeftMouseDown", this, &TForm1::LeftMouseDown)
        .Add("LeftMouseUp", this, &TForm1::LeftMouseUp)
        .Add("RigthMouseDown", this, &TForm1::RigthMouseDown)
        .Add("RigthMouseUp", this, &TForm1::RigthMouseUp)
        .Add("GoToTimeClick", this, &TForm1::GoToTimeClick)
        .Add("GoToMarkerClick", this, &TForm1::GoToMarkerClick)
        .Add("BtnGoSmoothlyClick", this, &TForm1::BtnGoSmoothlyClick)
        .Add("StartClick", this, &TForm1::StartClick)
        .Add("PauseClick", this, &TForm1::PauseClick)
        .Add("StopClick", this, &TForm1::StopClick)
        .Add("MsgSaveClick", this, &TForm1::MsgSaveClick)
        .Add("CutClick", this, &TForm1::CutClick)
        .Add("SvedClick", this, &TForm1::SvedClick)
        .Add("PaintClick", this, &TForm1::PaintClick)
        .Add("FurieClick", this, &TForm1::FurieClick)
        .Add("HistClick", this, &TForm1::HistClick)
        .Add("RitmClick", this, &TForm1::RitmClick)
        .Add("ToExcelClick", this, &TForm1::ToExcelClick)
        .Add("CalibrateClick", this, &TForm1::CalibrateClick)
        .Add("MsgEditClick", this, &TForm1::MsgEditClick)
        .Add("ParamClick", this, &TForm1::ParamClick)
        .Add("AboutClick", this, &TForm1::AboutClick)
        .Add("Image1MouseMove", this, &TForm1::Image1MouseMove)
        .Add("Image2MouseMove", this, &TForm1::Image2MouseMove)
        .Add("Image4MouseMove", this, &TForm1::Image4MouseMove)
        .Add("Image5MouseMove", this, &TForm1::Image5MouseMove)
        .Add("Image3MouseDown", this, &TForm1::Image3MouseDown)
        .Add("Image3MouseMove", this, &TForm1::Image3MouseMove)
        .Add("Image3MouseUp", this, &TForm1::Image3MouseUp)
        .Add("ItemSaveClick", this, &TForm1::ItemSaveClick)
        .Add("ItemCoord1Click", this, &TForm1::ItemCoord1Click)
        .Add("ItemCoord2Click", this, &TForm1::ItemCoord2Click)
        .Add("ItemCoord4Click", this, &TForm1::ItemCoord4Click)
        .Add("ItemCoord5Click", this, &TForm1::ItemCoord5Click);
    return h;
}

// ---------------------------------------------------------------------------
// Life of the window

void TForm1::FormCreate(ui::TObject*) {
    CONECT::EXENAME = exeNameForTesting.empty() ? rt::ExePath() : exeNameForTesting;

    // A value that does not convert is reported and read as its key's
    // default; the rest of the file is still read, so the fonts exist and the
    // charts are laid with sound limits whatever the file holds.
    const std::vector<std::string> errors = ReadSettings(*this, SettingsFileName(CONECT::EXENAME), Font());
    for (const std::string& e : errors) ui::Application.ShowException(e);

    Memo1->SetFont(TextFont);
    Memo2->SetFont(TextFont);
    Memo3->SetFont(TextFont);
    Memo4->SetFont(TextFont);

    Fragment.StartTime = rt::Time();
    DataFileName.clear();
    Stopped = true;
    Paused = false;
    GoingSmoothly = false;

    InitAllPictures();
}

void TForm1::FormShow(ui::TObject*) {
    SetTop(MainWndTop);
    SetLeft(MainWndLeft);
    if (TouchPanelWnd) {
        TouchPanelWnd->SetTop(TouchWndTop);
        TouchPanelWnd->SetLeft(TouchWndLeft);
    }
    const struct {
        TXYWindow* Window;
        int32_t Top, Left;
    } places[] = {
        {XYWINDOWCH1, XYWinCh1Top, XYWinCh1Left},
        {XYWINDOWCH2, XYWinCh2Top, XYWinCh2Left},
        {XYWINDOWCH4, XYWinCh4Top, XYWinCh4Left},
        {XYWINDOWCH5, XYWinCh5Top, XYWinCh5Left},
    };
    for (const auto& p : places) {
        if (!p.Window) continue;
        p.Window->SetTop(p.Top);
        p.Window->SetLeft(p.Left);
    }
    if (TouchPanelFlag && TouchPanelWnd) TouchPanelWnd->Show();
}

TWindowPositions TForm1::CurrentWindowPositions() const {
    TWindowPositions p = SavedWindowPositions(*this);
    p.MainWndTop = Top();
    p.MainWndLeft = Left();
    if (TouchPanelWnd) {
        p.TouchWndTop = TouchPanelWnd->Top();
        p.TouchWndLeft = TouchPanelWnd->Left();
    }
    if (XYWINDOWCH1) {
        p.XYWinCh1Top = XYWINDOWCH1->Top();
        p.XYWinCh1Left = XYWINDOWCH1->Left();
    }
    if (XYWINDOWCH2) {
        p.XYWinCh2Top = XYWINDOWCH2->Top();
        p.XYWinCh2Left = XYWINDOWCH2->Left();
    }
    if (XYWINDOWCH4) {
        p.XYWinCh4Top = XYWINDOWCH4->Top();
        p.XYWinCh4Left = XYWINDOWCH4->Left();
    }
    if (XYWINDOWCH5) {
        p.XYWinCh5Top = XYWINDOWCH5->Top();
        p.XYWinCh5Left = XYWINDOWCH5->Left();
    }
    return p;
}

void TForm1::FormClose(ui::TObject*, ui::TCloseAction&) {
    // A request to end that arrives while a box of this close is shown
    // closes the window again: the files are written already, and the
    // program ends (the box with it).
    if (Closing_) return;
    Closing_ = true;
    CloseWroteSettings_ = false;
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{Closing_};

    // The acquisition and replay loops may be running beneath this handler;
    // they read Stopped and GoingSmoothly when control returns to them and
    // then leave the stream alone.
    // Every file is tried whatever failed before it, and the program closes
    // all the same; the failures are reported once everything is written,
    // so nothing waits for a box to be answered.
    std::vector<std::string> errors;
    if (ClosingOnSignal_) {
        // Nobody may be there, and the system may kill the program soon.
        CloseWithoutWaiting(errors);
    } else {
        try {
            StopClick(this);
        } catch (const ui::ESeamFailure&) {
            throw;
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
        WriteSettingsOnClose(errors);
    }
    if (GoingSmoothly) GoingSmoothly = false;
    if (DataStream) {
        Stopped = true;
        DataStream.reset();
    }
    CloseLeftFilesUnwritten = CloseLeftFilesUnwritten || !errors.empty();
    // A failure leaves the list once it has been told, so a display lost
    // while its box is up leaves it and those after it to standard error.
    UnreportedCloseErrors_ = errors;
    while (!UnreportedCloseErrors_.empty()) {
        const std::string e = UnreportedCloseErrors_.front();
        if (!ClosingOnSignal_) ui::Application.ShowException(e);
        // A box that a request to end took away was answered by nobody (the
        // request comes while the box is shown, so this is asked again).
        if (ClosingOnSignal_) TellOnStandardError(e);
        if (!UnreportedCloseErrors_.empty()) UnreportedCloseErrors_.erase(UnreportedCloseErrors_.begin());
    }
}

void TForm1::CloseOnSignal() {
    ClosingOnSignal_ = true;
    Close();
}

void TForm1::CloseWithoutWaiting(std::vector<std::string>& errors) {
    HaltRecording();
    if (StopTimeOwed_) WriteStopTime(errors);
    if (!(Closing_ && CloseWroteSettings_)) WriteSettingsOnClose(errors);
    if (CompanionsOwed_) SaveCompanions(errors);
}

void TForm1::CloseOnDisplayLost() {
    ClosingOnSignal_ = true;
    std::vector<std::string> errors = std::move(UnreportedCloseErrors_);
    UnreportedCloseErrors_.clear();
    CloseWithoutWaiting(errors);
    CloseLeftFilesUnwritten = CloseLeftFilesUnwritten || !errors.empty();
    for (const std::string& e : errors) TellOnStandardError(e);
}

void TForm1::WriteSettingsOnClose(std::vector<std::string>& errors) {
    CloseWroteSettings_ = true;
    const std::string error = WriteSettings(*this, SettingsFileName(CONECT::EXENAME), CurrentWindowPositions());
    if (!error.empty()) errors.push_back(error);
}

void TForm1::ExitClick(ui::TObject*) { Close(); }

void TForm1::InitPictures(ui::TImage* image, double lower, double upper, const std::string& xTitle,
                          const std::string& yTitle) {
    chart::InitPictures(*this, chart::TChartImage(*image), lower, upper, xTitle, yTitle);
}

// Image numbers are not channel numbers: chart i of the limits and captions
// (1 to 4) is display channel i, chart 5 the whole recording.
void TForm1::InitAllPictures() {
    InitPictures(Image1, Min[1], Max[1], AxX[1], AxY[1]);  // channel 1
    InitPictures(Image2, Min[2], Max[2], AxX[2], AxY[2]);  // channel 2
    InitPictures(Image4, Min[3], Max[3], AxX[3], AxY[3]);  // channel 3
    InitPictures(Image5, Min[4], Max[4], AxX[4], AxY[4]);  // channel 4
    InitPictures(Image3, Min[5], Max[5], AxX[5], AxY[5]);  // the full-recording chart
}

// ---------------------------------------------------------------------------
// Files of the open recording


// The companions reach the disk within a second of their write; while a
// recording runs, the recording's flush thread puts them there.
void TForm1::SaveMsg(ui::TObject*) {
    if (!DataStream) return;
    rec::SaveMsg(DataFileName, EventTable);
    DataStream->SyncCompanion(rec::EventFileName(DataFileName));
}

void TForm1::SaveInfo(ui::TObject*) {
    if (!DataStream) return;
    rec::SaveInfo(DataFileName, DlgInfo->Memo->Lines().Lines());
    DataStream->SyncCompanion(rec::InfoFileName(DataFileName));
}

void TForm1::ShowInfo(ui::TObject*) {
    if (!DataStream) return;
    // The memo is cleared first and keeps what was read before an error.
    std::vector<std::string> lines;
    auto toMemo = [&] {
        ui::TStrings& memo = DlgInfo->Memo->Lines();
        memo.BeginUpdate();
        memo.Clear();
        for (const std::string& s : lines) memo.Add(s);
        memo.EndUpdate();
    };
    bool found = false;
    try {
        found = rec::ShowInfo(DataFileName, lines);
    } catch (...) {
        toMemo();
        throw;
    }
    if (!found) {
        // The message comes first; the dialog is not shown.
        ui::ShowMessage(rec::MsgNoInfoFile);
        toMemo();
        return;
    }
    toMemo();
    DlgInfo->ShowModal();
}

// ---------------------------------------------------------------------------
// Dialogs

void TForm1::AboutClick(ui::TObject*) { DlgAbout->ShowModal(); }

// ---------------------------------------------------------------------------
// Charts

void TForm1::Image3MouseDown(ui::TObject*, ui::TMouseButton Button, ui::TShiftState, int32_t X, int32_t) {
    chart::Image3MouseDown(*this, Button, X);
}

void TForm1::Image3MouseMove(ui::TObject*, ui::TShiftState, int32_t X, int32_t) {
    chart::Image3MouseMove(*this, chart::TChartImage(*Image3), X);
}

void TForm1::Image3MouseUp(ui::TObject*, ui::TMouseButton Button, ui::TShiftState, int32_t, int32_t) {
    chart::Image3MouseUp(*this, Button);
}

void TForm1::ItemSaveClick(ui::TObject* Sender) {
    const struct {
        ui::TMenuItem* Item;
        ui::TImage* Image;
    } copies[] = {
        {ItemSave1, Image1}, {ItemSave2, Image2}, {ItemSave3, Image3}, {ItemSave4, Image4}, {ItemSave5, Image5},
    };
    for (const auto& c : copies)
        if (Sender == c.Item) ui::Clipboard.Assign(c.Image->Picture());
}

