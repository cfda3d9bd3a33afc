// The acquisition commands of the main window: Start with the loop it runs,
// the tick, Pause, Stop and the event mark; and the reload of the first page
// that ends Stop and Open.
//
// The loop runs inside StartClick and pumps the application's messages, so
// every other command (Stop, Pause, event marks, closing the window, the
// calibration dialog...) runs nested inside it. The exchange with the
// device and the record written run on the exchange thread
// (workstation/exchange.h), which never ticks while such a command runs;
// the loop draws the samples it hands over. After each pump the loop looks
// again at Stopped, Paused and which recording is current.

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "device/conectlink.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/files.h"
#include "runtime/textconv.h"
#include "ui/dialogs.h"
#include "workstation/acquisition.h"
#include "workstation/dlginfo.h"
#include "workstation/exchange.h"
#include "workstation/physfiles.h"
#include "workstation/touchpanelwnd.h"
#include "workstation/unit1.h"

namespace {

constexpr const char* MsgReplaceFile = "Replase existing file?";
constexpr const char* MsgNoDac = "Unable to initialize the DAC!";
constexpr const char* MsgDacSilent = "The DAC does not answer! The recording is stopped.";
constexpr const char* Title = "Vardelo Sorvanti";
constexpr const char* CaptionPrefix = "Vardelo Sorvanti - ";
// The loop looks at its state at least this often, whatever wakes it.
constexpr int64_t kLongestWaitUs = 1000000;

// Start has closed the recording shown and then given up (its file name
// dialog cancelled, the file refused as another program's recording, the
// replacement declined): the window shows that nothing is open, as it did
// at start, so that no page, result or name is left on screen from a
// recording that moves no more, and no analysis reads it.
void ShowNothingOpen(TForm1& f) {
    f.SetCaption(Title);
    f.Fragment.PointCount = 0;
    for (ui::TMemo* memo : {f.Memo1, f.Memo2, f.Memo3, f.Memo4}) memo->Lines().Clear();
    f.InitAllPictures();
}

}  // namespace

// ---------------------------------------------------------------------------
// Start and the loop

