#include "ui/gtk/gtkwidgetset.h"

#include <glib-unix.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "runtime/clock.h"

#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset_internal.h"

// After the class library's headers, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace ui::gtk {

namespace {
GtkWidgetSet* g_ws = nullptr;

// The GLib sources that turn SIGINT, SIGTERM and SIGHUP into a call from
// the message loop; GLib's own handler only notes the signal.
std::vector<guint> g_signalSources;

// Pictures repaint at most this often while they keep changing (a live
// trace changes with every sample).
constexpr int64_t kRefreshMs = 30;

// Keys that were down when a message box, dialog or modal window appeared:
// such a key (Return that answered the window before it, held on) would
// answer the new one with the server's repeats. Until it is released, its
// presses and its release reach no window; a new press then works as
// always. Modifiers held meanwhile are left alone, and so are keys pressed
// after the window appeared.
struct HeldKeys {
    std::bitset<256> held;
    std::bitset<256> released;  // let go since it was held back, at releasedAt
    std::array<guint32, 256> releasedAt{};
    guint snooper = 0;
};
HeldKeys g_held;

gint HoldBackKeys(GtkWidget*, GdkEventKey* e, gpointer) {
    const unsigned code = e->hardware_keycode;
    if (code >= g_held.held.size()) return FALSE;
    if (e->type == GDK_KEY_PRESS) {
        // Without the server's detectable autorepeat a repeat comes as a
        // release and a press of the same time, and GDK drops that release
        // only when the press has come in with it.
        if (g_held.released[code] && g_held.releasedAt[code] == e->time) g_held.held[code] = true;
        g_held.released[code] = false;
        return g_held.held[code] ? TRUE : FALSE;
    }
    if (e->type != GDK_KEY_RELEASE || !g_held.held[code]) return FALSE;
    g_held.held[code] = false;
    g_held.released[code] = true;
    g_held.releasedAt[code] = e->time;
    return TRUE;
}

bool IsModifier(guint keycode) {
    guint* keyvals = nullptr;
    gint n = 0;
    if (!gdk_keymap_get_entries_for_keycode(nullptr, keycode, nullptr, &keyvals, &n)) return false;
    bool modifier = false;
    for (gint i = 0; i < n; ++i) modifier = modifier || IsModifierKey(keyvals[i]);
    g_free(keyvals);
    return modifier;
}

bool Down(const char (&keys)[32], unsigned code) { return (keys[code / 8] & (1 << (code % 8))) != 0; }

// As a window that answers keys appears: the keys down now are held back.
void HoldBackKeysDown() {
    char keys[32] = {};
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), keys);
    for (unsigned code = 0; code < g_held.held.size(); ++code) {
        if (!Down(keys, code) || IsModifier(code)) continue;
        g_held.held[code] = true;
        g_held.released[code] = false;
    }
}

// A held key let go while another program had the focus was never seen
// released here, and its next press would be taken for a repeat: whenever a
// window of the program takes the focus, the keys now up are held back no
// longer.
GdkFilterReturn ForgetKeysLetGoElsewhere(GdkXEvent* xevent, GdkEvent*, gpointer) {
    if (static_cast<XEvent*>(xevent)->type != FocusIn || g_held.held.none()) return GDK_FILTER_CONTINUE;
    char keys[32] = {};
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), keys);
    for (unsigned code = 0; code < g_held.held.size(); ++code)
        if (!Down(keys, code)) g_held.held[code] = false;
    return GDK_FILTER_CONTINUE;
}
}  // namespace

void StartHoldingBackKeys() {
    g_held.snooper = gtk_key_snooper_install(HoldBackKeys, nullptr);
    gdk_window_add_filter(nullptr, ForgetKeysLetGoElsewhere, nullptr);
}

void StopHoldingBackKeys() {
    if (g_held.snooper) gtk_key_snooper_remove(g_held.snooper);
    gdk_window_remove_filter(nullptr, ForgetKeysLetGoElsewhere, nullptr);
    g_held = {};
}

