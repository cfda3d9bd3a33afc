// Smooth replay of the open recording at its recording pace.
//
// The loop runs inside BtnGoSmoothlyClick and pumps the application's
// messages, so every other command runs nested inside it: the toggle ends it,
// page moves and jumps reposition the shared stream and the replay goes on
// from there. After each pump the loop looks again at GoingSmoothly and at
// which recording is open before it reads another record.
//
// Steps are paced by the monotonic clock, so a change of the system time
// neither stalls the replay nor makes one long step. While the next step is
// not due the loop handles messages and sleeps briefly (as the acquisition
// loop does), rather than spinning deaf to the window: with a long
// TimerWorkInterval the replay could not otherwise be stopped for that long.
// A step is made once TimerWorkInterval ms have passed since the previous
// one; lost time is not made up.

#include <array>
#include <string>

#include "runtime/clock.h"
#include "ui/forms.h"
#include "workstation/acquisition.h"
#include "workstation/recording.h"
#include "workstation/replay.h"
#include "workstation/unit1.h"

void TForm1::BtnGoSmoothlyClick(ui::TObject*) {
    GoingSmoothly = !GoingSmoothly;
    // Off: the loop running beneath this click ends at its next test.
    if (!GoingSmoothly) return;
    // A stop and a start given between two steps: the loop beneath never saw
    // the stop and simply goes on; a second loop is never stacked on it.
    if (ReplayRunning) return;
    // The replay needs a recording to read, and none while a recording runs:
    // the acquisition loop owns the live charts, the sweep and the stream.
    // At the end of the recording there is nothing to replay: the page shown
    // stays as it is, rather than giving way to four empty charts. So does
    // the sweep a replay left where it ran into the end: the last record,
    // which a replay never draws, is not worth the sweep shown. A record
    // left after a page (a move, a jump) is still replayed.
    const bool ranIntoTheEnd = DataStream && ReplayEndStream == DataStream.get() &&
                               ReplayEndPosition == DataStream->Position() &&
                               replay::EndsAfterStep(DataStream->Position(), DataStream->Size());
    if (!DataStream || !Stopped || DataStream->RecordsLeft() < 1 || ranIntoTheEnd) {
        GoingSmoothly = false;
        return;
    }
    StartGoSmoothly();
}

void TForm1::StartGoSmoothly() {
    // However the loop ends, by the toggle, at the end of the recording or by
    // an error on its way to the error box, the button comes up again.
    struct Running {
        TForm1* Form;
        ~Running() {
            Form->ReplayRunning = false;
            Form->GoingSmoothly = false;
            Form->BtnGoSmoothly->SetDown(false);
        }
    } running{this};
    ReplayRunning = true;
    BtnGoSmoothly->SetDown(true);

    InitPictures(Image1, Min[1], Max[1], AxX[1], AxY[1]);
    InitPictures(Image2, Min[2], Max[2], AxX[2], AxY[2]);
    InitPictures(Image4, Min[3], Max[3], AxX[3], AxY[3]);
    InitPictures(Image5, Min[4], Max[4], AxX[4], AxY[4]);
    Fragment.PointCount = 0;

    // The recording being replayed. A command that closes or replaces it
    // between steps (Open, Start) ends the replay: the next record would
    // belong to another file.
    const rec::RecordingStream* stream = DataStream.get();
    const std::string fileName = DataFileName;
    const int64_t session = AcqSession;

    const int64_t t0 = rt::MonotonicUs();
    int64_t last = 0;  // ms
    while (GoingSmoothly) {
        if (ui::Application.Terminated() || !Stopped || !DataStream || DataStream.get() != stream ||
            DataFileName != fileName || AcqSession != session)
            break;

        const int64_t now = rt::MonotonicUs() - t0;
        const acq::TPace pace = acq::Pace(now, last, replay::StepInterval(TimerWorkInterval));
        if (!pace.Tick) {
            ui::Application.HandleMessageUntil(t0 + pace.DueUs);
            continue;
        }

        GoSmoothlyTimer();
        if (DataStream && replay::EndsAfterStep(DataStream->Position(), DataStream->Size())) {
            GoingSmoothly = false;
            ReplayEndStream = DataStream.get();
            ReplayEndPosition = DataStream->Position();
        }
        last = now / 1000;
        ui::Application.HandleMessageUntil(t0 + acq::Pace(now, last, replay::StepInterval(TimerWorkInterval)).DueUs);
    }
}

void TForm1::GoSmoothlyTimer() {
    if (!DataStream) {
        GoingSmoothly = false;
        return;
    }
    rec::RecordingStream& s = *DataStream;
    if (s.Position() < rec::HeaderSize) s.Seek(rec::HeaderSize);

    // A step needs a whole record between the position and the stop time.
    // Without one (the replay was started at the end of the recording) it
    // shows nothing, changes nothing, and the replay ends.
    SampleRecord r;
    if (s.RecordsLeft() < 1 || s.ReadRecords(&r, 1) != 1) {
        GoingSmoothly = false;
        return;
    }

    if (replay::StartsNewSweep(Fragment.PointCount, NPoints)) Fragment.PointCount = 0;
    acq::AppendSample(Fragment, r.TimeMs, {r.Value[0], r.Value[1], r.Value[2], r.Value[3]}, aCH, bCH);

    SetDinamicGraphic(Image1, Fragment.SampleValue1, Min[1], Max[1], AxX[1], AxY[1]);
    SetDinamicGraphic(Image2, Fragment.SampleValue2, Min[2], Max[2], AxX[2], AxY[2]);
    SetDinamicGraphic(Image4, Fragment.SampleValue3, Min[3], Max[3], AxX[3], AxY[3]);
    SetDinamicGraphic(Image5, Fragment.SampleValue4, Min[4], Max[4], AxX[4], AxY[4]);

    if (Fragment.PointCount >= acq::SweepLength(NPoints)) {
        CalcClick(this);
        Fragment.PointCount = 0;
    }
}
