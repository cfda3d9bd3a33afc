// TXYWindow: the measurement window of one channel chart, showing the time
// and the value under the mouse pointer. Four instances, named after the
// chart images they belong to: XYWINDOWCH1 (channel 1, Image1), XYWINDOWCH2
// (channel 2, Image2), XYWINDOWCH4 (channel 3, Image4), XYWINDOWCH5
// (channel 4, Image5).
#pragma once

#include <cstdint>
#include <string>

#include "forms/xywindow.h"
#include "ui/forms.h"
#include "workstation/recording.h"

class TXYWindow : public ui::TForm, public forms::TXYWindowComponents {
public:
    // `name` is the window's global ("XYWINDOWCH1" ...).
    TXYWindow(ui::TComponent* owner, const std::string& name);
    ~TXYWindow() override;

    // A close from outside (the window manager) frees the window.
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action);
};

// Created at start-up. A window freed during the run leaves its global
// nullptr, its last place in the main window's position fields, so the
// settings keep it, and the check mark of its pop-up item cleared.
extern TXYWindow* XYWINDOWCH1;
extern TXYWindow* XYWINDOWCH2;
extern TXYWindow* XYWINDOWCH4;
extern TXYWindow* XYWINDOWCH5;

// The window of display channel c (1..4); nullptr for any other c and for a
// window that has freed itself.
TXYWindow* XYWindowOfChannel(int c);
// The window of display channel c (1..4), created anew, hidden, at the place
// the freed one had when it no longer exists; nullptr for any other c.
TXYWindow* RecreateXYWindow(int c);

// The read-out under the pointer. It assumes the plot area of a 600 x 150
// channel chart, x 50..550 and y 20..100, whatever the image's actual size.
namespace xyreadout {

constexpr int32_t PlotLeft = 50;
constexpr int32_t PlotWidth = 500;
constexpr int32_t PlotTop = 20;
constexpr int32_t PlotHeight = 80;

// Strictly inside the plot area: the frame lines themselves are outside.
bool InPlot(int32_t X, int32_t Y);
// Seconds at pointer column X: the plot width spans the samples in memory
// from the first to the last. With no sample in memory the time reads 0.
double PointerTime(const TData& fragment, int32_t X);
// The vertical axis' value at pointer row Y: Max at the top of the plot, Min
// at its bottom. The product (Max - Min) * (Y - 20) is taken exactly as a
// whole number, however far apart the limits are.
double PointerValue(int32_t Min, int32_t Max, int32_t Y);

}  // namespace xyreadout
