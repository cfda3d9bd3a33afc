/*
 * Implements the standard controls. Each setter stores its value in the control and calls Changed
 * with the matching TChange, so a peer, if there is one, can show it. Most setters return early
 * when the value is the same, so no change is reported and no handler runs. The methods that stand
 * for a person's action (Click, Select, TypeText) also run the OnChange, OnSelect or OnClick
 * handlers. TComboBox keeps its item index and text in step with its items and calls the virtual
 * IndexChanged after each index update; TColorBox uses that hook to keep Selected in step with the
 * list it builds from the named-colour table.
 */
#include "ui/stdctrls.h"

#include <algorithm>

#include "runtime/textconv.h"
#include "ui/forms.h"
#include "ui/peer.h"

namespace ui {

// Each constructor gives its control a default size, here 65 by 17.
TLabel::TLabel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 65, 17); }

void TLabel::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Changed(chText);
}

void TLabel::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    Changed(chText);
}

// ---------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 75, 25); }

void TButton::SetDefault(bool v) {
    if (v == default_) return;
    default_ = v;
    // Default and Cancel share the chDefault change.
    Changed(chDefault);
}

void TButton::SetCancel(bool v) {
    if (v == cancel_) return;
    cancel_ = v;
    Changed(chDefault);
}

// A disabled button runs nothing, not even OnClick. The modal result reaches the parent form, if
// there is one, before the inherited Click runs OnClick, so the handler already sees the form's
// result.
void TButton::Click() {
    if (!Enabled()) return;
    if (modalResult_ != mrNone)
        if (TForm* f = ParentForm()) f->SetModalResult(modalResult_);
    TWinControl::Click();
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::SetGlyph(const TBitmap& g) {
    glyph_ = g;
    Changed(chPicture);
}

void TBitBtn::SetNumGlyphs(int n) {
    // Clamped to 1..4, so 0 becomes 1 and 6 becomes 4; there is no equality check, so the change
    // is always reported.
    numGlyphs_ = std::clamp(n, 1, 4);
    Changed(chPicture);
}

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetGlyph(const TBitmap& g) {
    glyph_ = g;
    Changed(chPicture);
}

void TSpeedButton::SetNumGlyphs(int n) {
    numGlyphs_ = std::clamp(n, 1, 4);
    Changed(chPicture);
}

void TSpeedButton::SetDown(bool v) {
    if (v == down_) return;
    down_ = v;
    Changed(chChecked);
}

// Unlike a check box, a click does not toggle Down.
void TSpeedButton::Click() {
    if (!Enabled()) return;
    TControl::Click();
}

// ---------------------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 80, 23); }

// OnChange runs only on a real change, after the base class has stored the text.
void TEdit::SetText(const std::string& s) {
    if (s == text_) return;
    TWinControl::SetText(s);
    if (OnChange) OnChange(this);
}

void TEdit::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    Changed(chReadOnly);
}

// ---------------------------------------------------------------------------

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 50, 23); }

// Limits apply only while max >= min: with min 10 and max 5, partway through setting new limits, a
// value of 3 stays 3.
int32_t TSpinEdit::Limited(int32_t v) const {
    if (max_ < min_) return v;
    return std::clamp(v, min_, max_);
}

// Both the change report and OnChange happen only when the stored value really changes.
void TSpinEdit::Store(int32_t v) {
    if (v == value_) return;
    value_ = v;
    Changed(chText);
    if (OnChange) OnChange(this);
}

void TSpinEdit::SetValue(int32_t v) { Store(Limited(v)); }

// The new limit is reported first, and then the value is clamped again: with value 5,
// SetMinValue(10) stores 10 and runs OnChange.
void TSpinEdit::SetMinValue(int32_t v) {
    min_ = v;
    Changed(chLimits);
    Store(Limited(value_));
}

void TSpinEdit::SetMaxValue(int32_t v) {
    max_ = v;
    Changed(chLimits);
    Store(Limited(value_));
}

