/*
 * Keeps the four channel measurement windows in globals, with one table row per display channel
 * that ties the global to its window name, its position fields in the main window and its pop-up
 * item. A freed window writes its place back through its row, and RecreateXYWindow reads that
 * place for the new window. The read-out helpers turn pointer pixels into time and value.
 */
#include "workstation/xywindow.h"

#include <algorithm>

#include "forms/xywindow.h"
#include "ui/binding.h"
#include "ui/menus.h"
#include "workstation/unit1.h"

TXYWindow* XYWINDOWCH1 = nullptr;
TXYWindow* XYWINDOWCH2 = nullptr;
TXYWindow* XYWINDOWCH4 = nullptr;
TXYWindow* XYWINDOWCH5 = nullptr;

namespace {

// Index i is display channel i + 1.
struct TXYSlot {
    TXYWindow** Window;
    const char* Name;
    int32_t TForm1State::*Top;
    int32_t TForm1State::*Left;
    ui::TMenuItem* forms::TForm1Components::*Item;
};

// Row c - 1 serves display channel c, so channel 3 uses the CH4 names.
const TXYSlot kSlots[] = {
    {&XYWINDOWCH1, "XYWINDOWCH1", &TForm1State::XYWinCh1Top, &TForm1State::XYWinCh1Left,
     &forms::TForm1Components::ItemCoord1},
    {&XYWINDOWCH2, "XYWINDOWCH2", &TForm1State::XYWinCh2Top, &TForm1State::XYWinCh2Left,
     &forms::TForm1Components::ItemCoord2},
    {&XYWINDOWCH4, "XYWINDOWCH4", &TForm1State::XYWinCh4Top, &TForm1State::XYWinCh4Left,
     &forms::TForm1Components::ItemCoord4},
    {&XYWINDOWCH5, "XYWINDOWCH5", &TForm1State::XYWinCh5Top, &TForm1State::XYWinCh5Left,
     &forms::TForm1Components::ItemCoord5},
};

}  // namespace

TXYWindow::TXYWindow(ui::TComponent* owner, const std::string& name) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("FormClose", this, &TXYWindow::FormClose);
    forms::BuildXYWindow(*this, name, h, *this);
}

TXYWindow::~TXYWindow() {
    // Only the row whose global points at this window changes.
    for (const TXYSlot& s : kSlots) {
        if (*s.Window != this) continue;
        *s.Window = nullptr;
        // With no main window, the global is still cleared but nothing else is kept.
        if (Form1) {
            Form1->*s.Top = Top();
            Form1->*s.Left = Left();
            // The check mark is the only record of whether the window is
            // shown; a window that is gone is not.
            if (ui::TMenuItem* item = Form1->*s.Item) item->SetChecked(false);
        }
    }
}

void TXYWindow::FormClose(ui::TObject*, ui::TCloseAction& Action) { Action = ui::caFree; }

TXYWindow* XYWindowOfChannel(int c) {
    if (c < 1 || c > 4) return nullptr;
    return *kSlots[c - 1].Window;
}

TXYWindow* RecreateXYWindow(int c) {
    if (c < 1 || c > 4) return nullptr;
    const TXYSlot& s = kSlots[c - 1];
    // An existing window is returned as it is, so a second call never makes a duplicate.
    if (*s.Window) return *s.Window;
    auto* w = new TXYWindow(&ui::Application, s.Name);
    *s.Window = w;
    if (Form1) {
        w->SetTop(Form1->*s.Top);
        w->SetLeft(Form1->*s.Left);
    }
    return w;
}

namespace xyreadout {

bool InPlot(int32_t X, int32_t Y) {
    return X > PlotLeft && X < PlotLeft + PlotWidth && Y > PlotTop && Y < PlotTop + PlotHeight;
}

double PointerTime(const TData& fragment, int32_t X) {
    const int32_t n = std::min(fragment.PointCount, TData::Capacity);
    if (n < 1) return 0;
    const double first = fragment.SampleTime[0];
    const double last = fragment.SampleTime[n - 1];
    // First 2 s, last 4 s, X = 300: 2 + 2 * 250 / 500 = 3 s.
    return first + (last - first) * double(X - PlotLeft) / PlotWidth;
}

double PointerValue(int32_t Min, int32_t Max, int32_t Y) {
    // Min -100, Max 100, Y = 60: 200 * 40 = 8000, and 100 - 8000 / 80 = 0, the middle of the plot.
    const int64_t product = (int64_t(Max) - int64_t(Min)) * int64_t(Y - PlotTop);
    return double(Max) - double(product) / PlotHeight;
}

}  // namespace xyreadout
