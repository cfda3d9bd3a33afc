#pragma once
// Main menus, pop-up menus and their items, and image lists for glyphs.

#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/classes.h"

namespace ui {

class TMenu;
class TForm;

// Pictures of equal size shown on tool buttons and menu items by index.
// The colour of a glyph's bottom-left pixel counts as transparent, as the
// class library's glyphs have it.
class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetWidth(int32_t w) { width_ = w; }
    void SetHeight(int32_t h) { height_ = h; }

    int Count() const { return int(images_.size()); }
    // Adds a copy; returns its index.
    int Add(const TBitmap& picture);
    // Adds a picture given in XPM form (the C array of strings); returns its
    // index. Throws std::invalid_argument for malformed data.
    int AddXpm(const char* const* xpm, size_t count);
    template <size_t N>
    int AddXpm(const char* const (&xpm)[N]) { return AddXpm(xpm, N); }
    // Throws EListError for an index outside 0..Count-1.
    const TBitmap& Bitmap(int index) const;
    void Clear() { images_.clear(); }

private:
    int32_t width_ = 16, height_ = 16;
    std::vector<TBitmap> images_;
};

// Reads an XPM picture (the C array of `count` strings: header, colours,
// rows; nothing beyond `count` is read).
// Colours may be "#RRGGBB", "#RGB" or a few names (black, white, red,
// green, blue, yellow, gray/grey); "None" becomes clFuchsia, which the
// glyph rule then treats as transparent when it reaches the bottom-left
// corner. Throws std::invalid_argument for malformed data.
TBitmap ReadXpm(const char* const* xpm, size_t count);
template <size_t N>
TBitmap ReadXpm(const char* const (&xpm)[N]) { return ReadXpm(xpm, N); }
// The same from the text of an XPM file.
TBitmap ReadXpmText(const std::string& text);

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    // Frees its sub-items too.
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c);
    // A caption of "-" makes the item a separator line.
    bool IsLine() const { return caption_ == "-"; }

    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Glyph of the menu's image list; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i);

    TNotifyEvent OnClick;
    // Runs OnClick when the item is enabled.
    virtual void Click();

    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    // The menu whose tree holds this item, or nullptr.
    TMenu* Menu() const;

private:
    friend class TMenu;
    void StructureChanged();

    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    int imageIndex_ = -1;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on the root item only
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    // The invisible root whose sub-items are the menu's items.
    TMenuItem& Items() { return *items_; }
    const TMenuItem& Items() const { return *items_; }
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* list);

    // Library side: called when items are added, removed or moved.
    virtual void StructureChanged() {}

private:
    TMenuItem* items_;
    TImageList* images_ = nullptr;
    int imagesNote_ = 0;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner);
    // The form that shows this menu (set by TForm::SetMenu).
    TForm* Form() const { return form_; }
    void StructureChanged() override;

private:
    friend class TForm;
    TForm* form_ = nullptr;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner);

    // Runs OnPopup and, with a display, shows the menu at the screen point.
    // PopupComponent tells the handlers which control it was opened on.
    void Popup(int32_t x, int32_t y);
    TComponent* PopupComponent = nullptr;
    TNotifyEvent OnPopup;
    // Where the last Popup showed the menu.
    TPoint PopupPoint;
};

}  // namespace ui
