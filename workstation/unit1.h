// TForm1: the main window. It owns the recording state (TForm1State) and
// every setting, reads the settings file while it is created, places the
// other windows when it is first shown, and completes a running recording and
// writes the settings back when it closes. Every other window and tool reaches
// its state through the global Form1.
#pragma once

#include <string>
#include <vector>

#include "forms/mainform.h"
#include "ui/binding.h"
#include "ui/forms.h"
#include "workstation/form1state.h"
#include "workstation/settings.h"

namespace acq {
class TExchange;
struct TExchangeSettings;
struct TSample;
}  // namespace acq

class TForm1 : public ui::TForm, public forms::TForm1Components, public TForm1State {
public:
    explicit TForm1(ui::TComponent* owner);
    ~TForm1() override;

    // Life of the window.
    void FormCreate(ui::TObject* Sender);
    void FormShow(ui::TObject* Sender);
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action);
    // Closes the main window for a request to end from outside (a signal):
    // nobody may answer a box and the system may kill the program soon, so
    // the close writes the stop time first, then the settings, then the
    // companion files, and reports what fails on standard error.
    void CloseOnSignal();
    // The display is gone, and with it every window: whatever ran when it
    // went (a close, Stop, a modal window, a box) never returns. Does what
    // a close on a signal does, without a window: the exchange under way
    // ends and is written, then the stop time, the settings and the
    // companion files, each unless a close or Stop under way wrote it
    // already; the failures of a close under way that no box has shown yet,
    // and its own, go to standard error.
    void CloseOnDisplayLost();
    // A close could not write everything it had to (stop time, companion
    // files, settings); the program's exit status says so.
    bool CloseLeftFilesUnwritten = false;
    // Closes the main window, which ends the program.
    void ExitClick(ui::TObject* Sender);

    // Lays an empty chart on `image` with the window's colours, chart font
    // and grid switch.
    void InitPictures(ui::TImage* image, double lower, double upper, const std::string& xTitle,
                      const std::string& yTitle);
    // Lays all five charts empty: the four live ones and the full chart.
    void InitAllPictures();

    // Where the twelve window positions stand now, read from the windows;
    // a measurement window that no longer exists gives the place it had last.
    TWindowPositions CurrentWindowPositions() const;

    // Files of the open recording.
    void OpenClick(ui::TObject* Sender);
    void SaveClick(ui::TObject* Sender);
    void SaveMsg(ui::TObject* Sender);
    void SaveInfo(ui::TObject* Sender);
    void ShowInfo(ui::TObject* Sender);

    // Browsing and replay.
    void LeftClick(ui::TObject* Sender);
    void RigthClick(ui::TObject* Sender);
    void LeftMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
    void LeftMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
    void RigthMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
    void RigthMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
    void GoToTimeClick(ui::TObject* Sender);
    void GoToMarkerClick(ui::TObject* Sender);
    void BtnGoSmoothlyClick(ui::TObject* Sender);

    // Acquisition.
    void StartClick(ui::TObject* Sender);
    void PauseClick(ui::TObject* Sender);
    void StopClick(ui::TObject* Sender);
    void MsgSaveClick(ui::TObject* Sender);

    // Analysis tools. Their code stands above the main window; the program
    // binds it under these names (BindCommands) before it creates the
    // window, and each of these runs the command bound under its own name.
    void CutClick(ui::TObject* Sender) { Bound_.CutClick(Sender); }
    void SvedClick(ui::TObject* Sender) { Bound_.SvedClick(Sender); }
    void PaintClick(ui::TObject* Sender) { Bound_.PaintClick(Sender); }
    void FurieClick(ui::TObject* Sender) { Bound_.FurieClick(Sender); }
    void HistClick(ui::TObject* Sender) { Bound_.HistClick(Sender); }
    void RitmClick(ui::TObject* Sender) { Bound_.RitmClick(Sender); }
    void ToExcelClick(ui::TObject* Sender) { Bound_.ToExcelClick(Sender); }

    // The commands the main window runs but does not hold, by name: CutClick,
    // SvedClick, PaintClick, FurieClick, HistClick, RitmClick, ToExcelClick.
    // Windows made afterwards take them; a name left out makes the window's
    // creation fail, like any handler its description names and nobody has.
    static void BindCommands(const ui::THandlers& commands);

    // Dialogs.
    void CalibrateClick(ui::TObject* Sender);
    void MsgEditClick(ui::TObject* Sender);
    void ParamClick(ui::TObject* Sender);
    void AboutClick(ui::TObject* Sender);

    // Charts: measurement read-outs, the full-recording marker, copying.
    void Image1MouseMove(ui::TObject* Sender, ui::TShiftState Shift, int32_t X, int32_t Y);
    void Image2MouseMove(ui::TObject* Sender, ui::TShiftState Shift, int32_t X, int32_t Y);
    void Image4MouseMove(ui::TObject* Sender, ui::TShiftState Shift, int32_t X, int32_t Y);
    void Image5MouseMove(ui::TObject* Sender, ui::TShiftState Shift, int32_t X, int32_t Y);
    void Image3MouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
    void Image3MouseMove(ui::TObject* Sender, ui::TShiftState Shift, int32_t X, int32_t Y);
    void Image3MouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
    void ItemSaveClick(ui::TObject* Sender);
    void ItemCoord1Click(ui::TObject* Sender);
    void ItemCoord2Click(ui::TObject* Sender);
    void ItemCoord4Click(ui::TObject* Sender);
    void ItemCoord5Click(ui::TObject* Sender);

    // Recording samples, traces, the full-recording chart and the results
    // (what the acquisition loop, browsing, replay and the analysis tools call).
    // Reads PointCount records from DataStream at its position into Fragment.
    void Load();
    void SetDinamicGraphic(ui::TImage* image, const double* values, double lower, double upper,
                           const std::string& xTitle, const std::string& yTitle);
    void SetMainGraphic(ui::TImage* image, const double* values, double lower, double upper);
    void ShowAll();
    void ShowFullDinamicGraphic();
    void ShowFullGraphic();
    void CaseADDrawing(int32_t x);
    void CalcClick(ui::TObject* Sender);
    // N samples, times T and values Y (element 0 is sample 1) of channel 1..4.
    void CalcCH(int32_t N, const double* T, const double* Y, int Channel, ui::TMemo* Memo);

    // The acquisition loop (form1_acquisition.cpp). The window's part of one
    // tick of the loop that StartClick runs: the sample the exchange thread
    // took and recorded goes into the sweep and onto the live traces, and a
    // complete sweep gets its results and its dot on the full chart.
    void Timer1Timer(const acq::TSample& Sample);
    // The end of Stop and Open: the full-recording chart from the whole
    // file, the first page of at most NPoints records, start and stop
    // times, caption, results and channel charts. Errors while the file is
    // read are ignored; the results and charts show what was loaded.
    void ReloadFirstPage();

    // Smooth replay (form1_replay.cpp): the loop BtnGoSmoothlyClick runs
    // while GoingSmoothly holds, and one step of it, which draws the record
    // at the stream position as the newest live sample.
    void StartGoSmoothly();
    void GoSmoothlyTimer();
    bool ReplayRunning = false;  // a replay loop is running beneath the current handler
    // Where the last replay ran into the end of the recording: the stream and
    // its position then. Until a page is loaded the charts show that
    // replay's last sweep, and the toggle keeps it (workstation/form1_replay.cpp).
    const rec::RecordingStream* ReplayEndStream = nullptr;
    int64_t ReplayEndPosition = -1;

    // Measurement windows (form1_measure.cpp): the latest read-out texts of
    // channel charts 1..4, kept for a window created anew after a close from
    // outside freed the one before; empty until the pointer first crosses
    // the chart.
    std::array<std::string, 5> XYReadoutX{};
    std::array<std::string, 5> XYReadoutY{};

