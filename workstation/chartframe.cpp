/*
 * Draws the empty chart frame on a fresh bitmap in a fixed order: background, frame, titles,
 * ticks, optional grid and limit labels. Each step sets the pen, brush or font it needs. The final
 * state of the canvas is the one the traces drawn later rely on.
 */
#include "workstation/chartframe.h"

#include "runtime/textconv.h"
#include "signal/smpcharts.h"

namespace chart {

void LayChartFrame(ui::TBitmap& Picture, int32_t Width, int32_t Height, double Lower, double Upper,
                   const std::string& XTitle, const std::string& YTitle, const TChartStyle& Style) {
    // Assigning a new bitmap discards the old picture and any canvas state it carried.
    Picture = ui::TBitmap(Width, Height);
    const int32_t W = Picture.Width();
    const int32_t H = Picture.Height();
    ui::TCanvas& c = Picture.Canvas();

    c.Pen.Color = Style.BrushGraphColor;
    c.Brush.Color = Style.BrushGraphColor;
    c.Brush.Style = ui::bsSolid;
    // The pen has the same colour as the brush, so the background fill shows no outline.
    c.Rectangle(0, 0, W, H);

    c.Pen.Color = Style.AxisGraphColor;
    c.Pen.Style = ui::psSolid;
    c.Brush.Color = Style.BrushGraphColor;
    c.Rectangle(50, 20, W - 49, H - 49);

    c.Font.Name = Style.FontName;
    c.Font.Size = Style.FontSize;
    c.Font.Color = Style.AxisGraphColor;

    c.TextOut(W - 50, H - 20, XTitle);
    c.TextOut(1, 1, YTitle);

    for (int32_t i = 0; i <= 4; ++i) {
        // These draw short marks on the frame's bottom and left edges at each of the five tick
        // positions.
        c.Line(SMPFUNCS::TickX(W, i), H - 49, SMPFUNCS::TickX(W, i), H - 50);
        c.Line(49, SMPFUNCS::TickY(H, i), 50, SMPFUNCS::TickY(H, i));
    }

    if (Style.GridFlag) {
        c.Pen.Style = ui::psDot;
        // Only the inner ticks 1..3 get grid lines, because ticks 0 and 4 lie on the frame itself.
        for (int32_t i = 1; i <= 3; ++i) {
            const int32_t xi = SMPFUNCS::TickX(W, i);
            const int32_t yi = SMPFUNCS::TickY(H, i);
            c.Line(xi, 20, xi, H - 49);
            c.Line(50, yi, W - 49, yi);
        }
        // The solid pen is restored so that later drawing does not inherit the dotted style.
        c.Pen.Style = ui::psSolid;
    }

    c.TextOut(20, H - 55, rt::FloatToStr(Lower));
    c.TextOut(20, 15, rt::FloatToStr(Upper));
}

}  // namespace chart
