#pragma once
// The GTK peers of the controls (internal to this folder).

#include <memory>
#include <string>
#include <vector>

#include "ui/gtk/gtkinc.h"
#include "ui/peer.h"
#include "ui/ui.h"

namespace ui::gtk {

class PictureLink;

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
// Gives `w` and every widget inside it the font (its face, size, style and,
// unless it is the window-text colour, its colour).
void ModifyFont(GtkWidget* w, const TFont& font);
TShiftState ShiftFromState(guint state);

// Asks the hint on the screen again, which takes it away when a modal window
// or a menu now stands over its control.
void HideHintsBehind();

// A glyph as an image widget; nullptr when there is none.
GtkWidget* GlyphImage(const TBitmap& glyph, int numGlyphs);

inline bool MouseButton(guint b, TMouseButton& out) {
    switch (b) {
    case 1: out = mbLeft; return true;
    case 2: out = mbMiddle; return true;
    case 3: out = mbRight; return true;
    default: return false;
    }
}

inline TShiftState WithButton(TShiftState s, TMouseButton b) {
    s.Include(b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle);
    return s;
}

// Runs a person's action on the control as an event handler.
template <class F>
inline void Deliver(F&& f) {
    Application.Guard(std::forward<F>(f));
}

// The peer of a component: one of the families below, or a plain container
// for any other windowed control.
std::unique_ptr<TPeer> CreateGtkPeer(TComponent& c);
// Each family's peers (nullptr for a component of another family).
std::unique_ptr<TPeer> CreateStdCtrlsPeer(TComponent& c);
std::unique_ptr<TPeer> CreateComCtrlsPeer(TComponent& c);
std::unique_ptr<TPeer> CreateGridsPeer(TComponent& c);
std::unique_ptr<TPeer> CreateMenusPeer(TComponent& c);
std::unique_ptr<TPeer> CreateFormsPeer(TComponent& c);
std::unique_ptr<TPeer> CreateExtCtrlsPeer(TComponent& c);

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

// Speed buttons (stdctrls) and tool buttons (comctrls): toggle buttons whose pressed look is the
// control's Down, never GTK's own toggling.
class FlatButtonPeer : public ControlPeer {
public:
    explicit FlatButtonPeer(TControl& c) : ControlPeer(c) {}

protected:
    void Make(bool flat) {
        GtkWidget* w = gtk_toggle_button_new();
        gtk_button_set_relief(GTK_BUTTON(w), flat ? GTK_RELIEF_NONE : GTK_RELIEF_NORMAL);
        gtk_button_set_focus_on_click(GTK_BUTTON(w), FALSE);
        gtk_widget_set_can_focus(w, FALSE);
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), this);
        g_signal_connect(w, "button-press-event", G_CALLBACK(OnPress), this);
        g_signal_connect(w, "button-release-event", G_CALLBACK(OnRelease), this);
        Attach(w);
        ApplyGlyph();
        ApplyDown();
    }
    virtual bool IsDown() const = 0;
    virtual void ApplyGlyph() = 0;
    void SetImage(GtkWidget* img) {
        GtkWidget* old = gtk_bin_get_child(GTK_BIN(widget_));
        if (old) gtk_container_remove(GTK_CONTAINER(widget_), old);
        if (img) {
            gtk_container_add(GTK_CONTAINER(widget_), img);
            gtk_widget_show(img);
        }
        ApplyFont();  // a caption shown instead of a glyph is a new label
    }
    void ApplyDown() {
        Block b(*this);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget_), IsDown());
    }
    void Update(int what) override {
        switch (what) {
        case chPicture: ApplyGlyph(); break;
        case chChecked: ApplyDown(); break;
        default: ControlPeer::Update(what); break;
        }
    }

private:
    static void OnClicked(GtkButton*, gpointer data) {
        auto* p = static_cast<FlatButtonPeer*>(data);
        if (p->Blocked()) return;
        p->ApplyDown();  // GTK toggled it; the control decides
        TControl* c = &p->control_;
        Deliver([c] { c->Click(); });
    }
    static gboolean OnPress(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto* p = static_cast<FlatButtonPeer*>(data);
        TMouseButton b;
        if (e->type != GDK_BUTTON_PRESS || !MouseButton(e->button, b) || !p->control_.Enabled()) return FALSE;
        TControl* c = &p->control_;
        TShiftState s = WithButton(ShiftFromState(e->state), b);
        int x = int(e->x), y = int(e->y);
        Deliver([=] { c->MouseDown(b, s, x, y); });
        return FALSE;
    }
    static gboolean OnRelease(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto* p = static_cast<FlatButtonPeer*>(data);
        TMouseButton b;
        if (!MouseButton(e->button, b)) return FALSE;
        TControl* c = &p->control_;
        TShiftState s = ShiftFromState(e->state);
        int x = int(e->x), y = int(e->y);
        Deliver([=] { c->MouseUp(b, s, x, y); });
        return FALSE;
    }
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
// Builds the menu bar of a main menu in a window's font.
GtkWidget* BuildMenuBar(TMainMenu& menu, const TFont& font);
// Gives a menu bar or a menu, its items and their sub-menus the font.
void ModifyMenuFont(GtkWidget* shell, const TFont& font);

