#pragma once
// Controls: a TControl has a place in its parent, a visibility, an
// enabled state, a text and a font; a TWinControl holds other controls.
// Positions are pixels relative to the parent's client area, as the window
// descriptions give them.

#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/classes.h"

namespace ui {

class TWinControl;
class TPopupMenu;
class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    // Moves the control into `parent`'s list of controls (nullptr takes it
    // out of any).
    void SetParent(TWinControl* parent);
    // The form this control stands on (itself for a form), or nullptr.
    TForm* ParentForm() const;

    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetLeft(int32_t v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int32_t v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int32_t v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int32_t v) { SetBounds(left_, top_, width_, v); }
    // Negative sizes count as 0.
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    virtual int32_t ClientWidth() const { return width_; }
    virtual int32_t ClientHeight() const { return height_; }
    virtual void SetClientWidth(int32_t v) { SetWidth(v); }
    virtual void SetClientHeight(int32_t v) { SetHeight(v); }

    // alTop, alBottom, alLeft, alRight and alClient controls are laid along
    // the parent's client area in that order, each in the order of the
    // parent's list.
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    // Caption and Text are the same string.
    virtual std::string Text() const { return text_; }
    virtual void SetText(const std::string& s);
    std::string Caption() const { return Text(); }
    void SetCaption(const std::string& s) { SetText(s); }

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& h);

    // A control uses its parent's font until it is given one of its own.
    const TFont& Font() const;
    void SetFont(const TFont& f);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);

    TColor Color() const { return color_; }
    void SetColor(TColor c);

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* m);

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Runs OnClick (buttons do more, see there).
    virtual void Click();
    // Mouse input, as the peer or a test delivers it: runs the handlers.
    // Coordinates are the control's own pixels.
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void MouseMove(TShiftState shift, int32_t x, int32_t y);
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);

    // Asks the peer to repaint.
    void Invalidate();

    // Library side: creates the peer (and those of the children) when a
    // widget set is installed and the parent has its peer; drops them.
    virtual void CreateHandle();
    virtual void DestroyHandle();
    bool HandleAllocated() const { return Peer() != nullptr; }

protected:
    friend class TWinControl;
    void ParentFontChanged();
    virtual void BoundsChanged() {}
    // The visibility flag alone, without the work of SetVisible.
    void SetVisibleFlag(bool v) { visible_ = v; }

    std::string text_;

private:
    TWinControl* parent_ = nullptr;
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    bool parentFont_ = true;
    std::string hint_;
    TFont font_;
    TColor color_ = clDefault;
    TPopupMenu* popupMenu_ = nullptr;
    int popupNote_ = 0;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const;

    // The area the children are placed in, from (0, 0).
    virtual TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    // Lays the aligned children anew.
    void AlignControls();

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void CreateHandle() override;
    void DestroyHandle() override;

protected:
    friend class TControl;
    virtual void InsertControl(TControl* c);
    virtual void RemoveControl(TControl* c);

    std::vector<TControl*> controls_;

private:
    bool aligning_ = false;
};

}  // namespace ui
