#pragma once
// Tool bars with tool buttons, and page controls with tab sheets.

#include <vector>

#include "ui/controls.h"

namespace ui {

class TImageList;

enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// A tool bar lays its controls left to right in the order they were put on
// it, each as wide as it is: buttons ButtonWidth, separators their own
// Width (8 pixels by default), other controls (an edit) their own Width;
// each is centred in the bar's height.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* list);
    int32_t ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int32_t w);
    int32_t ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int32_t h);

    // Places the controls again.
    void Relayout();

protected:
    void InsertControl(TControl* c) override;
    void RemoveControl(TControl* c) override;
    void BoundsChanged() override { Relayout(); }

private:
    friend class TToolButton;
    TImageList* images_ = nullptr;
    int imagesNote_ = 0;
    int32_t buttonWidth_ = 23;
    int32_t buttonHeight_ = 22;
    bool laying_ = false;
};

// A button of a tool bar showing a glyph of the bar's image list. Besides
// OnClick it reports the press and release of a mouse button
// (OnMouseDown, OnMouseUp), which the auto-repeating buttons use.
class TToolButton : public TControl {
public:
    explicit TToolButton(TComponent* owner);

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle s);
    bool IsSeparator() const { return style_ == tbsSeparator || style_ == tbsDivider; }
    // Index into the tool bar's image list; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i);
    // The pressed look; a tbsCheck button toggles it when clicked.
    bool Down() const { return down_; }
    void SetDown(bool v);
    // The tool bar this button stands on, or nullptr.
    TToolBar* ToolBar() const;

    // Does nothing while disabled or for a separator.
    void Click() override;
    void SetVisible(bool v) override;

protected:
    void BoundsChanged() override;

private:
    TToolButtonStyle style_ = tbsButton;
    int imageIndex_ = -1;
    bool down_ = false;
};

class TTabSheet;

// Tabs across the top, one page (a tab sheet) shown below them. The pages
// fill the area under the tabs: kTabHeight pixels down from the top and
// kPageInset in from the other sides.
constexpr int32_t kTabHeight = 24;
constexpr int32_t kPageInset = 2;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);

    int PageCount() const { return int(pages_.size()); }
    TTabSheet* Pages(int index) const;
    // The page shown; -1 while there is none.
    int ActivePageIndex() const { return active_; }
    void SetActivePageIndex(int index);
    TTabSheet* ActivePage() const { return active_ >= 0 ? pages_[size_t(active_)] : nullptr; }
    void SetActivePage(TTabSheet* page);
    // As the person does it: shows the page and runs OnChange.
    void SelectPage(int index);

    int32_t ClientWidth() const override;
    int32_t ClientHeight() const override;

    TNotifyEvent OnChange;

protected:
    void BoundsChanged() override;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* p);
    void RemovePage(TTabSheet* p);
    void PlacePages();

    std::vector<TTabSheet*> pages_;
    int active_ = -1;
};

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    // Puts the sheet on the page control as its last page (and makes it
    // its parent); nullptr takes it off.
    void SetPageControl(TPageControl* pc);
    int PageIndex() const;

private:
    TPageControl* pageControl_ = nullptr;
};

}  // namespace ui