// Asks the window manager for the frame, title-bar buttons and functions
// of a border style with its icons. The window type is set only before the
// window is realized, the rest again once it is (GTK sets its own then).
void ApplyWindowHints(GtkWindow* w, TFormBorderStyle style, TBorderIcons icons);

// A window that waits for an answer while every other window of the program
// is blocked must stay in sight: when the window manager minimises it (some
// offer minimise on every window, whatever the hints ask; openbox takes its
// owner along), it is brought back at once, with the owner its window
// manager minimised with it. Connected to `w`'s window-state-event; `modal`
// tells whether `w` waits for an answer at that moment.
gulong BringBackWhenMinimised(GtkWindow* w, gboolean (*modal)(gpointer data), gpointer data);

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

    // The window manager's frame around the window (_NET_FRAME_EXTENTS),
    // once it has reported one.
    struct FrameExtents {
        int left = 0, right = 0, top = 0, bottom = 0;
        bool known = false;
        bool operator==(const FrameExtents&) const = default;
    };

protected:
    void ApplySize() override;
    // The window's font reaches its menu bar; its controls have their own.
    void ApplyFont() override;

private:
    void BuildMenu();
    void ApplyBorder();
    void ApplyModal();
    // Moves the window to (x, y), which stays pending until the window
    // manager confirms it.
    void MoveTo(int x, int y);
    // Moves the window so that it stands, with a frame of extents `e`, in
    // the middle of the screen.
    void Centre(const FrameExtents& e);
    void FrameReported();

    // Shown centred, with a frame guessed as centredWith_, and the window
    // manager has not yet reported the frame it gave.
    bool centring_ = false;
    FrameExtents ownFrame_, centredWith_;
    // Mapped by the window manager (GDK's map and unmap events).
    bool mapped_ = false;

    GtkWidget* vbox_ = nullptr;
    GtkWidget* menubar_ = nullptr;
    GtkWidget* fixed_ = nullptr;
};

class ImagePeer : public ControlPeer {
public:
    explicit ImagePeer(TImage& img);
    ~ImagePeer() override;
    void Update(int what) override;
    // Queues a repaint of what the screen shows out of date: the parts of
    // the bitmap changed since they were last painted, and the parts that
    // were not painted since they were uncovered (all of it when `force`).
    // Whether a repaint was queued: none while the picture is not on the
    // screen (a page control's hidden page), which paints it when it shows.
    bool Refresh(bool force);
    // Puts what the screen shows out of date on the window through the
    // pictures' connection (sent by its Send), where the picture is opaque
    // and covers it; true also when there is nothing to show now. False,
    // with nothing put, where only a repaint through the toolkit can show
    // it (or `link` is nullptr).
    bool PaintStale(PictureLink* link);
    // Whether the screen shows part of the picture out of date.
    bool Stale();
    // Whether the picture is on the screen: shown, its window not minimised.
    bool OnScreen();
    // Whether a repaint is due: on the screen and stale.
    bool Due();
    TImage& Image() { return static_cast<TImage&>(control_); }

private:
    static gboolean OnExpose(GtkWidget* w, GdkEventExpose* e, gpointer data);
    // Adds the bitmap's changes since the last look to the stale region.
    void CollectChanges();
    // What the pictures are put on the window with.
    GdkGC* Gc();
    // Delivers the release of a button this image saw going down.
    void Release(guint button, TShiftState s, int x, int y);

    // What the screen shows out of date, in the picture's coordinates.
    GdkRegion* stale_ = nullptr;
    uint64_t takenCount_ = ~uint64_t(0);  // the bitmap's change count at the last look
    int32_t takenW_ = -1, takenH_ = -1;
    GdkGC* gc_ = nullptr;
    guint pressed_ = 0;  // bit n: button n went down here and is not yet up
    int lastX_ = 0, lastY_ = 0;
};

}  // namespace ui::gtk
