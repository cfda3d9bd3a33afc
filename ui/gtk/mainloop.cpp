// The main loop's waits, to a deadline kept to the microsecond, and the
// pictures' refresh, whose beat also ends a wait.

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "runtime/clock.h"

#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset_internal.h"
#include "ui/gtk/picturelink.h"

// After the class library's headers, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace ui::gtk {

namespace {
// Pictures repaint at most this often while they keep changing (a live
// trace changes with every sample).
constexpr int64_t kRefreshMs = 30;
}  // namespace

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
    // or an event wakes the loop; unless the caller keeps it going, as a
    // recording does while it takes samples: a sample may leave every pixel
    // as it was (a level trace at one sample a beat), and the one after it
    // is then painted at the next beat all the same. It goes on only while
    // a picture is on the screen: a minimised window's are painted when it
    // comes back.
    int64_t beatUs = lastRefreshUs_ + kRefreshMs * 1000;
    const int64_t now = rt::MonotonicUs();
    if (beatUs <= now && keepBeat_ &&
        std::any_of(images.begin(), images.end(), [](ImagePeer* p) { return p->OnScreen(); })) {
        const int64_t step = kRefreshMs * 1000;
        beatUs += ((now - beatUs) / step + 1) * step;
    }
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

}  // namespace ui::gtk
