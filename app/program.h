// Program start: the application's title, the analysis commands bound to the
// main window, and every window of the program, created once in a fixed
// order. It stands above all window classes, the analysis dialogs included.
#pragma once

#include <string>

// Sets the application title "Vardelo Sorvanti", binds the analysis
// commands (BindAnalysisCommands) and creates the 24 windows
// in their order: Form1 (the main form; its creation reads the settings),
// ParamDlg, DlgAbout, GoToTimeDlg, DlgCalibr, DlgTimeLine, DlgCaseBrush,
// DlgBrush, DlgFurie, DlgHist, DlgInfo, DlgRitm, DlgCase, DlgCaseChans,
// DlgFurieParam, DlgHistParam, DlgRitmParam, XYWINDOWCH1, XYWINDOWCH2,
// XYWINDOWCH4, XYWINDOWCH5, TouchPanelWnd, DlgSvedParam, DlgSved. The device
// setup dialog is not among them: it is made on each use. A request to end
// from outside (a signal) then closes the main window as its close command
// does, without waiting for anybody (TForm1::CloseOnSignal), and so does a
// display that goes away, without touching a window
// (TForm1::CloseOnDisplayLost), after a line on standard error that names
// the display.
void CreateProgramWindows();

// Binds the analysis commands to the main window's menu items and tool
// buttons under their handler names: interval selection, combined plot,
// fragment plot, spectral analysis, histogram, rhythmogram and the export
// placeholder. Windows made afterwards take them.
void BindAnalysisCommands();

// The exit status of a program whose message loop has ended, asked before
// its windows are freed: 0, or 74 (EX_IOERR) when closing the main window
// could not write everything it had to (a recording's stop time or companion
// files, the settings file).
int ProgramExitStatus();

// How the program's messages name a display: its name in quotes, or
// "(DISPLAY is not set)" for none.
std::string DisplayText(const std::string& display);
