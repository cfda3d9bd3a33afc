// Interval selection and the export placeholder, the two analysis commands
// of the main window that need no module of their own. The program binds
// them, with the combined plot, fragment plot, spectral analysis, histogram
// and rhythmogram commands, to the main window's menu items and buttons.
#pragma once

class TForm1;

namespace analysis {

// Interval selection: the operator marks two places on the chosen channel's
// trace, and the Fragment keeps only the samples whose times lie between
// them, bounds included, in all four channels alike. The recording file, its
// position and the full-recording chart stay as they are.
void CutCommand(TForm1& form);

// The export to a spreadsheet is not built; the command says so at any time,
// with or without an open recording.
void ToExcelCommand();

}  // namespace analysis
