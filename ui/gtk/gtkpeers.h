#pragma once
// The GTK peers of the controls (internal to this folder).

#include <memory>
#include <string>
#include <vector>

#include "ui/gtk/gtkinc.h"
#include "ui/peer.h"
#include "ui/ui.h"

namespace ui::gtk {

// GTK's mnemonic form of a caption: "&ОК" -> "_ОК", "&&" -> "&", "_" -> "__".
std::string Mnemonic(const std::string& caption);
// A glyph as GTK shows it: the colour of the bottom-left pixel is
// transparent; with several glyphs side by side, the first (enabled) one.
GdkPixbuf* GlyphPixbuf(const TBitmap& bmp, int numGlyphs = 1);
// A plain copy of the picture.
GdkPixbuf* PicturePixbuf(const TBitmap& bmp);
// The Pango description of a font; nullptr for the theme's default font.
PangoFontDescription* FontDescription(const TFont& f);
GdkColor ToGdkColor(TColor c);
TShiftState ShiftFromState(guint state);

std::unique_ptr<TPeer> CreateGtkPeer(TComponent& c);

class ControlPeer : public TPeer {
public:
    explicit ControlPeer(TControl& c) : control_(c) {}
    ~ControlPeer() override;
    TControl& Control() { return control_; }
    GtkWidget* Widget() const { return widget_; }
    // Where the children's widgets go.
    virtual GtkWidget* Container() { return nullptr; }
    virtual void AddChild(ControlPeer& child);
    virtual void PlaceChild(ControlPeer& child);
    void Update(int what) override;
    bool Blocked() const { return blocking_ > 0; }

    struct Block {
        explicit Block(ControlPeer& p) : peer(p) { ++peer.blocking_; }
        ~Block() { --peer.blocking_; }
        ControlPeer& peer;
    };

protected:
    // Takes the widget (one reference is kept), puts it into the parent's
    // widget and applies the common state.
    void Attach(GtkWidget* w);
    virtual void ApplySize();
    virtual void ApplyFont();
    virtual GtkWidget* FontWidget() { return widget_; }
    ControlPeer* ParentPeer() const;

    TControl& control_;
    GtkWidget* widget_ = nullptr;
    int blocking_ = 0;
};

class MenuItemPeer : public TPeer {
public:
    MenuItemPeer(TMenuItem& item, GtkWidget* w);
    ~MenuItemPeer() override;
    void Update(int what) override;
    GtkWidget* Widget() const { return widget_; }
    int blocking = 0;

private:
    TMenuItem& item_;
    GtkWidget* widget_;
};

// Builds the GTK item of a menu item with its sub-menu, and gives every
// item on the way its peer.
GtkWidget* BuildMenuItem(TMenuItem& item, TImageList* images, bool topLevel);

class FormPeer : public ControlPeer {
public:
    explicit FormPeer(TForm& f);
    ~FormPeer() override;
    GtkWidget* Container() override { return fixed_; }
    void Update(int what) override;
    TForm& Form() { return static_cast<TForm&>(control_); }
    GtkWindow* Window() { return GTK_WINDOW(widget_); }
    // Position the window was last moved to by us, while the window
    // manager has not confirmed it.
    bool movePending = false;
    int pendingX = 0, pendingY = 0;
    void ApplyCursor();

protected:
    void ApplySize() override;
    void ApplyFont() override {}

private:
    void BuildMenu();
    void ApplyBorder();
    void ApplyModal();

    GtkWidget* vbox_ = nullptr;
    GtkWidget* menubar_ = nullptr;
    GtkWidget* fixed_ = nullptr;
};

class ImagePeer : public ControlPeer {
public:
    explicit ImagePeer(TImage& img);
    ~ImagePeer() override;
    void Update(int what) override;
    // Queues a repaint when the bitmap changed since it was last drawn.
    void Refresh(bool force);
    TImage& Image() { return static_cast<TImage&>(control_); }
    uint64_t shownCount = ~uint64_t(0);
    int32_t shownW = -1, shownH = -1;
};

}  // namespace ui::gtk
