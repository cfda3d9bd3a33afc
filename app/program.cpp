/*
 * Starts the program: its windows, and how it ends through the main window. BindAnalysisCommands
 * registers the analysis handlers on TForm1 by name, and CreateProgramWindows runs it before
 * creating Form1 so the main window takes them. The global Form1 is the shared state: the bound
 * commands, the signal and display-lost handlers and ProgramExitStatus all check it for null
 * first. The exit status comes from what Form1's close left unwritten, so it must be read after
 * that close.
 */
#include "app/program.h"

#include <sysexits.h>

#include "analysis/combinedplot.h"
#include "analysis/commands.h"
#include "analysis/dlgbrush.h"
#include "analysis/dlgcase.h"
#include "analysis/dlgcasebrush.h"
#include "analysis/dlgcasechans.h"
#include "analysis/dlgfurie.h"
#include "analysis/dlgfurieparam.h"
#include "analysis/dlghist.h"
#include "analysis/dlghistparam.h"
#include "analysis/dlgritm.h"
#include "analysis/dlgritmparam.h"
#include "analysis/dlgsved.h"
#include "analysis/dlgsvedparam.h"
#include "analysis/fragmentplot.h"
#include "analysis/histogram.h"
#include "analysis/rhythmogram.h"
#include "analysis/spectral.h"
#include "ui/binding.h"
#include "ui/forms.h"
#include "workstation/dlgabout.h"
#include "workstation/dlgcalibr.h"
#include "workstation/dlginfo.h"
#include "workstation/dlgtimeline.h"
#include "workstation/gototimedlg.h"
#include "workstation/paramdlg.h"
#include "workstation/touchpanelwnd.h"
#include "workstation/unit1.h"
#include "workstation/xywindow.h"

namespace {

// A command of the main window that works on the window itself.
ui::TNotifyEvent OnForm1(void (*command)(TForm1&)) {
    // The sender is ignored, and a click while Form1 is null does nothing.
    return [command](ui::TObject*) {
        if (Form1) command(*Form1);
    };
}

}  // namespace

void BindAnalysisCommands() {
    ui::THandlers commands;
    commands.Add("CutClick", OnForm1(&analysis::CutCommand))
        .Add("SvedClick", OnForm1(&combined::SvedCommand))
        .Add("PaintClick", OnForm1(&fragment::PaintCommand))
        .Add("FurieClick", OnForm1(&spectral::FurieCommand))
        .Add("HistClick", OnForm1(&histogram::HistCommand))
        .Add("RitmClick", OnForm1(&rhythmogram::RitmCommand))
        .Add("ToExcelClick", ui::TNotifyEvent([](ui::TObject*) { analysis::ToExcelCommand(); }));
    TForm1::BindCommands(commands);
}

void CreateProgramWindows() {
    ui::TApplication& app = ui::Application;
    app.SetTitle("Vardelo Sorvanti");
    // A signal to end ends the program as its close command does: a running
    // recording completed, the settings written.
    app.OnTerminationRequest = [](int) {
        // With no main window there is nothing to close, so the application ends at once.
        if (Form1) Form1->CloseOnSignal();
        else ui::Application.Terminate();
    };
    // A display that goes away ends it the same way, without a window,
    // whatever was shown then.
    app.OnDisplayLost = [](const std::string& display) {
        TellOnStandardError("lost the display " + DisplayText(display));
        // The close must come before the status, because the status reads the flag that closing
        // sets.
        if (Form1) Form1->CloseOnDisplayLost();
        return ProgramExitStatus();
    };
    BindAnalysisCommands();
    app.CreateForm(Form1);
    app.CreateForm(ParamDlg);
    app.CreateForm(DlgAbout);
    app.CreateForm(GoToTimeDlg);
    app.CreateForm(DlgCalibr);
    app.CreateForm(DlgTimeLine);
    app.CreateForm(DlgCaseBrush);
    app.CreateForm(DlgBrush);
    app.CreateForm(DlgFurie);
    app.CreateForm(DlgHist);
    app.CreateForm(DlgInfo);
    app.CreateForm(DlgRitm);
    app.CreateForm(DlgCase);
    app.CreateForm(DlgCaseChans);
    app.CreateForm(DlgFurieParam);
    app.CreateForm(DlgHistParam);
    app.CreateForm(DlgRitmParam);
    app.CreateForm(XYWINDOWCH1, "XYWINDOWCH1");
    app.CreateForm(XYWINDOWCH2, "XYWINDOWCH2");
    app.CreateForm(XYWINDOWCH4, "XYWINDOWCH4");
    app.CreateForm(XYWINDOWCH5, "XYWINDOWCH5");
    app.CreateForm(TouchPanelWnd);
    app.CreateForm(DlgSvedParam);
    app.CreateForm(DlgSved);
}

std::string DisplayText(const std::string& display) {
    // An empty name gives "(DISPLAY is not set)"; ":1" gives ":1" wrapped in double quotes.
    return display.empty() ? "(DISPLAY is not set)" : "\"" + display + "\"";
}

// With no main window, nothing counts as left unwritten, and the status is 0.
int ProgramExitStatus() { return Form1 && Form1->CloseLeftFilesUnwritten ? EX_IOERR : 0; }
