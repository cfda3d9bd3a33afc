// The measurement windows beside the channel charts.

#include "runtime/textconv.h"
#include "signal/smpfuncs.h"
#include "ui/menus.h"
#include "workstation/unit1.h"
#include "workstation/xywindow.h"

namespace {

const char* const kCaptions[] = {"", "Channel 1", "Channel 2", "Channel 3", "Channel 4"};

ui::TMenuItem* CoordItem(TForm1& f, int c) {
    ui::TMenuItem* const items[] = {nullptr, f.ItemCoord1, f.ItemCoord2, f.ItemCoord4, f.ItemCoord5};
    return items[c];
}

// A window closed from outside has freed itself and cleared its item's mark;
// showing it again creates it anew at its last place with the latest texts.
void ToggleXYWindow(TForm1& f, int c) {
    ui::TMenuItem* item = CoordItem(f, c);
    TXYWindow* w = XYWindowOfChannel(c);
    if (item->Checked()) {
        item->SetChecked(false);
        if (w) w->Hide();
        return;
    }
    if (!w) {
        w = RecreateXYWindow(c);
        if (!f.XYReadoutX[std::size_t(c)].empty()) w->XCaption->SetCaption(f.XYReadoutX[std::size_t(c)]);
        if (!f.XYReadoutY[std::size_t(c)].empty()) w->YCaption->SetCaption(f.XYReadoutY[std::size_t(c)]);
    }
    w->SetCaption(kCaptions[c]);
    item->SetChecked(true);
    w->Show();
}

// The read-out follows the chart's scale, not its trace, and runs whether
// the window is shown or not.
void Readout(TForm1& f, int c, int32_t X, int32_t Y) {
    if (!xyreadout::InPlot(X, Y)) return;
    const std::size_t i = std::size_t(c);
    f.XYReadoutX[i] = f.AxX[i].str() + "=" + SMPFUNCS::CONVERTTIME(xyreadout::PointerTime(f.Fragment, X));
    f.XYReadoutY[i] = f.AxY[i].str() + "=" + rt::FormatFixed(xyreadout::PointerValue(f.Min[i], f.Max[i], Y), 0);
    if (TXYWindow* w = XYWindowOfChannel(c)) {
        w->XCaption->SetCaption(f.XYReadoutX[i]);
        w->YCaption->SetCaption(f.XYReadoutY[i]);
    }
}

}  // namespace

void TForm1::Image1MouseMove(ui::TObject*, ui::TShiftState, int32_t X, int32_t Y) { Readout(*this, 1, X, Y); }
void TForm1::Image2MouseMove(ui::TObject*, ui::TShiftState, int32_t X, int32_t Y) { Readout(*this, 2, X, Y); }
void TForm1::Image4MouseMove(ui::TObject*, ui::TShiftState, int32_t X, int32_t Y) { Readout(*this, 3, X, Y); }
void TForm1::Image5MouseMove(ui::TObject*, ui::TShiftState, int32_t X, int32_t Y) { Readout(*this, 4, X, Y); }
void TForm1::ItemCoord1Click(ui::TObject*) { ToggleXYWindow(*this, 1); }
void TForm1::ItemCoord2Click(ui::TObject*) { ToggleXYWindow(*this, 2); }
void TForm1::ItemCoord4Click(ui::TObject*) { ToggleXYWindow(*this, 3); }
void TForm1::ItemCoord5Click(ui::TObject*) { ToggleXYWindow(*this, 4); }
