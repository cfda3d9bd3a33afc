#pragma once
// The standard controls: labels, buttons, edits, spin edits, combo and
// colour boxes, check boxes, memos, group boxes and bevels.
//
// Setting a property from code updates the screen; what the person does on
// the screen reaches the same state through the methods marked "as the
// person does it", which also run the handlers a person's action runs.

#include <string>
#include <vector>

#include "ui/controls.h"

namespace ui {

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

private:
    TAlignment alignment_ = taLeftJustify;
    bool wordWrap_ = false;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    // Enter in the form presses the default button, Escape the cancel one.
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v);
    // A button with a modal result gives it to its form before OnClick
    // runs, which ends the form's modal showing.
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }

    // Does nothing while the button is disabled.
    void Click() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

// A button with a picture beside its caption.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner);
    const TBitmap& Glyph() const { return glyph_; }
    void SetGlyph(const TBitmap& g);
    // With 2 the glyph holds two pictures side by side: enabled, disabled.
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n);

private:
    TBitmap glyph_;
    int numGlyphs_ = 1;
};

// A flat button with a glyph that never takes the focus.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner);
    const TBitmap& Glyph() const { return glyph_; }
    void SetGlyph(const TBitmap& g);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n);
    bool Down() const { return down_; }
    void SetDown(bool v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    void Click() override;

private:
    TBitmap glyph_;
    int numGlyphs_ = 1;
    bool down_ = false;
    bool flat_ = false;
};

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    // Any change of the text runs OnChange.
    void SetText(const std::string& s) override;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    // As the person does it.
    void TypeText(const std::string& s) { SetText(s); }
    TNotifyEvent OnChange;

private:
    bool readOnly_ = false;
};

// Whole numbers within MinValue..MaxValue: a value from outside is shown
// and read back as the nearest limit. While MaxValue < MinValue (on the way
// to new limits) nothing is limited.
class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TComponent* owner);

    int32_t Value() const { return value_; }
    void SetValue(int32_t v);
    int32_t MinValue() const { return min_; }
    void SetMinValue(int32_t v);
    int32_t MaxValue() const { return max_; }
    void SetMaxValue(int32_t v);
    int32_t Increment() const { return increment_; }
    void SetIncrement(int32_t v) { increment_ = v; }

    // The decimal text of Value.
    std::string Text() const override;
    // Whole-number text sets Value (limited); other text throws
    // rt::EConvertError.
    void SetText(const std::string& s) override;
    // As the person does it: text that is not a whole number leaves the
    // value unchanged.
    void TypeText(const std::string& s);

    // Runs whenever Value changes.
    TNotifyEvent OnChange;

private:
    int32_t Limited(int32_t v) const;
    void Store(int32_t v);

    int32_t value_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t increment_ = 1;
};

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList };

// Items, an item index and an editable text. Text that names no item gives
// the index -1. A drop-down list (csDropDownList) holds only its items'
// texts: other text leaves it with no item and an empty text.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);

    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    // -1 for none; other indices outside the items throw EListError.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    // Setting the text chooses the item of that text, if any.
    void SetText(const std::string& s) override;
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s);
    int DropDownCount = 8;

    // As the person does it: choose an item from the list (OnSelect, then
    // OnChange), or type a text (OnChange).
    void Select(int index);
    void TypeText(const std::string& s);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

protected:
    virtual void IndexChanged() {}

private:
    void ItemsChanged();

    TStrings items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = csDropDown;
};

enum TColorBoxStyleEnum : uint8_t {
    cbStandardColors, cbExtendedColors, cbSystemColors, cbIncludeNone, cbIncludeDefault, cbCustomColor, cbPrettyNames
};
using TColorBoxStyle = TSet<TColorBoxStyleEnum>;

// A drop-down list of the class library's named colours. A colour it does
// not list is kept as Selected with no item chosen, and comes back as it
// was.
class TColorBox : public TComboBox {
public:
    explicit TColorBox(TComponent* owner);
    TColor Selected() const { return selected_; }
    void SetSelected(TColor c);
    TColorBoxStyle ColorStyle() const { return colorStyle_; }
    void SetColorStyle(TColorBoxStyle s);
    int ColorCount() const { return int(colors_.size()); }
    TColor Colors(int index) const;

protected:
    void IndexChanged() override;

private:
    void Fill();

    TColorBoxStyle colorStyle_{cbStandardColors, cbExtendedColors, cbSystemColors};
    std::vector<TColor> colors_;
    TColor selected_ = clBlack;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const { return checked_; }
    // A change runs OnChange and then OnClick.
    void SetChecked(bool v);
    // As the person does it: toggles.
    void Click() override;
    TNotifyEvent OnChange;

private:
    bool checked_ = false;
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    TStrings& Lines() { return lines_; }
    const TStrings& Lines() const { return lines_; }
    // The lines, each followed by a line feed.
    std::string Text() const override { return lines_.Text(); }
    void SetText(const std::string& s) override { lines_.SetText(s); }
    // As the person does it.
    void TypeText(const std::string& s) { lines_.SetText(s); }

    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

    // Runs on every change of the lines.
    TNotifyEvent OnChange;

private:
    TStrings lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool readOnly_ = false;
    bool wordWrap_ = true;
};

// A framed group with a caption. Its children are placed in the area inside
// the frame: kGroupInset pixels in from the sides and the bottom,
// kGroupCaption pixels down from the top edge.
constexpr int32_t kGroupInset = 2;
constexpr int32_t kGroupCaption = 17;

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    TRect ClientRect() const override;
    int32_t ClientWidth() const override;
    int32_t ClientHeight() const override;
};

enum TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle : uint8_t { bsLowered, bsRaised };

class TBevel : public TControl {
public:
    explicit TBevel(TComponent* owner);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape s);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle s);

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

}  // namespace ui
