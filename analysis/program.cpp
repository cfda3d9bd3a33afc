/*
 * Creates the application's windows at start-up: the title is set first, then each form is made
 * once through the application, in a fixed order that begins with the main form Form1.
 */
#include "analysis/program.h"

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

void CreateProgramWindows() {
    ui::TApplication& app = ui::Application;
    // The title is set before any form exists.
    app.SetTitle("Vardelo Sorvanti");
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
    // The four XY windows are created with their names passed explicitly, each under the name of
    // its own variable.
    app.CreateForm(XYWINDOWCH1, "XYWINDOWCH1");
    app.CreateForm(XYWINDOWCH2, "XYWINDOWCH2");
    app.CreateForm(XYWINDOWCH4, "XYWINDOWCH4");
    app.CreateForm(XYWINDOWCH5, "XYWINDOWCH5");
    app.CreateForm(TouchPanelWnd);
    app.CreateForm(DlgSvedParam);
    app.CreateForm(DlgSved);
}
