#include "workstation/touchpanelwnd.h"

#include "forms/touchpanelwnd.h"

TTouchPanelWnd* TouchPanelWnd = nullptr;

TTouchPanelWnd::TTouchPanelWnd(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildTouchPanelWnd(*this); }

TTouchPanelWnd::~TTouchPanelWnd() {
    if (TouchPanelWnd == this) TouchPanelWnd = nullptr;
}
