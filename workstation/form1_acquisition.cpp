// The acquisition commands of the main window: Start with the loop it runs,
// the tick, Pause, Stop and the event mark; and the reload of the first page
// that ends Stop and Open.
//
// The loop runs inside StartClick and pumps the application's messages, so
// every other command (Stop, Pause, event marks, closing the window, the
// calibration dialog...) runs nested inside it. After each pump the loop
// looks again at Stopped, Paused and which recording is current before it
// touches the device or the file.

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "device/conectlink.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/files.h"
#include "runtime/textconv.h"
#include "ui/dialogs.h"
#include "workstation/acquisition.h"
#include "workstation/dlginfo.h"
#include "workstation/physfiles.h"
#include "workstation/touchpanelwnd.h"
#include "workstation/unit1.h"

namespace {

constexpr const char* MsgReplaceFile = "Replase existing file?";
constexpr const char* MsgNoDac = "Unable to initialize the DAC!";
constexpr const char* MsgDacSilent = "The DAC does not answer! The recording is stopped.";
constexpr const char* CaptionPrefix = "Vardelo Sorvanti - ";

void SleepMs(int64_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

// ---------------------------------------------------------------------------
// Start and the loop

void TForm1::StartClick(ui::TObject*) {
    if (!Stopped) return;

    DataStream.reset();
    DataFileName = PHYSFUNCS::GETDATAFILENAME();
    SaveDialog->FileName = DataFileName;
    if (!SaveDialog->Execute()) return;
    DataFileName = SaveDialog->FileName;
    if (rt::FileExists(DataFileName) &&
        ui::MessageDlg(MsgReplaceFile, ui::mtWarning, {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;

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

    InitPictures(Image1, Min[1], Max[1], AxX[1], AxY[1]);
    InitPictures(Image2, Min[2], Max[2], AxX[2], AxY[2]);
    InitPictures(Image3, Min[5], Max[5], AxX[5], AxY[5]);
    InitPictures(Image4, Min[3], Max[3], AxX[3], AxY[3]);
    InitPictures(Image5, Min[4], Max[4], AxX[4], AxY[4]);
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
    BeginDurableRecording();
    AcqFault.clear();
    const int64_t session = ++AcqSession;
    Stopped = false;
    Paused = false;

    // Elapsed times are read from the monotonic clock, so a change of the
    // system time neither stalls the loop nor makes one long interval. The
    // clock starts before the device is opened, as the stored times count
    // from there.
    const int64_t t0 = rt::MonotonicMs();
    int64_t last = 0;

    if (!CONECT::INITCONECT(4, Chan.data())) {
        // The recording counts as started; Stop completes it without samples.
        ui::ShowMessage(MsgNoDac);
        return;
    }
    AcqLinkSession = session;

    // However the loop ends, its link is closed, unless Stop closed it
    // already and another command may have opened the device since.
    struct LinkRelease {
        TForm1* Form;
        int64_t Session;
        ~LinkRelease() { Form->ReleaseAcquisitionLink(Session); }
    } release{this, session};

    const std::string recordingPath = DataFileName;
    for (;;) {
        if (Stopped || AcqSession != session) break;
        if (!DataStream || !DataStream->Writable() || DataStream->FileName() != recordingPath) {
            // Another command closed the file being written: nothing is left
            // to write to, so the recording is over.
            Stopped = true;
            Paused = false;
            break;
        }
        if (ui::Application.Terminated()) {
            // The program is ending without having closed the main window:
            // the recording is completed all the same.
            ReleaseAcquisitionLink(session);
            StopClick(this);
            break;
        }

        if (BtnPause->Down() != Paused) BtnPause->SetDown(Paused);
        if (Paused) {
            ui::Application.ProcessMessages();
            if (Paused && !Stopped) SleepMs(acq::PausedSleepMs);
            continue;
        }

        const int64_t now = rt::MonotonicMs() - t0;
        const acq::TPace pace = acq::Pace(now, last, acq::EffectiveInterval(TimerWorkInterval));
        if (!pace.Tick) {
            // Messages are handled while the loop waits as well, so a long
            // tick period does not leave the window deaf to Stop or closing.
            ui::Application.ProcessMessages();
            SleepMs(pace.SleepMs);
            continue;
        }

        try {
            Timer1Timer(last);
        } catch (const ui::ESeamFailure&) {
            throw;
        } catch (const std::exception& e) {
            AcqFault = e.what();
        } catch (...) {
            AcqFault = "Unknown error";
        }
        if (!AcqFault.empty()) {
            // Whatever ended the recording, the samples taken so far are
            // completed into a recording that can be opened: events,
            // description, stop time.
            const std::string fault = std::move(AcqFault);
            AcqFault.clear();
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
        ui::Application.ProcessMessages();
        last = now;
    }
}

void TForm1::ReleaseAcquisitionLink(int64_t session) {
    if (session == 0 || AcqLinkSession != session) return;
    CONECT::DONECONECT();
    AcqLinkSession = 0;
}

// ---------------------------------------------------------------------------
// The tick

void TForm1::Timer1Timer(int64_t Tick) {
    // A failed exchange gives no sample: values the device never sent are
    // neither filtered, drawn nor recorded, and the loop ends.
    std::array<int32_t, 4> values{};
    if (!CONECT::GETRES(4, values.data())) {
        AcqFault = MsgDacSilent;
        return;
    }

    const acq::TTickSettings settings{NulFilter, Diff1Flag, Diff2Flag, TimerWorkInterval};
    const std::array<int32_t, 4> out = acq::FilterReading(values, RawHistory, FilteredHistory, settings);

    // The record goes to the end of the recording, wherever another command
    // has left the shared stream's position. It is written before the
    // sample is drawn, so a drawing error cannot cost a sample.
    if (DataStream) {
        try {
            DataStream->Seek(AcqWritePos);
            DataStream->WriteRecord(acq::MakeRecord(Tick, out));
            AcqWritePos += rec::RecordSize;
        } catch (const rec::EFileError& e) {
            // A record written in part would shift the stop time off the
            // end, so the file goes back to its last whole record.
            std::error_code ec;
            std::filesystem::resize_file(DataStream->FileName(), std::uintmax_t(AcqWritePos), ec);
            AcqFault = e.what();
            return;
        }
    }

    if (Fragment.PointCount < 0 || Fragment.PointCount >= TData::Capacity) Fragment.PointCount = 0;
    acq::AppendSample(Fragment, Tick, out, aCH, bCH);
    AcqLastSampleTime = Fragment.SampleTime[Fragment.PointCount - 1];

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
    if (Stopped) return;
    Stopped = true;
    Paused = false;
    BtnPause->SetDown(false);
    // The device is free again before the handler that called Stop goes on
    // (the calibration dialog opens it for itself).
    ReleaseAcquisitionLink(AcqLinkSession);
    CompleteRecording();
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