namespace {

// Xlib calls this wherever it finds the display gone, and ends the process
// when it returns. The program closes without windows (the application cuts
// every control off from its peer first), and the process ends with its
// status, running nothing more: freeing the windows, the clipboard or GTK's
// own exit would talk to the dead connection.
int DisplayGone(Display* d) {
    static bool gone = false;
    // A call into Xlib made by the close below finds the connection gone
    // again; it returns (DisplayGoneExit lets it) and the close goes on.
    if (gone) return 0;
    gone = true;
    const char* name = DisplayString(d);
    const int status = Application.DisplayLost(name ? name : "");
    std::fflush(nullptr);
    ::_exit(status);
}

void DisplayGoneExit(Display*, void*) {}
}  // namespace

void CatchDisplayLoss() {
    // In place of GDK's, which prints and exits at once.
    XSetIOErrorHandler(DisplayGone);
    XSetIOErrorExitHandler(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), DisplayGoneExit, nullptr);
    // A write to a connection the server has dropped (the pictures' own, or
    // the toolkit's before it has read the loss) raises SIGPIPE, which would
    // end the process before Xlib reports the loss to DisplayGone. Caught,
    // the write fails instead. A handler, not SIG_IGN, which programs
    // started from here would inherit.
    struct sigaction action {};
    if (::sigaction(SIGPIPE, nullptr, &action) == 0 && action.sa_handler == SIG_DFL) {
        action.sa_handler = +[](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGPIPE, &action, nullptr);
    }
}

GtkWidgetSet& WS() { return *g_ws; }

// The main loop's own timeouts count whole milliseconds (a deadline is
// rounded up to the next one); a timerfd set to the absolute deadline on the
// monotonic clock wakes the loop's poll to the microsecond. A deadline that
// needs no such precision (the pictures' refresh) is the poll's own timeout,
// which costs no call to set and none to clear.
struct GtkWidgetSet::DeadlineSource {
    GSource base;
    int fd;
    gpointer tag;
    int64_t armedUs;   // the deadline the timer is set to; -1: none
    int64_t coarseUs;  // a deadline kept to the millisecond; -1: none
};

GtkWidgetSet::GtkWidgetSet() = default;

GtkWidgetSet::~GtkWidgetSet() {
    if (cursor_) gdk_cursor_unref(cursor_);
    FreeDeadlineSource();
}

std::unique_ptr<TPeer> GtkWidgetSet::CreatePeer(TComponent& component) { return CreateGtkPeer(component); }

