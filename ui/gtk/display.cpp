// The display: its name, and the end of the process when it goes away.

#include "ui/gtk/gtkwidgetset.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ui/gtk/gtkwidgetset_internal.h"

// After the class library's headers, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace ui::gtk {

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

std::string DisplayName() {
    if (const gchar* arg = gdk_get_display_arg_name()) return arg;
    const char* env = std::getenv("DISPLAY");
    return env ? env : "";
}

}  // namespace ui::gtk
