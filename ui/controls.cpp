/*
 * Base behaviour of controls and containers. Each TControl setter returns early when the value is
 * unchanged; otherwise it reports the change through Changed with a change kind. SetParent is the
 * path that moves a control between parents' lists: it goes through the parent's virtual
 * RemoveControl and InsertControl, and it rebuilds the peer under the new parent. TWinControl owns
 * the child list, and its order is the order of layout. AlignControls places the aligned children,
 * and aligning_ guards it against the SetBounds calls it makes. Peers are created parents first,
 * and only once a widget set exists; they are dropped children first.
 */
#include "ui/controls.h"

#include <algorithm>

#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/peer.h"

namespace ui {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    // Marked as destroying so CreateHandle makes no new peer. The popup menu's notification goes
    // next, so the menu cannot write into a freed control, and leaving the parent's list keeps the
    // parent from holding a dangling pointer.
    BeginDestroy();
    SetPopupMenu(nullptr);
    DestroyHandle();
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw EInvalidOperation("A control cannot be its own parent");
    // Walks up from the new parent; meeting this control there would make the tree a cycle.
    for (TWinControl* p = parent; p; p = p->Parent())
        if (p == this) throw EInvalidOperation("A control cannot be placed inside itself");
    // The peer belongs under the old parent's peer, so it is dropped here and recreated at the end
    // if the new parent already has one.
    DestroyHandle();
    if (parent_) parent_->RemoveControl(this);
    parent_ = nullptr;
    if (parent) parent->InsertControl(this);
    // A control that inherits its font takes the new parent's.
    if (parentFont_) ParentFontChanged();
    if (parent_ && parent_->HandleAllocated()) CreateHandle();
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    // The top of the parent chain, or nullptr when that is not a form.
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(chBounds);
    BoundsChanged();
    // An aligned control that changes size makes its parent lay out again, e.g. a taller alTop
    // band pushes the others down; the aligning_ check stops this when AlignControls itself is the
    // caller.
    if (parent_ && align_ != alNone && !parent_->aligning_) parent_->AlignControls();
}

void TControl::SetAlign(TAlign a) {
    if (a == align_) return;
    align_ = a;
    if (parent_) parent_->AlignControls();
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Changed(chVisible);
    // Only aligned controls affect their siblings' places.
    if (parent_ && align_ != alNone) parent_->AlignControls();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Changed(chEnabled);
}

void TControl::SetText(const std::string& s) {
    if (s == text_) return;
    text_ = s;
    Changed(chText);
}

void TControl::SetHint(const std::string& h) {
    if (h == hint_) return;
    hint_ = h;
    Changed(chHint);
}

const TFont& TControl::Font() const {
    // Inherited fonts are read through the whole parent chain up to the first control with its own
    // font.
    if (parentFont_ && parent_) return parent_->Font();
    return font_;
}

void TControl::SetFont(const TFont& f) {
    font_ = f;
    parentFont_ = false;
    ParentFontChanged();
}

void TControl::SetParentFont(bool v) {
    if (v == parentFont_) return;
    // When inheritance is switched off, the inherited font is copied so the look does not change.
    if (!v) font_ = Font();
    parentFont_ = v;
    ParentFontChanged();
}

// The font in use changed: tell this control's peer and every child that
// takes its font from here.
void TControl::ParentFontChanged() {
    // Recursion stops at children with a font of their own.
    Changed(chFont);
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* c : w->controls_)
            if (c->parentFont_) c->ParentFontChanged();
}

void TControl::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    Changed(chColor);
}

void TControl::SetPopupMenu(TPopupMenu* m) {
    if (m == popupMenu_) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(popupNote_);
    popupMenu_ = m;
    popupNote_ = 0;
    if (m) popupNote_ = m->AddFreeNotification([this](TComponent*) { popupMenu_ = nullptr; });
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Invalidate() { Changed(chPicture); }

void TControl::CreateHandle() {
    if (HandleAllocated() || Destroying()) return;
    TWidgetSet* ws = WidgetSet();
    // With no widget set, or before the parent has a peer, nothing is created;
    // TWinControl::CreateHandle makes the children's peers after its own.
    if (!ws || !parent_ || !parent_->HandleAllocated()) return;
    SetPeer(ws->CreatePeer(*this));
}

void TControl::DestroyHandle() { SetPeer(nullptr); }

// ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    BeginDestroy();
    DestroyHandle();
    // Children that are not owned by this control stay alive without a
    // parent.
    while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("Control index (" + std::to_string(index) + ") out of bounds");
    return controls_[size_t(index)];
}

void TWinControl::InsertControl(TControl* c) {
    // Appended, so the list (and layout order) follows insertion order.
    controls_.push_back(c);
    c->parent_ = this;
    if (c->Align() != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* c) {
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it != controls_.end()) controls_.erase(it);
    c->parent_ = nullptr;
    if (c->Align() != alNone && !Destroying()) AlignControls();
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // Only a change of size realigns, since children's positions are relative to this control.
    int32_t ow = Width(), oh = Height();
    TControl::SetBounds(left, top, width, height);
    if (Width() != ow || Height() != oh) AlignControls();
}

void TWinControl::AlignControls() {
    if (aligning_) return;
    aligning_ = true;
    TRect r = ClientRect();
    // The four edges shrink as bands are placed. Client 200x100, alTop height 20 gives t 20;
    // alBottom height 10 is placed at y 90; alLeft width 30 gets (0, 20, 30, 70); alClient gets
    // (30, 20, 170, 70). A negative size that results becomes 0 in SetBounds.
    int32_t l = r.Left, t = r.Top, ri = r.Right, b = r.Bottom;
    auto place = [](TControl* c, int32_t x, int32_t y, int32_t w, int32_t h) { c->SetBounds(x, y, w, h); };
    for (TControl* c : controls_)
        if (c->Visible() && c->Align() == alTop) {
            place(c, l, t, ri - l, c->Height());
            t += c->Height();
        }
    for (TControl* c : controls_)
        if (c->Visible() && c->Align() == alBottom) {
            b -= c->Height();
            place(c, l, b, ri - l, c->Height());
        }
    for (TControl* c : controls_)
        if (c->Visible() && c->Align() == alLeft) {
            place(c, l, t, c->Width(), b - t);
            l += c->Width();
        }
    for (TControl* c : controls_)
        if (c->Visible() && c->Align() == alRight) {
            ri -= c->Width();
            place(c, ri, t, c->Width(), b - t);
        }
    for (TControl* c : controls_)
        if (c->Visible() && c->Align() == alClient) place(c, l, t, ri - l, b - t);
    aligning_ = false;
}

void TWinControl::CreateHandle() {
    TControl::CreateHandle();
    if (!HandleAllocated()) return;
    // Iterates over a copy of the list, so children added or removed while peers are created do
    // not disturb the loop.
    for (TControl* c : std::vector<TControl*>(controls_)) c->CreateHandle();
}

void TWinControl::DestroyHandle() {
    for (TControl* c : controls_) c->DestroyHandle();
    TControl::DestroyHandle();
}

}  // namespace ui
