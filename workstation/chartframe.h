// The empty chart every picture of the workstation starts from: background,
// frame of the plot area, axis titles, five ticks per axis, the optional
// dotted grid and the two limit labels. The main window lays its five charts
// with it (InitPictures) and the analysis tools their pictures; it takes the
// window's chart settings as arguments so it can be drawn anywhere.
//
// Geometry (W x H picture): frame (50, 20)-(W - 49, H - 49), right and
// bottom excluded; ticks at x_i = 50 + (W - 100) * i div 4 below the frame
// and y_i = 20 + (H - 70) * i div 4 left of it (SMPFUNCS::TickX/TickY).
#pragma once

#include <cstdint>
#include <string>

#include "ui/canvas.h"

namespace chart {

// The main window's chart settings as the frame uses them.
struct TChartStyle {
    ui::TColor BrushGraphColor = ui::clBlack;  // background, inside of the frame, text background
    ui::TColor AxisGraphColor = ui::clYellow;  // frame, ticks, grid and all text
    std::string FontName = "default";          // name of GraphFont
    int32_t FontSize = 0;                      // size of GraphFont, points
    bool GridFlag = true;                      // dotted grid at the three inner ticks

    // Of GraphFont only the name and the size reach the charts: its colour
    // and style are not applied to them.
    static TChartStyle From(ui::TColor brushGraphColor, ui::TColor axisGraphColor,
                            const ui::TFont& graphFont, bool gridFlag) {
        return TChartStyle{brushGraphColor, axisGraphColor, graphFont.Name, graphFont.Size, gridFlag};
    }
};

// Replaces Picture by a fresh Width x Height bitmap (its canvas back at the
// class library's defaults) and lays the empty chart: the X title at
// (W - 50, H - 20), the Y title at (1, 1), the lower limit at (20, H - 55)
// and the upper one at (20, 15), both in the general real format ("0",
// "1024", "-2.5") and written as they are, also when Lower > Upper. Texts
// are opaque on the background colour.
//
// Afterwards the canvas holds a solid pen in AxisGraphColor in copy mode, a
// solid brush in BrushGraphColor and the font FontName / FontSize in
// AxisGraphColor, so the traces and labels drawn later sit on that state.
// Nothing is caught: an error of the class library passes to the caller.
void LayChartFrame(ui::TBitmap& Picture, int32_t Width, int32_t Height, double Lower, double Upper,
                   const std::string& XTitle, const std::string& YTitle, const TChartStyle& Style);

}  // namespace chart