std::string TSpinEdit::Text() const { return rt::IntToStr(value_); }

// rt::StrToInt throws rt::EConvertError for text that is not a whole number, and the value stays
// as it was.
void TSpinEdit::SetText(const std::string& s) { SetValue(rt::StrToInt(s)); }

void TSpinEdit::TypeText(const std::string& s) {
    int32_t v;
    if (rt::TryStrToInt(s, v)) SetValue(v);
    else Changed(chText);  // the screen shows the value again
}

// ---------------------------------------------------------------------------

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 100, 23);
    // Every change to the items, from code or otherwise, goes through ItemsChanged.
    items_.OnChange = [this] { ItemsChanged(); };
}

void TComboBox::ItemsChanged() {
    Changed(chItems);
    // A new choice is made when the index now points past the end, or to an item that no longer
    // matches the text. With items A, B, C and "C" chosen at 2, deleting A makes IndexOf("C") give
    // 1. No handler runs here.
    if (itemIndex_ >= items_.Count() || (itemIndex_ >= 0 && items_[itemIndex_] != text_)) {
        // The chosen item went away or changed: choose by the text again.
        itemIndex_ = items_.IndexOf(text_);
        if (itemIndex_ < 0 && style_ == csDropDownList) text_.clear();
        Changed(chItemIndex);
        IndexChanged();
    }
}

void TComboBox::SetItemIndex(int index) {
    // Checked before anything changes, so a bad index leaves the combo box as it was.
    if (index < -1 || index >= items_.Count())
        throw EListError("Item index (" + std::to_string(index) + ") out of bounds");
    itemIndex_ = index;
    text_ = index >= 0 ? items_[index] : std::string();
    Changed(chItemIndex);
    Changed(chText);
    IndexChanged();
}

void TComboBox::SetText(const std::string& s) {
    // IndexOf picks the first item with that text. Outside drop-down-list style, unknown text is
    // kept with index -1. Changes are reported even when nothing differs.
    int idx = items_.IndexOf(s);
    if (idx < 0 && style_ == csDropDownList) {
        itemIndex_ = -1;
        text_.clear();
    } else {
        itemIndex_ = idx;
        text_ = s;
    }
    Changed(chText);
    Changed(chItemIndex);
    IndexChanged();
}

void TComboBox::SetStyle(TComboBoxStyle s) {
    if (s == style_) return;
    style_ = s;
    // A drop-down list with no chosen item cannot keep free text.
    if (style_ == csDropDownList && itemIndex_ < 0) text_.clear();
    Changed(chItems);
}

void TComboBox::Select(int index) {
    // A bad index throws before either handler runs.
    SetItemIndex(index);
    if (OnSelect) OnSelect(this);
    if (OnChange) OnChange(this);
}

void TComboBox::TypeText(const std::string& s) {
    std::string before = text_;
    int beforeIndex = itemIndex_;
    SetText(s);
    // SetText reports changes even when nothing differs, so the before and after values decide
    // OnChange. Typing unknown text into an empty drop-down list runs nothing.
    if ((text_ != before || itemIndex_ != beforeIndex) && OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------

TColorBox::TColorBox(TComponent* owner) : TComboBox(owner) {
    // The style is set before filling, so a colour that is not listed clears the text rather than
    // keeping it.
    SetStyle(csDropDownList);
    Fill();
    SetSelected(clBlack);
}

// Removes a leading "cl" and puts a space before each capital that follows a lowercase letter:
// "clMoneyGreen" becomes "Money Green".
static std::string PrettyName(const std::string& ident) {
    std::string s = ident.rfind("cl", 0) == 0 ? ident.substr(2) : ident;
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(s[i])) &&
            std::islower(static_cast<unsigned char>(s[i - 1])))
            r += ' ';
        r += s[i];
    }
    return r;
}

