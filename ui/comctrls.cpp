/*
 * Tool bars and page controls: TToolBar sets out its visible children in a row through Relayout.
 * Relayout runs again when a child is inserted or removed, when the bar is resized, and when a
 * tool button changes style, visibility or bounds. The laying_ flag keeps the SetBounds calls made
 * inside Relayout from starting it again. TPageControl keeps the list of sheets and the active
 * index. TTabSheet::SetPageControl is the path that adds a sheet to a control and takes it off
 * again: it removes the sheet from the old control, sets the parent, then appends the sheet to the
 * new one.
 */
#include "ui/comctrls.h"

#include <algorithm>

#include "ui/menus.h"
#include "ui/peer.h"

namespace ui {

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 28); }

TToolBar::~TToolBar() {
    // Marks the bar as being destroyed first, so the RemoveControl calls made during teardown skip
    // Relayout; clearing the images drops the free notification, so the list cannot call back into
    // a freed bar.
    BeginDestroy();
    SetImages(nullptr);
}

void TToolBar::SetImages(TImageList* list) {
    if (list == images_) return;
    // The old list's notification is removed before replacing it, otherwise freeing that list
    // later would clear images_ while another list is assigned.
    if (images_) images_->RemoveFreeNotification(imagesNote_);
    images_ = list;
    imagesNote_ = 0;
    // If the assigned list is freed, the callback forgets it and repaints every child so no button
    // draws from the freed list.
    if (list) imagesNote_ = list->AddFreeNotification([this](TComponent*) {
        images_ = nullptr;
        for (TControl* c : controls_) c->Invalidate();
    });
    for (TControl* c : controls_) c->Invalidate();
}

void TToolBar::SetButtonWidth(int32_t w) {
    // A negative width counts as 0, e.g. -5 gives 0.
    buttonWidth_ = std::max(w, 0);
    Relayout();
}

void TToolBar::SetButtonHeight(int32_t h) {
    buttonHeight_ = std::max(h, 0);
    Relayout();
}

void TToolBar::InsertControl(TControl* c) {
    TWinControl::InsertControl(c);
    Relayout();
}

void TToolBar::RemoveControl(TControl* c) {
    TWinControl::RemoveControl(c);
    // A bar being destroyed is not laid out again as its children leave.
    if (!Destroying()) Relayout();
}

void TToolBar::Relayout() {
    // Each SetBounds below reaches TToolButton::BoundsChanged, which calls Relayout; without this
    // guard the layout would recurse.
    if (laying_ || Destroying()) return;
    laying_ = true;
    int32_t x = 0;
    for (TControl* c : controls_) {
        // Hidden controls take no room, so the next control starts where the last visible one
        // ended.
        if (!c->Visible()) continue;
        int32_t w = c->Width(), h = c->Height();
        // Tool buttons take ButtonHeight; ordinary buttons also take ButtonWidth while separators
        // keep their own width; other controls keep both sizes.
        if (auto* b = dynamic_cast<TToolButton*>(c)) {
            h = buttonHeight_;
            if (!b->IsSeparator()) w = buttonWidth_;
        }
        // Centred vertically: bar 28 high, button 22 gives top 3; a control taller than the bar
        // goes to top 0.
        c->SetBounds(x, std::max((Height() - h) / 2, 0), w, h);
        x += w;
    }
    laying_ = false;
}

TToolButton::TToolButton(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 23, 22); }

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetStyle(TToolButtonStyle s) {
    if (s == style_) return;
    style_ = s;
    // Only the default width 23 is narrowed to 8, so a separator given its own width keeps it.
    if (IsSeparator() && Width() == 23) SetWidth(8);
    Changed(chPicture);
    if (TToolBar* tb = ToolBar()) tb->Relayout();
}

void TToolButton::SetImageIndex(int i) {
    if (i == imageIndex_) return;
    imageIndex_ = i;
    Changed(chPicture);
}

void TToolButton::SetDown(bool v) {
    if (v == down_) return;
    down_ = v;
    Changed(chChecked);
}

void TToolButton::Click() {
    if (!Enabled() || IsSeparator()) return;
    // A check button toggles before OnClick runs, so the handler sees the new Down state.
    if (style_ == tbsCheck) SetDown(!down_);
    TControl::Click();
}

void TToolButton::SetVisible(bool v) {
    TControl::SetVisible(v);
    if (TToolBar* tb = ToolBar()) tb->Relayout();
}

void TToolButton::BoundsChanged() {
    // Any move or resize of a button asks the bar to lay out again, which puts the button back in
    // its slot; calls made by Relayout itself stop at the laying_ guard.
    if (TToolBar* tb = ToolBar()) tb->Relayout();
}

// ---------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 200, 200); }

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount())
        throw EListError("Page index (" + std::to_string(index) + ") out of bounds");
    return pages_[size_t(index)];
}

void TPageControl::SetActivePageIndex(int index) {
    // -1 is allowed and means no page is shown.
    if (index < -1 || index >= PageCount())
        throw EListError("Page index (" + std::to_string(index) + ") out of bounds");
    if (index == active_) return;
    active_ = index;
    Changed(chActivePage);
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (!page) {
        SetActivePageIndex(-1);
        return;
    }
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) throw EInvalidOperation("The sheet is not a page of this page control");
    SetActivePageIndex(int(it - pages_.begin()));
}

void TPageControl::SelectPage(int index) {
    int before = active_;
    SetActivePageIndex(index);
    // Only this path runs OnChange, and only when the index really changed; SetActivePageIndex
    // alone never runs it.
    if (active_ != before && OnChange) OnChange(this);
}

// Width 200 gives 196; ClientHeight of a 200-high control gives 200 - 24 - 2 = 174.
int32_t TPageControl::ClientWidth() const { return std::max(Width() - 2 * kPageInset, 0); }
int32_t TPageControl::ClientHeight() const { return std::max(Height() - kTabHeight - kPageInset, 0); }

void TPageControl::BoundsChanged() { PlacePages(); }

void TPageControl::PlacePages() {
    for (TTabSheet* p : pages_) p->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TPageControl::AddPage(TTabSheet* p) {
    pages_.push_back(p);
    p->SetBounds(0, 0, ClientWidth(), ClientHeight());
    Changed(chItems);
    // The first page added to an empty control becomes the active one.
    if (active_ < 0) SetActivePageIndex(0);
}

void TPageControl::RemovePage(TTabSheet* p) {
    auto it = std::find(pages_.begin(), pages_.end(), p);
    if (it == pages_.end()) return;
    int idx = int(it - pages_.begin());
    pages_.erase(it);
    // During the control's own destruction only the list is kept consistent.
    if (Destroying()) return;
    // Removing a page before the active one shifts the index down. Removing the active last page
    // moves it to the new last page, e.g. 3 pages, active 2, remove 2 gives 1. An emptied control
    // gives -1.
    if (idx < active_) --active_;
    else if (active_ >= PageCount()) active_ = PageCount() - 1;
    Changed(chItems);
    Changed(chActivePage);
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {}

TTabSheet::~TTabSheet() {
    BeginDestroy();
    SetPageControl(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* pc) {
    if (pc == pageControl_) return;
    // The old control drops the sheet before the parent changes, and the new control appends it
    // only after SetParent, so the sheet sits in one list at a time.
    if (pageControl_) pageControl_->RemovePage(this);
    pageControl_ = pc;
    SetParent(pc);
    if (pc) pc->AddPage(this);
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    auto& v = pageControl_->pages_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : int(it - v.begin());
}

}  // namespace ui