void GtkWidgetSet::ProcessMessages() {
    // Bounded, so that a stream of events cannot hold the caller forever.
    for (int i = 0; i < 10000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

namespace {

gboolean DeadlinePrepare(GSource* source, gint* timeout) {
    auto* d = reinterpret_cast<GtkWidgetSet::DeadlineSource*>(source);
    *timeout = -1;
    if (d->coarseUs < 0) return FALSE;
    const int64_t left = d->coarseUs - rt::MonotonicUs();
    if (left <= 0) return TRUE;
    *timeout = gint(std::min<int64_t>((left + 999) / 1000, G_MAXINT));
    return FALSE;
}

gboolean DeadlineCheck(GSource* source) {
    auto* d = reinterpret_cast<GtkWidgetSet::DeadlineSource*>(source);
    if (d->coarseUs >= 0 && d->coarseUs <= rt::MonotonicUs()) return TRUE;
    return (g_source_query_unix_fd(source, d->tag) & G_IO_IN) != 0;
}

gboolean DeadlineDispatch(GSource* source, GSourceFunc, gpointer) {
    auto* d = reinterpret_cast<GtkWidgetSet::DeadlineSource*>(source);
    if (d->coarseUs >= 0 && d->coarseUs <= rt::MonotonicUs()) d->coarseUs = -1;
    if (g_source_query_unix_fd(source, d->tag) & G_IO_IN) {
        uint64_t expirations = 0;
        if (::read(d->fd, &expirations, sizeof expirations) < 0) {
            // Nothing to read: the timer was set anew after it expired.
        }
        d->armedUs = -1;
    }
    return G_SOURCE_CONTINUE;
}

GSourceFuncs kDeadlineFuncs = {DeadlinePrepare, DeadlineCheck, DeadlineDispatch, nullptr, nullptr, nullptr};

}  // namespace

void GtkWidgetSet::EnsureDeadlineSource() {
    if (!deadline_) {
        const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0) return;
        GSource* s = g_source_new(&kDeadlineFuncs, sizeof(DeadlineSource));
        deadline_ = reinterpret_cast<DeadlineSource*>(s);
        deadline_->fd = fd;
        deadline_->armedUs = -1;
        deadline_->coarseUs = -1;
        deadline_->tag = g_source_add_unix_fd(s, fd, G_IO_IN);
        // The main loop takes the descriptor of a source that cannot recurse
        // out of its poll set and puts it back around each dispatch, waking
        // itself twice every time; this dispatch runs nothing that could
        // recurse.
        g_source_set_can_recurse(s, TRUE);
        g_source_attach(s, nullptr);
    }
}

void GtkWidgetSet::FreeDeadlineSource() {
    if (!deadline_) return;
    const int fd = deadline_->fd;
    GSource* s = &deadline_->base;
    g_source_destroy(s);
    g_source_unref(s);
    ::close(fd);
    deadline_ = nullptr;
}

void GtkWidgetSet::ArmDeadline(int64_t deadlineUs) {
    // A timer left set from an earlier wait only wakes the loop once more,
    // which every caller tolerates; so it is set only when the deadline
    // changes, and never cleared.
    if (deadlineUs < 0 || deadlineUs == deadline_->armedUs) return;
    itimerspec t{};
    t.it_value.tv_sec = time_t(deadlineUs / 1000000);
    t.it_value.tv_nsec = long(deadlineUs % 1000000) * 1000;
    if (t.it_value.tv_sec == 0 && t.it_value.tv_nsec == 0) t.it_value.tv_nsec = 1;  // zero would disarm it
    if (::timerfd_settime(deadline_->fd, TFD_TIMER_ABSTIME, &t, nullptr) == 0) deadline_->armedUs = deadlineUs;
}

void GtkWidgetSet::WaitMessage(int64_t deadlineUs) {
    if (deadlineUs >= 0 && deadlineUs <= rt::MonotonicUs()) {
        // Due already: what is pending is handled, without waiting.
        gtk_main_iteration_do(FALSE);
        return;
    }
    // What the caller drew since the last refresh goes on the screen before
    // it waits, not after: the wait then ends at the next refresh, and the
    // caller's next round draws what came meanwhile for that one.
    RefreshPictures();
    // Pictures that change go on changing (a live trace, a replay): within
    // a beat of a refresh that painted, the wait ends at the next beat
    // whether or not something else wakes the loop, so whatever the caller
    // has drawn by then is painted then, and a picture due but held back
    // by the beat is painted then too. The beat lapses at the first refresh
    // that finds nothing to paint, after which only what the caller draws
    // or an event wakes the loop.
    const int64_t beatUs = lastRefreshUs_ + kRefreshMs * 1000;
    const int64_t now = rt::MonotonicUs();
    EnsureDeadlineSource();
    if (deadline_) {
        deadline_->coarseUs = -1;
        if (beatUs > now && (deadlineUs < 0 || beatUs < deadlineUs)) {
            // The beat comes first, and a millisecond either way does not
            // matter to it.
            deadline_->coarseUs = beatUs;
        } else {
            ArmDeadline(deadlineUs);
        }
    }
    gtk_main_iteration_do(TRUE);
}

void GtkWidgetSet::Wake() { g_main_context_wakeup(nullptr); }

PictureLink* GtkWidgetSet::Pictures() {
    if (!picturesTried_) {
        picturesTried_ = true;
        pictures_ = PictureLink::Open();
    }
    return pictures_.get();
}

void GtkWidgetSet::RefreshPictures() {
    const int64_t now = rt::MonotonicUs();
    if (now - lastRefreshUs_ < kRefreshMs * 1000 && now >= lastRefreshUs_) return;
    std::vector<ImagePeer*> due;
    for (ImagePeer* p : images)
        if (p->Due()) due.push_back(p);
    // Only a refresh that paints holds the next one back: a picture changed
    // after a quiet while (a page moved) is painted at once, not at the
    // next step of a 30 ms beat.
    if (due.empty()) return;
    lastRefreshUs_ = now;
    // The server may carry out what comes on the pictures' own connection
    // before what the toolkit's sent earlier (a dialog closed over a chart,
    // say). So a refresh takes it only when the toolkit's has sent nothing
    // since the last refresh, which went behind that.
    Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    PictureLink* link = XNextRequest(d) == settledRequest_ ? Pictures() : nullptr;
    bool queued = false;
    for (ImagePeer* p : due) {
        if (p->PaintStale(link)) continue;
        queued |= p->Refresh(false);
    }
    if (link) link->Send();
    // What only the toolkit can paint is painted now rather than from the
    // main loop's next round, which would cost a round of its own.
    if (queued) gdk_window_process_all_updates();
    settledRequest_ = XNextRequest(d);
}

void GtkWidgetSet::ScreenSize(int32_t& width, int32_t& height) {
    GdkScreen* s = gdk_screen_get_default();
    width = gdk_screen_get_width(s);
    height = gdk_screen_get_height(s);
}

void GtkWidgetSet::SetCursor(TCursor cursor) {
    if (cursor_) gdk_cursor_unref(cursor_);
    cursor_ = nullptr;
    switch (cursor) {
    case crHourGlass: cursor_ = gdk_cursor_new(GDK_WATCH); break;
    case crCross: cursor_ = gdk_cursor_new(GDK_CROSSHAIR); break;
    case crIBeam: cursor_ = gdk_cursor_new(GDK_XTERM); break;
    case crHandPoint: cursor_ = gdk_cursor_new(GDK_HAND2); break;
    case crArrow: cursor_ = gdk_cursor_new(GDK_LEFT_PTR); break;
    default: break;
    }
    for (FormPeer* f : forms) f->ApplyCursor();
    gdk_flush();
}

void GtkWidgetSet::ClipboardSetPicture(const TBitmap& picture) {
    GdkPixbuf* pb = PicturePixbuf(picture);
    if (!pb) return;
    gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pb);
    g_object_unref(pb);
}