void TColorBox::Fill() {
    colors_.clear();
    TStrings names;
    for (int i = 0; i < ColorIdentCount(); ++i) {
        const TColorIdent& id = ColorIdentAt(i);
        bool take;
        if (id.Value == clNone) take = colorStyle_.Contains(cbIncludeNone);
        else if (id.Value == clDefault) take = colorStyle_.Contains(cbIncludeDefault);
        else if (IsSystemColor(id.Value)) take = colorStyle_.Contains(cbSystemColors);
        else if (i < 16) take = colorStyle_.Contains(cbStandardColors);
        else take = colorStyle_.Contains(cbExtendedColors);
        if (!take) continue;
        // Colours and names are added together, so item i always names colours_[i].
        colors_.push_back(id.Value);
        names.Add(colorStyle_.Contains(cbPrettyNames) ? PrettyName(id.Name) : std::string(id.Name));
    }
    // Assigning the items triggers ItemsChanged, which can choose again and, through IndexChanged,
    // overwrite selected_; the saved colour is put back afterwards.
    TColor keep = selected_;
    Items().Assign(names);
    SetSelected(keep);
}

void TColorBox::SetColorStyle(TColorBoxStyle s) {
    colorStyle_ = s;
    Fill();
}

TColor TColorBox::Colors(int index) const {
    if (index < 0 || index >= ColorCount())
        throw EListError("Colour index (" + std::to_string(index) + ") out of bounds");
    return colors_[size_t(index)];
}

// An unlisted colour gives index -1, and IndexChanged ignores that, so Selected keeps c with no
// item chosen.
void TColorBox::SetSelected(TColor c) {
    auto it = std::find(colors_.begin(), colors_.end(), c);
    int idx = it == colors_.end() ? -1 : int(it - colors_.begin());
    selected_ = c;
    SetItemIndex(idx);
    selected_ = c;
}

void TColorBox::IndexChanged() {
    // Only a valid index updates the colour; -1 keeps the last one.
    if (ItemIndex() >= 0 && ItemIndex() < ColorCount()) selected_ = colors_[size_t(ItemIndex())];
}

// ---------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 90, 19); }

void TCheckBox::SetChecked(bool v) {
    // Only a real change reports and runs the handlers, OnChange first and then OnClick.
    if (v == checked_) return;
    checked_ = v;
    Changed(chChecked);
    if (OnChange) OnChange(this);
    if (OnClick) OnClick(this);
}

void TCheckBox::Click() {
    if (Enabled()) SetChecked(!checked_);
}

// ---------------------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 150, 90);
    // Each change to the lines, whether from SetText, TypeText or direct edits to Lines, runs
    // OnChange.
    lines_.OnChange = [this] {
        Changed(chLines);
        if (OnChange) OnChange(this);
    };
}

void TMemo::SetScrollBars(TScrollStyle s) {
    if (s == scrollBars_) return;
    scrollBars_ = s;
    Changed(chLines);
}

void TMemo::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    Changed(chReadOnly);
}

void TMemo::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    Changed(chLines);
}

// ---------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

// The frame takes kGroupInset from each side and kGroupCaption plus kGroupInset from the height:
// 185 by 105 leaves 181 by 86. A box that is too small gives 0, never a negative size.
int32_t TGroupBox::ClientWidth() const { return std::max(Width() - 2 * kGroupInset, 0); }
int32_t TGroupBox::ClientHeight() const { return std::max(Height() - kGroupCaption - kGroupInset, 0); }
TRect TGroupBox::ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }

TBevel::TBevel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 50, 50); }

// Shape and style both change only the drawing, so both are reported as chPicture.
void TBevel::SetShape(TBevelShape s) {
    if (s == shape_) return;
    shape_ = s;
    Changed(chPicture);
}

void TBevel::SetStyle(TBevelStyle s) {
    if (s == style_) return;
    style_ = s;
    Changed(chPicture);
}

}  // namespace ui
