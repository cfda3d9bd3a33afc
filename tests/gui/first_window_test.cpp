// The program on a display: it opens its main window, which a screenshot
// records, and ends cleanly when the window manager asks the window to
// close. There is no window manager on the display ctest gives the test
// program: the test sends the close request itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/pictures.h"
#include "tests/support/program_copy.h"
#include "tests/support/shell.h"
#include "tests/support/wait.h"
#include "ui/gtk/gtkinc.h"
#include <gdk/gdkx.h>

namespace {

using testsupport::Shell;
using testsupport::WaitFor;

// Waits for the child to end; -1 when it is still running after `seconds`.
int WaitExit(pid_t pid, double seconds = testsupport::kPatience) {
    int code = -1;
    WaitFor([&] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid) return false;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }, seconds);
    return code;
}

// Whether the window shows more than one colour: it is mapped before it is
// drawn.
bool Drawn(GdkWindow* win, int w, int h) {
    GdkPixbuf* pb = gdk_pixbuf_get_from_drawable(nullptr, win, gdk_colormap_get_system(), 0, 0, 0, 0, w, h);
    if (!pb) return false;
    const int stride = gdk_pixbuf_get_rowstride(pb), n = gdk_pixbuf_get_n_channels(pb);
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    bool drawn = false;
    for (int y = 0; y < h && !drawn; ++y)
        for (int x = 0; x < w && !drawn; ++x)
            drawn = std::memcmp(px + y * stride + x * n, px, 3) != 0;
    g_object_unref(pb);
    return drawn;
}

TEST(FirstWindow, OpensWithTitleAndSizeAndClosesCleanly) {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "no display: run it through ctest (or tests/with_xvfb)";
    ASSERT_TRUE(gdk_init_check(nullptr, nullptr));
    // A copy in a folder of its own, which keeps its settings file there and
    // reads none left by another run.
    std::filesystem::path dir = onscreen::CopyOfProgram("vardelo-first-window");
    ASSERT_FALSE(dir.empty());
    pid_t pid = onscreen::Launch(dir);
    ASSERT_GT(pid, 0);
    struct Ending {
        pid_t& pid;
        std::filesystem::path dir;
        ~Ending() { onscreen::CleanUp(pid, dir); }  // killed when it still runs
    } ending{pid, dir};

    // The window, once mapped at its full size.
    std::string id;
    int w = 0, h = 0;
    GdkWindow* win = nullptr;
    WaitFor([&] {
        if (id.empty()) id = Shell("xdotool search --onlyvisible --name '^Vardelo Sorvanti$' 2>/dev/null | head -1");
        if (!id.empty() && !win) win = gdk_window_foreign_new(GdkNativeWindow(std::stoul(id)));
        if (win) gdk_drawable_get_size(win, &w, &h);
        return w == 817 && h == 583;
    });
    ASSERT_FALSE(id.empty()) << "no window titled Vardelo Sorvanti";
    EXPECT_EQ(Shell("xdotool getwindowname " + id), "Vardelo Sorvanti");
    EXPECT_EQ(w, 817);
    EXPECT_EQ(h, 583);

    EXPECT_TRUE(WaitFor([&] { return win && Drawn(win, w, h); })) << "the window was not drawn";
    std::string shot = (picturetest::PictureFolder() / "first-window.png").string();
    std::filesystem::remove(shot);
    EXPECT_EQ(system(("import -window root " + shot).c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));

    // The window manager's close request: WM_PROTOCOLS / WM_DELETE_WINDOW.
    GdkDisplay* display = gdk_display_get_default();
    GdkEvent* ev = gdk_event_new(GDK_CLIENT_EVENT);
    ev->client.message_type = gdk_atom_intern("WM_PROTOCOLS", FALSE);
    ev->client.data_format = 32;
    ev->client.data.l[0] = long(gdk_x11_atom_to_xatom_for_display(display, gdk_atom_intern("WM_DELETE_WINDOW", FALSE)));
    ev->client.data.l[1] = 0;  // CurrentTime
    ASSERT_TRUE(gdk_event_send_client_message_for_display(display, ev, GdkNativeWindow(std::stoul(id))));
    gdk_event_free(ev);
    gdk_display_flush(display);

    int code = WaitExit(pid);
    if (code >= 0) pid = -1;
    EXPECT_EQ(code, 0) << "the program did not end cleanly after the close request";
    if (win) g_object_unref(win);
}

}  // namespace
