// Program start: the application's title and every window of the program,
// created once in a fixed order. It stands above all window classes, the
// analysis dialogs included, so it lives in the top layer.
#pragma once

// Sets the application title "Vardelo Sorvanti" and creates the 24 windows
// in their order: Form1 (the main form; its creation reads the settings),
// ParamDlg, DlgAbout, GoToTimeDlg, DlgCalibr, DlgTimeLine, DlgCaseBrush,
// DlgBrush, DlgFurie, DlgHist, DlgInfo, DlgRitm, DlgCase, DlgCaseChans,
// DlgFurieParam, DlgHistParam, DlgRitmParam, XYWINDOWCH1, XYWINDOWCH2,
// XYWINDOWCH4, XYWINDOWCH5, TouchPanelWnd, DlgSvedParam, DlgSved. The device
// setup dialog is not among them: it is made on each use.
void CreateProgramWindows();
