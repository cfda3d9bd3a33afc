// The program on a display: it opens its main window, which a screenshot
// records, and ends cleanly when the window manager asks the window to
// close. Runs under xvfb-run (there is no window manager there: the test
// sends the close request itself).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "ui/gtk/gtkinc.h"
#include <gdk/gdkx.h>

namespace {

std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Waits for the child to end; -1 when it is still running after `seconds`.
int WaitExit(pid_t pid, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

TEST(FirstWindow, OpensWithTitleAndSizeAndClosesCleanly) {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ASSERT_TRUE(gdk_init_check(nullptr, nullptr));
    std::string exe = std::string(VARDELO_BUILD_DIR) + "/vardelo";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // The window, once mapped at its full size.
    std::string id;
    int w = 0, h = 0;
    GdkWindow* win = nullptr;
    for (int i = 0; i < 200 && (w != 817 || h != 583); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (id.empty()) id = Shell("xdotool search --onlyvisible --name '^Vardelo Sorvanti$' 2>/dev/null | head -1");
        if (!id.empty() && !win) win = gdk_window_foreign_new(GdkNativeWindow(std::stoul(id)));
        if (win) gdk_drawable_get_size(win, &w, &h);
    }
    ASSERT_FALSE(id.empty()) << "no window titled Vardelo Sorvanti";
    EXPECT_EQ(Shell("xdotool getwindowname " + id), "Vardelo Sorvanti");
    EXPECT_EQ(w, 817);
    EXPECT_EQ(h, 583);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it paint
    std::filesystem::path pictures = std::filesystem::path(VARDELO_BUILD_DIR) / "test-pictures";
    std::filesystem::create_directories(pictures);
    std::string shot = (pictures / "first-window.png").string();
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

    int code = WaitExit(pid, 10);
    if (code < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(code, 0) << "the program did not end cleanly after the close request";
    if (win) g_object_unref(win);
}

}  // namespace
