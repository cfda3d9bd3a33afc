// Whether a program in a process of its own has handled all that the X
// server sent it: for the display tests that must show that something did
// NOT follow an input (a box not answered by a key's repeats, no second box
// after the first), however late a busy machine lets the program run.
//
// The test sends the program's window a _NET_WM_PING, as a window manager
// does; GDK reads an event only once it has handled the ones before it, and
// answers the ping on the root window as it reads it. So once the answer has
// come, every event the server sent the program before the ping (the keys
// and clicks sent before this call, the server's repeats of a key let go
// before it) has been handled; once the answer to a second ping has come,
// the program has also been round its loop since and has sent the server
// what its handlers did (a window hidden or shown). What a timer does later
// is not covered. Needs no test framework; include it after the program's
// headers (Xlib's macros).
#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <string>

#include "tests/support/wait.h"

namespace testsupport {

// Pings window `id` (a top-level window of the program, as xdotool prints
// it) twice, each once the answer to the one before has come; false when an
// answer did not come within `seconds`.
inline bool CaughtUp(const std::string& id, double seconds = kPatience) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Window window = Window(std::stoul(id));
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool answered = true;
    for (long token = 1; token <= 2 && answered; ++token) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(ping);
        e.xclient.data.l[1] = token;  // the time stamp of a window manager's ping, here only told back
        e.xclient.data.l[2] = long(window);
        XSendEvent(d, window, False, NoEventMask, &e);
        XFlush(d);
        answered = false;
        while (!answered) {
            while (!answered && XPending(d) > 0) {
                XEvent a{};
                XNextEvent(d, &a);
                answered = a.type == ClientMessage && a.xclient.message_type == protocols &&
                           Atom(a.xclient.data.l[0]) == ping && a.xclient.data.l[1] == token &&
                           Window(a.xclient.data.l[2]) == window;
            }
            if (answered) break;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            ::poll(&p, 1, int(left < 100 ? left : 100));
        }
    }
    XCloseDisplay(d);
    return answered;
}

}  // namespace testsupport