private:
    ui::THandlers Handlers();

    // The bound commands as this window took them when it was made.
    struct TBoundCommands {
        explicit TBoundCommands(const ui::THandlers& h);
        ui::TNotifyEvent CutClick, SvedClick, PaintClick, FurieClick, HistClick, RitmClick, ToExcelClick;
    };
    TBoundCommands Bound_;

    // The settings file, at close; its failure is added to `errors`.
    void WriteSettingsOnClose(std::vector<std::string>& errors);
    // The close that waits for nobody (a signal, a lost display): what keeps
    // the samples first (the stop time), then the settings, then the
    // companion files, which hold the marks made so far already. A step
    // done already by the close or the Stop under way is not done again.
    void CloseWithoutWaiting(std::vector<std::string>& errors);
    bool Closing_ = false;          // FormClose is running
    bool ClosingOnSignal_ = false;  // the close is CloseOnSignal's
    bool CloseWroteSettings_ = false;  // the close under way has written the settings
    // Failures of the close under way that no box has shown yet.
    std::vector<std::string> UnreportedCloseErrors_;

    // State of the acquisition loop (form1_acquisition.cpp).
    // Stop's first part: the flags down, the exchange thread stopped, the
    // device released; false (nothing done) when no recording runs. From
    // here on the recording owes its stop time and its companion files
    // until they are written (StopTimeOwed_, CompanionsOwed_).
    bool HaltRecording();
    bool StopTimeOwed_ = false;
    bool CompanionsOwed_ = false;
    // The rest of Stop once the flags are down: stop time, companion
    // files, first page; every step is tried, and every file that could
    // not be written is reported in one error at the end.
    void CompleteRecording();
    // Durability of the recording being written (form1_durability.cpp).
    // After Start has created the file: the flush every second, and the
    // event and description files written at once.
    void BeginDurableRecording();
    // After a mark, a pause or a resume: the event file as it stands now.
    void SaveMarks();
    // The event file, then the description file; each failure's text is
    // added to `errors`.
    void SaveCompanions(std::vector<std::string>& errors);
    // Stop's first step: the stop time after the last whole record, records
    // given up from the end while a full disk refuses it; then the file is
    // put on the disk. Failures are added to `errors`.
    void WriteStopTime(std::vector<std::string>& errors);
    // Closes the device link when the recording `session` holds it, so a
    // loop never closes a link another command opened after it.
    void ReleaseAcquisitionLink(int64_t session);
    int64_t AcqSession = 0;      // number of the latest Start that created a file
    int64_t AcqLinkSession = 0;  // the session that holds the device link; 0: none
    // While the loop runs, the exchange thread writes the next two between
    // the handlers, which may read them.
    int64_t AcqWritePos = 0;     // offset of the next record in the recording file
    double AcqLastSampleTime = 0;  // seconds; the latest sample of the recording
    acq::TExchange* AcqExchange = nullptr;  // the running loop's exchange thread
    // What the ticks read of the settings.
    acq::TExchangeSettings ExchangeSettings() const;
};

// The main window; nullptr before it is created and after it is freed.
extern TForm1* Form1;

// The executable path FormCreate stores in EXENAME, and so the folder of the
// settings file: the running program's own path unless a test has named
// another (an empty text names the running program again).
void SetExeNameForTesting(const std::string& exeName);

// Tells `text` on standard error, each of its lines after the program's
// name ("vardelo: "), for what nobody may be there to see in a box.
void TellOnStandardError(const std::string& text);