void TForm1::StartClick(ui::TObject*) {
    if (!Stopped) return;

    DataStream.reset();
    DataFileName = PHYSFUNCS::GETDATAFILENAME();
    SaveDialog->FileName = DataFileName;
    if (!SaveDialog->Execute()) {
        ShowNothingOpen(*this);
        return;
    }
    DataFileName = SaveDialog->FileName;
    // Refused before anything changes on disk; Create asks the same lock
    // again, for a program that begins between the two.
    if (rec::RecordingInUse(DataFileName)) {
        ui::Application.ShowException(rec::RecordingInUseError(DataFileName));
        ShowNothingOpen(*this);
        return;
    }
    if (rt::FileExists(DataFileName) &&
        ui::MessageDlg(MsgReplaceFile, ui::mtWarning, {ui::mbYes, ui::mbNo}) != ui::mrYes) {
        ShowNothingOpen(*this);
        return;
    }

    // Date and time come from one reading of the clock, so they never
    // straddle midnight.
    const rt::TDateTime now = rt::Now();
    ui::TStrings& info = DlgInfo->Memo->Lines();
    info.BeginUpdate();
    info.Clear();
    info.Add("Date: " + rt::DateText(now));
    info.Add("Time: " + rt::TimeText(now));
    for (int n = 1; n <= 4; ++n) {
        info.Add("Channel " + std::to_string(n) + " calibrate coef.: ");
        info.Add("A =  " + rt::FloatToStr(aCH[std::size_t(n)]));
        info.Add("B =  " + rt::FloatToStr(bCH[std::size_t(n)]));
    }
    info.Add("Operator: ");
    info.Add("");
    info.Add("Object information: ");
    info.EndUpdate();
    if (ShowInfoFlag) DlgInfo->ShowModal();
    // Told to end (a signal) while the description was shown: no recording.
    if (ui::Application.Terminated()) return;

    InitAllPictures();
    SetCaption(CaptionPrefix + rt::ExtractFileName(DataFileName));

    EventNo = 1;
    const std::string eventText = "Event" + rt::IntToStr(EventNo);
    EditMsg->SetText(eventText);
    if (TouchPanelWnd)
        if (auto* edit = dynamic_cast<ui::TEdit*>(TouchPanelWnd->FindComponent("EditMsg"))) edit->SetText(eventText);

    Fragment.PointCount = 0;
    EventTable.Count = 0;
    Fragment.StartTime = rt::Time();
    AcqLastSampleTime = 0;

    // A file that cannot be created or take its start time leaves no
    // recording started and none open.
    DataStream = rec::RecordingStream::Create(DataFileName);
    try {
        DataStream->WriteDouble(Fragment.StartTime);
    } catch (...) {
        DataStream.reset();
        throw;
    }
    AcqWritePos = rec::HeaderSize;
    // Started before any box can be shown: whatever runs inside one (a
    // signal that closes the program, Stop) finds a recording to complete,
    // and Start goes on only with the recording it began.
    const int64_t session = ++AcqSession;
    Stopped = false;
    Paused = false;
    auto ours = [&] { return !Stopped && AcqSession == session && DataStream; };
    BeginDurableRecording();
    if (!ours()) return;

    // Elapsed times are read from the monotonic clock, so a change of the
    // system time neither stalls the loop nor makes one long interval. The
    // clock starts before the device is opened, as the stored times count
    // from there.
    const int64_t t0 = rt::MonotonicUs();

    if (!CONECT::INITCONECT(4, Chan.data())) {
        // The recording counts as started; Stop completes it without samples.
        if (ours()) ui::ShowMessage(MsgNoDac);
        return;
    }
    AcqLinkSession = session;
    if (!ours()) {
        ReleaseAcquisitionLink(session);
        return;
    }

    // However the loop ends, its link is closed, unless Stop closed it
    // already and another command may have opened the device since.
    struct LinkRelease {
        TForm1* Form;
        int64_t Session;
        ~LinkRelease() { Form->ReleaseAcquisitionLink(Session); }
    } release{this, session};

    // The ticks run on a thread of their own, which hands each sample to
    // this loop; it is stopped and joined before the link is released.
    acq::TExchangeState state;
    state.Writer = DataStream->MakeRecordWriter();
    state.WritePos = &AcqWritePos;
    state.LastSampleTime = &AcqLastSampleTime;
    state.RawHistory = &RawHistory;
    state.FilteredHistory = &FilteredHistory;
    acq::TExchange exchange(std::move(state), t0, [this] { return ExchangeSettings(); });
    struct ExchangeScope {
        TForm1* Form;
        ~ExchangeScope() {
            Form->AcqExchange = nullptr;
            ui::Application.KeepRefreshBeat(false);
        }
    } scope{this};
    AcqExchange = &exchange;

    const std::string recordingPath = DataFileName;
    for (;;) {
        if (Stopped || AcqSession != session) break;
        if (!DataStream || !DataStream->Writable() || DataStream->FileName() != recordingPath) {
            // Another command closed the file being written: nothing is left
            // to write to, so the recording is over.
            exchange.Stop();
            Stopped = true;
            Paused = false;
            break;
        }
        if (ui::Application.Terminated()) {
            // The program is ending without having closed the main window:
            // the recording is completed all the same.
            exchange.Stop();
            ReleaseAcquisitionLink(session);
            StopClick(this);
            break;
        }
        if (BtnPause->Down() != Paused) BtnPause->SetDown(Paused);

        // The window's part of the ticks taken since the last round. A fault
        // of the thread is looked at first: it takes no sample after one.
        const acq::TExchangeFault thread = exchange.Fault();
        std::string fault = thread.DeviceSilent ? MsgDacSilent : thread.WriteError;
        try {
            const std::vector<acq::TSample> samples = exchange.Take();
            // The refreshes go on at their beat while the looks find
            // samples; a look that finds none lets them lapse, and the
            // exchange wakes this loop with the next sample.
            ui::Application.KeepRefreshBeat(!samples.empty());
            for (const acq::TSample& sample : samples) Timer1Timer(sample);
        } catch (const ui::ESeamFailure&) {
            throw;
        } catch (const std::exception& e) {
            fault = e.what();
        } catch (...) {
            fault = "Unknown error";
        }
        if (!fault.empty()) {
            // Whatever ended the recording, the samples taken so far are
            // completed into a recording that can be opened: events,
            // description, stop time.
            exchange.Stop();
            ReleaseAcquisitionLink(session);
            auto report = [&] {
                if (fault == MsgDacSilent) ui::ShowMessage(fault);
                else ui::Application.ShowException(fault);
            };
            try {
                StopClick(this);
            } catch (const ui::ESeamFailure&) {
                throw;
            } catch (...) {
                report();
                throw;
            }
            report();
            break;
        }

        // Messages are handled while the ticks run. While the traces move on
        // the screen the wait ends at the pictures' next refresh, and the
        // samples recorded meanwhile are drawn for it; the thread ends the
        // wait for a sample that no refresh would take soon (see
        // acq::TExchange::TakeAfterUs) and when it has ended on its own.
        ui::Application.HandleMessageUntil(rt::MonotonicUs() + kLongestWaitUs);
    }
}

