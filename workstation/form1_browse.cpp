// Opening a recording and browsing it page by page, by time and by marker.
//
// The browsing state is the stream position, which stands just after the
// last record of the page shown, and Fragment.PointCount; workstation/browse.h
// says where each move goes. A move that loads a page recomputes the results
// and redraws the four channel charts; a refused move changes and redraws
// nothing.
//
// While a recording runs, DataStream is the file being written and every tick
// writes at its position; Open would close it and a move would shift the
// writing. So none of these commands does anything then, just as Start does
// nothing while a recording runs.

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "runtime/textconv.h"
#include "ui/dialogs.h"
#include "ui/interaction.h"
#include "workstation/browse.h"
#include "workstation/gototimedlg.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"
#include "workstation/unit1.h"

namespace {

bool Browsing(const TForm1& f) { return f.DataStream && f.Stopped; }

// Loads the page, ignoring a read error (the samples then hold what was
// read), and shows it.
void ShowPage(TForm1& f, const browse::TPage& page) {
    try {
        f.DataStream->Seek(page.Start);
        f.Fragment.PointCount = page.Count;
        f.Load();
    } catch (const ui::ESeamFailure&) {
        throw;
    } catch (const std::exception&) {
    }
    f.CalcClick(&f);
    f.ShowAll();
}

// Shows the page a jump found. A refused jump puts back the position the page
// shown left, which reading the file's times moved.
void Jump(TForm1& f, int64_t positionBefore, const std::optional<browse::TPage>& page) {
    if (!page) {
        f.DataStream->Seek(positionBefore);
        return;
    }
    ShowPage(f, *page);
}

}  // namespace

void TForm1::OpenClick(ui::TObject*) {
    if (!Stopped) return;
    // The recording shown is closed first: a cancelled or failed Open leaves
    // none open, while its page, charts and caption stay on screen. A smooth
    // replay running beneath this handler ends when control returns to it.
    GoingSmoothly = false;
    DataStream.reset();
    if (!OpenDialog->Execute()) return;
    const std::string name = OpenDialog->FileName;

    // The new file is opened before its events replace the table, so a file
    // that cannot be opened leaves the table as it was, with nothing open.
    // An interrupted recording is completed here, or read whole as it is.
    rec::TInterruption interrupted;
    std::unique_ptr<rec::RecordingStream> stream = rec::RecordingStream::OpenRecording(name, interrupted);
    auto events = std::make_unique<TPhysEvent>();
    try {
        if (!rec::LoadMsg(name, *events)) ui::ShowMessage(rec::MsgNoEventFile);
    } catch (const rec::EFileError& e) {
        // An event file that cannot be read (a pipe or a device of that
        // name, a read error) costs the marks, not the samples.
        events->Clear();
        ui::Application.ShowException(e.what());
    }

    DataStream = std::move(stream);
    DataFileName = name;
    EventTable = *events;
    if (interrupted.Interrupted) ui::ShowMessage(rec::InterruptionMessage(name, interrupted));

    if (ShowInfoFlag) {
        // A description that cannot be read is reported; the recording still
        // opens.
        try {
            ShowInfo(this);
        } catch (const rec::EFileError& e) {
            ui::Application.ShowException(e.what());
        }
    }
    ReloadFirstPage();
}

void TForm1::RigthClick(ui::TObject*) {
    if (!Browsing(*this)) return;
    if (auto page = browse::ForwardPage(DataStream->Size(), DataStream->Position(), NPoints)) ShowPage(*this, *page);
}

void TForm1::LeftClick(ui::TObject*) {
    if (!Browsing(*this)) return;
    if (auto page = browse::BackPage(DataStream->Position(), Fragment.PointCount, NPoints)) ShowPage(*this, *page);
}

// Holding a mouse button on an arrow repeats its move every 250 ms (the
// timers' ticks run RigthClick and LeftClick); the release stops it, and the
// button's own click then makes one move more.
void TForm1::RigthMouseDown(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
    Timer1->SetEnabled(true);
}
void TForm1::RigthMouseUp(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
    Timer1->SetEnabled(false);
}
void TForm1::LeftMouseDown(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
    Timer2->SetEnabled(true);
}
void TForm1::LeftMouseUp(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
    Timer2->SetEnabled(false);
}

void TForm1::GoToTimeClick(ui::TObject*) {
    if (!Browsing(*this)) return;
    if (GoToTimeDlg->ShowModal() != ui::mrOk) return;
    // Text that is no whole number raises the conversion error for the error
    // box before anything has moved.
    const int32_t minutes = rt::StrToInt(GoToTimeDlg->Edit1->Text());
    const int32_t seconds = rt::StrToInt(GoToTimeDlg->Edit2->Text());
    const int64_t target = browse::TargetMs(minutes, seconds);

    // The file's times scale the target onto the record area: the first
    // record's and that of the third record from the end, the target being
    // a time as the charts' axis shows it, counted from the first record's.
    // A recording too short to give a time span, or whose times do not
    // rise, is shown from its first record.
    const int64_t before = DataStream->Position();
    const int64_t size = DataStream->Size();
    std::optional<int64_t> p;
    if (const std::optional<int64_t> end = browse::SpanEndOffset(size)) {
        uint32_t first = 0, last = 0;
        DataStream->Seek(rec::HeaderSize);
        const bool haveFirst = DataStream->TryReadTimeMs(first);
        DataStream->Seek(*end);
        if (haveFirst && DataStream->TryReadTimeMs(last))
            p = browse::TimeOffset(size, target, first, browse::TimeSpan(first, last));
    }
    Jump(*this, before, p ? browse::JumpPage(size, *p, NPoints) : browse::FirstPage(size, NPoints));
}

void TForm1::GoToMarkerClick(ui::TObject*) {
    if (!Browsing(*this)) return;
    const int64_t before = DataStream->Position();
    const int64_t size = DataStream->Size();
    const std::optional<int64_t> p = browse::MarkerOffset(size, MarkerX, Image3->Width());
    Jump(*this, before, p ? browse::JumpPage(size, *p, NPoints) : std::nullopt);
}