GtkWindow* GtkWidgetSet::TransientParent(FormPeer* except) {
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (*it != except && (*it)->Form().Modal() && (*it)->Form().Visible()) return (*it)->Window();
    if (TForm* main = Application.MainForm())
        if (auto* p = dynamic_cast<FormPeer*>(main->Peer()))
            if (p != except) return p->Window();
    return nullptr;
}

void GtkWidgetSet::RunModal(TForm& form) {
    HoldBackKeysDown();
    while (form.ModalResult() == mrNone) {
        if (Application.Terminated() || !form.Visible()) {
            form.SetModalResult(mrCancel);
            break;
        }
        Application.HandleMessage();
    }
}

int GtkWidgetSet::RunDialog(GtkWidget* dialog) {
    struct State {
        int response = GTK_RESPONSE_NONE;
        bool done = false;
    } st;
    // The dialog stays ours until the caller destroys it: GTK's own answer
    // to the close box and to Escape is to destroy a dialog, after which the
    // caller would read and free a widget that is gone.
    g_object_ref(dialog);
    gulong h = g_signal_connect(dialog, "response", CB(+[](GtkDialog*, gint r, gpointer d) {
                                    auto* s = static_cast<State*>(d);
                                    s->response = r;
                                    s->done = true;
                                }),
                                &st);
    gulong del = g_signal_connect(dialog, "delete-event", CB(+[](GtkWidget*, GdkEvent*, gpointer d) -> gboolean {
                                      auto* s = static_cast<State*>(d);
                                      s->response = GTK_RESPONSE_DELETE_EVENT;
                                      s->done = true;
                                      return TRUE;
                                  }),
                                  &st);
    gulong back = BringBackWhenMinimised(GTK_WINDOW(dialog), +[](gpointer) -> gboolean { return TRUE; }, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    if (GtkWindow* parent = TransientParent()) gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    gtk_widget_show(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    HideHintsBehind();
    HoldBackKeysDown();
    while (!st.done && !Application.Terminated()) Application.HandleMessage();
    g_signal_handler_disconnect(dialog, h);
    g_signal_handler_disconnect(dialog, del);
    g_signal_handler_disconnect(dialog, back);
    gtk_widget_hide(dialog);
    g_object_unref(dialog);
    return st.response;
}

TModalResult GtkWidgetSet::Message(const TMessageRequest& request) {
    GtkMessageType type = GTK_MESSAGE_OTHER;
    switch (request.Type) {
    case mtWarning: type = GTK_MESSAGE_WARNING; break;
    case mtError: type = GTK_MESSAGE_ERROR; break;
    case mtInformation: type = GTK_MESSAGE_INFO; break;
    case mtConfirmation: type = GTK_MESSAGE_QUESTION; break;
    case mtCustom: type = GTK_MESSAGE_OTHER; break;
    }
    GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", request.Text.c_str());
    gtk_window_set_title(GTK_WINDOW(d), request.Caption.c_str());
    // A message box is a dialog with its close box only.
    gtk_widget_realize(d);
    ApplyWindowHints(GTK_WINDOW(d), bsDialog, TBorderIcons{biSystemMenu});
    static const struct {
        TMsgDlgBtn btn;
        const char* label;
    } labels[] = {
        {mbYes, GTK_STOCK_YES},        {mbNo, GTK_STOCK_NO},          {mbOK, GTK_STOCK_OK},
        {mbCancel, GTK_STOCK_CANCEL},  {mbAbort, "_Abort"},           {mbRetry, "_Retry"},
        {mbIgnore, "_Ignore"},         {mbAll, "_All"},               {mbNoToAll, "N_o to All"},
        {mbYesToAll, "Yes to A_ll"},   {mbClose, GTK_STOCK_CLOSE},
    };
    int buttons = 0;
    TModalResult only = mrOk, first = mrNone;
    for (const auto& l : labels) {
        if (!request.Buttons.Contains(l.btn)) continue;
        TModalResult r = ButtonResult(l.btn);
        gtk_dialog_add_button(GTK_DIALOG(d), l.label, r);
        // Enter answers OK, else Yes, else the first button.
        if (first == mrNone || ((r == mrOk || r == mrYes) && first != mrOk)) first = r;
        only = r;
        ++buttons;
    }
    if (buttons == 0) {
        gtk_dialog_add_button(GTK_DIALOG(d), GTK_STOCK_OK, mrOk);
        buttons = 1;
        first = only = mrOk;
    }
    gtk_dialog_set_default_response(GTK_DIALOG(d), first);
    // A window manager cuts a title its title bar cannot hold ("Var...anti"
    // over a short text), so the box is at least as wide as its caption
    // needs. The title font is the window manager's, unknown here: the
    // caption is measured in the default font, bold and a fifth larger,
    // which holds for the common title fonts, with room beside it for the
    // frame's icon and buttons.
    if (!request.Caption.empty()) {
        constexpr int kFrameButtonsRoom = 128;
        PangoLayout* title = gtk_widget_create_pango_layout(d, request.Caption.c_str());
        PangoFontDescription* font = pango_font_description_copy(d->style->font_desc);
        pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
        pango_font_description_set_size(font, pango_font_description_get_size(font) * 6 / 5);
        pango_layout_set_font_description(title, font);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(title, &width, &height);
        pango_font_description_free(font);
        g_object_unref(title);
        // A size request replaces the box's own width, which its text needs.
        GtkRequisition own{};
        gtk_widget_size_request(d, &own);
        gtk_widget_set_size_request(d, std::max(own.width, width + kFrameButtonsRoom), -1);
    }
    int r = RunDialog(d);
    gtk_widget_destroy(d);
    if (r > 0) return r;
    // The close box: cancel when there is a cancel button, else the only
    // button's answer, else cancel.
    if (request.Buttons.Contains(mbCancel)) return mrCancel;
    return buttons == 1 ? only : mrCancel;
}

namespace {

// The widgets under `w` (internal ones included) for which `match` holds.
void Collect(GtkWidget* w, bool (*match)(GtkWidget*), std::vector<GtkWidget*>& found) {
    if (match(w)) found.push_back(w);
    if (!GTK_IS_CONTAINER(w)) return;
    struct Search {
        bool (*match)(GtkWidget*);
        std::vector<GtkWidget*>* found;
    } search{match, &found};
    gtk_container_forall(GTK_CONTAINER(w), +[](GtkWidget* child, gpointer data) {
        auto* s = static_cast<Search*>(data);
        Collect(child, s->match, *s->found);
    }, &search);
}

// The file dialog's name entry: the one where a name is typed (in a save
// dialog always shown, in an open dialog shown as "Location").
bool IsNameEntry(GtkWidget* w) { return std::strcmp(G_OBJECT_TYPE_NAME(w), "GtkFileChooserEntry") == 0; }

void SelectWhole(GtkWidget* entry) { gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1); }

// Selects the name in each of the dialog's name entries whole, now and
// whenever the entry takes the focus. GTK makes the entry anew when it shows
// it (its "Location" in an open dialog), so this runs whenever a name may
// have come.
void SelectNamesWhole(GtkWidget* dialog) {
    std::vector<GtkWidget*> entries;
    Collect(dialog, IsNameEntry, entries);
    for (GtkWidget* e : entries) {
        SelectWhole(e);
        if (g_object_get_data(G_OBJECT(e), "vardelo-select-whole")) continue;
        g_object_set_data(G_OBJECT(e), "vardelo-select-whole", e);
        g_signal_connect_after(e, "grab-focus", CB(+[](GtkWidget* w, gpointer) { SelectWhole(w); }), nullptr);
    }
}

// A button activated without a click (Return, a double-click in the file
// list, the file dialog's own answer once it has looked at a typed name)
// shows itself pressed until the key is let go, or for 250 ms when no key is
// down, and only then answers: the dialog's answer waited that long. A key
// release handed to it at once ends the press and answers now.
void AnswerAtOnceWhenActivated(GtkWidget* button) {
    g_signal_connect_after(button, "activate", CB(+[](GtkWidget* w, gpointer) {
                               GtkButton* b = GTK_BUTTON(w);
                               if (!b->activate_timeout || !b->event_window) return;
                               GdkEvent* release = gdk_event_new(GDK_KEY_RELEASE);
                               release->key.window = GDK_WINDOW(g_object_ref(b->event_window));
                               release->key.send_event = TRUE;
                               release->key.time = GDK_CURRENT_TIME;
                               release->key.keyval = GDK_Return;
                               gtk_widget_event(w, release);
                               gdk_event_free(release);
                           }),
                           nullptr);
}

}  // namespace

bool GtkWidgetSet::ChooseFile(TOpenDialog& dialog, bool save) {
    std::string title = !dialog.Title.empty() ? dialog.Title : save ? "Save" : "Open";
    GtkWidget* d = gtk_file_chooser_dialog_new(title.c_str(), nullptr,
                                               save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
                                               GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL,
                                               save ? GTK_STOCK_SAVE : GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(d);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    if (GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT))
        AnswerAtOnceWhenActivated(accept);
    std::vector<GtkFileFilter*> filters;
    auto entries = ParseFilter(dialog.Filter);
    for (size_t i = 0; i < entries.size(); ++i) {
        GtkFileFilter* f = gtk_file_filter_new();
        gtk_file_filter_set_name(f, entries[i].Name.c_str());
        for (const std::string& p : entries[i].Patterns) gtk_file_filter_add_pattern(f, p == "*.*" ? "*" : p.c_str());
        gtk_file_chooser_add_filter(fc, f);
        filters.push_back(f);
        if (int(i) == dialog.FilterIndex - 1) gtk_file_chooser_set_filter(fc, f);
    }
    // The dialog starts where the class library says (the folder the last
    // dialog left off in, by default), or where that folder no longer
    // exists, in the process's current folder (GTK's own choice, "Recently
    // Used", has no folder to save a proposed name into).
    namespace fs = std::filesystem;
    std::error_code ec;
    auto folder = [&ec](const fs::path& p) {
        fs::path dir = fs::absolute(p.empty() ? fs::path(".") : p, ec).lexically_normal();
        return !ec && fs::is_directory(dir, ec) ? dir : fs::path();
    };
    fs::path start = folder(dialog.StartFolder());
    if (start.empty() && !DialogFolder().empty()) start = folder(DialogFolder());
    if (start.empty()) start = folder(fs::current_path(ec));
    if (!start.empty()) gtk_file_chooser_set_current_folder(fc, start.c_str());
    // A name the dialog puts into its name entry (the proposal, the name of
    // a file chosen in the list) is selected whole, extension and all (GTK
    // selects a proposal up to its last dot, and leaves a chosen file's
    // name unselected with the caret before it): a typed name replaces it,
    // and gets the default extension only when it has none of its own.
    g_signal_connect_after(d, "map", CB(SelectNamesWhole), nullptr);
    // The list of files, with its name, size and date columns (the places
    // beside it have one column).
    std::vector<GtkWidget*> lists;
    Collect(d, +[](GtkWidget* w) -> bool {
        return GTK_IS_TREE_VIEW(w) && gtk_tree_view_get_column(GTK_TREE_VIEW(w), 1);
    }, lists);
    for (GtkWidget* list : lists)
        g_signal_connect_after(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), "changed",
                               CB(+[](GtkTreeSelection*, gpointer dialog) { SelectNamesWhole(GTK_WIDGET(dialog)); }),
                               d);
    const fs::path name(dialog.FileName);
    if (save && !name.empty()) {
        gtk_file_chooser_set_current_name(fc, name.filename().c_str());
    } else if (!save && name.has_parent_path() && fs::is_regular_file(name, ec) &&
               folder(name.parent_path()) == start) {
        // The file chosen last is offered again where the dialog opens.
        gtk_file_chooser_set_filename(fc, fs::absolute(name, ec).c_str());
    }
    gtk_file_chooser_set_do_overwrite_confirmation(fc, save && dialog.Options.Contains(ofOverwritePrompt));
    int r = RunDialog(d);
    bool ok = false;
    if (r == GTK_RESPONSE_ACCEPT) {
        if (gchar* fn = gtk_file_chooser_get_filename(fc)) {
            dialog.FileName = fn;
            g_free(fn);
            ok = true;
            GtkFileFilter* chosen = gtk_file_chooser_get_filter(fc);
            auto it = std::find(filters.begin(), filters.end(), chosen);
            if (it != filters.end()) dialog.FilterIndex = int(it - filters.begin()) + 1;
        }
    }
    gtk_widget_destroy(d);
    return ok;
}

