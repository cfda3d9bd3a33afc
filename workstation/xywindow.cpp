#include "workstation/xywindow.h"

#include "forms/xywindow.h"
#include "ui/binding.h"
#include "workstation/unit1.h"

TXYWindow* XYWINDOWCH1 = nullptr;
TXYWindow* XYWINDOWCH2 = nullptr;
TXYWindow* XYWINDOWCH4 = nullptr;
TXYWindow* XYWINDOWCH5 = nullptr;

namespace {

struct TXYSlot {
    TXYWindow** Window;
    int32_t TForm1State::*Top;
    int32_t TForm1State::*Left;
};

const TXYSlot kSlots[] = {
    {&XYWINDOWCH1, &TForm1State::XYWinCh1Top, &TForm1State::XYWinCh1Left},
    {&XYWINDOWCH2, &TForm1State::XYWinCh2Top, &TForm1State::XYWinCh2Left},
    {&XYWINDOWCH4, &TForm1State::XYWinCh4Top, &TForm1State::XYWinCh4Left},
    {&XYWINDOWCH5, &TForm1State::XYWinCh5Top, &TForm1State::XYWinCh5Left},
};

}  // namespace

TXYWindow::TXYWindow(ui::TComponent* owner, const std::string& name) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("FormClose", this, &TXYWindow::FormClose);
    forms::BuildXYWindow(*this, name, h);
}

TXYWindow::~TXYWindow() {
    for (const TXYSlot& s : kSlots) {
        if (*s.Window != this) continue;
        *s.Window = nullptr;
        if (Form1) {
            Form1->*s.Top = Top();
            Form1->*s.Left = Left();
        }
    }
}

void TXYWindow::FormClose(ui::TObject*, ui::TCloseAction& Action) { Action = ui::caFree; }