acq::TExchangeSettings TForm1::ExchangeSettings() const {
    return {{NulFilter, Diff1Flag, Diff2Flag, TimerWorkInterval}, aCH, bCH, Paused};
}

void TForm1::ReleaseAcquisitionLink(int64_t session) {
    if (session == 0 || AcqLinkSession != session) return;
    CONECT::DONECONECT();
    AcqLinkSession = 0;
}

// ---------------------------------------------------------------------------
// The tick

void TForm1::Timer1Timer(const acq::TSample& Sample) {
    if (Fragment.PointCount < 0 || Fragment.PointCount >= TData::Capacity) Fragment.PointCount = 0;
    acq::AppendSample(Fragment, Sample.TickMs, Sample.Out, Sample.a, Sample.b);

    SetDinamicGraphic(Image1, Fragment.SampleValue1, Min[1], Max[1], AxX[1], AxY[1]);
    SetDinamicGraphic(Image2, Fragment.SampleValue2, Min[2], Max[2], AxX[2], AxY[2]);
    SetDinamicGraphic(Image4, Fragment.SampleValue3, Min[3], Max[3], AxX[3], AxY[3]);
    SetDinamicGraphic(Image5, Fragment.SampleValue4, Min[4], Max[4], AxX[4], AxY[4]);

    if (Fragment.PointCount >= acq::SweepLength(NPoints)) {
        CalcClick(this);
        ShowFullDinamicGraphic();
        Fragment.PointCount = 0;
    }
}

// ---------------------------------------------------------------------------
// Pause, event marks, Stop

// Marks take the time of the latest sample of the recording (0 before the
// first), also when the current sweep is empty. A mark beyond the table's
// 100 slots is refused.
void TForm1::PauseClick(ui::TObject*) {
    if (Stopped) return;
    Paused = !Paused;
    BtnPause->SetDown(Paused);
    EventTable.Add(AcqLastSampleTime, Paused ? "Pause" : "Resume");
    SaveMarks();
}

void TForm1::MsgSaveClick(ui::TObject*) {
    if (Stopped) return;
    if (!EventTable.Add(AcqLastSampleTime, EditMsg->Text())) return;
    SaveMarks();
    ++EventNo;
    const std::string text = "Event" + rt::IntToStr(EventNo);
    EditMsg->SetText(text);
    if (TouchPanelWnd)
        if (auto* edit = dynamic_cast<ui::TEdit*>(TouchPanelWnd->FindComponent("EditMsg"))) edit->SetText(text);
}

void TForm1::StopClick(ui::TObject*) {
    if (HaltRecording()) CompleteRecording();
}

bool TForm1::HaltRecording() {
    if (Stopped) return false;
    Stopped = true;
    Paused = false;
    StopTimeOwed_ = true;
    CompanionsOwed_ = true;
    // No tick runs after this, and the device is free again before the
    // handler that called Stop goes on (the calibration dialog opens it for
    // itself). The button comes last: a display found gone while it is
    // redrawn ends the program from there, and what is owed by then is done
    // without it (CloseOnDisplayLost).
    if (AcqExchange) AcqExchange->Stop();
    ReleaseAcquisitionLink(AcqLinkSession);
    BtnPause->SetDown(false);
    return true;
}

// ---------------------------------------------------------------------------
// The first page

void TForm1::ReloadFirstPage() {
    try {
        ShowFullGraphic();
    } catch (const ui::ESeamFailure&) {
        throw;
    } catch (...) {
    }

    // Until the page is read the Fragment holds no samples, so a failed
    // read never shows an earlier page as this recording's.
    Fragment.PointCount = 0;
    ReplayEndStream = nullptr;
    try {
        if (DataStream) {
            rec::RecordingStream& s = *DataStream;
            s.Seek(0);
            const int64_t n = s.RecordCount();
            const int32_t count = int32_t(std::min<int64_t>(acq::SweepLength(NPoints), n));
            Fragment.StartTime = s.ReadDouble();
            Fragment.PointCount = count;
            Load();
            s.Seek(s.Size() - rec::TrailerSize);
            Fragment.StopTime = s.ReadDouble();
            s.Seek(rec::HeaderSize + rec::RecordSize * int64_t{Fragment.PointCount});
            SetCaption(CaptionPrefix + rt::ExtractFileName(DataFileName));
        }
    } catch (const ui::ESeamFailure&) {
        throw;
    } catch (...) {
    }

    CalcClick(this);
    ShowAll();
}