bool GtkWidgetSet::ChooseColor(TColorDialog& dialog) {
    GtkWidget* d = gtk_color_selection_dialog_new(dialog.Title.empty() ? "Color" : dialog.Title.c_str());
    GtkColorSelection* sel =
        GTK_COLOR_SELECTION(gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(d)));
    GdkColor c = ToGdkColor(dialog.Color);
    gtk_color_selection_set_current_color(sel, &c);
    int r = RunDialog(d);
    bool ok = r == GTK_RESPONSE_OK;
    if (ok) {
        gtk_color_selection_get_current_color(sel, &c);
        dialog.Color = RGBToColor(uint8_t(c.red >> 8), uint8_t(c.green >> 8), uint8_t(c.blue >> 8));
    }
    gtk_widget_destroy(d);
    return ok;
}

std::string DisplayName() {
    if (const gchar* arg = gdk_get_display_arg_name()) return arg;
    const char* env = std::getenv("DISPLAY");
    return env ? env : "";
}

bool Install(int* argc, char*** argv) {
    if (g_ws) return true;
    if (!gtk_init_check(argc, argv)) return false;
    CatchDisplayLoss();
    StartHoldingBackKeys();
    g_object_set(gtk_settings_get_default(), "gtk-button-images", TRUE, "gtk-menu-images", TRUE, nullptr);
    // The file dialogs keep the list of recently used files in the user's
    // data folder, and GTK 2 warns on the terminal, instead of making the
    // folder, when it is missing (as it is for a new user).
    g_mkdir_with_parents(g_get_user_data_dir(), 0700);
    g_ws = new GtkWidgetSet();
    SetWidgetSet(g_ws);
    SetInteraction(g_ws);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        g_signalSources.push_back(g_unix_signal_add(sig, +[](gpointer data) -> gboolean {
            Application.TerminationRequested(GPOINTER_TO_INT(data));
            return G_SOURCE_CONTINUE;
        }, GINT_TO_POINTER(sig)));
    return true;
}

void Uninstall() {
    if (!g_ws) return;
    for (guint id : g_signalSources) g_source_remove(id);
    g_signalSources.clear();
    StopHoldingBackKeys();
    if (WidgetSet() == g_ws) SetWidgetSet(nullptr);
    if (Interaction() == g_ws) SetInteraction(nullptr);
    delete g_ws;
    g_ws = nullptr;
}

}  // namespace ui::gtk
