#pragma once
// For display tests that run the GTK peers in the test's own process (on the
// X server ctest gives the test program): handling messages until what the
// test waits for has come, and actions run from inside a modal loop.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/fresh_folder.h"
#include "tests/support/wait.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset.h"

namespace gtkloop {

// The GTK widget set for the whole test program; at its end the forms are
// freed and the widget set removed. GTK keeps the recently used files in the
// user's data folder and the file dialogs' settings in the user's
// configuration folder: the test program has fresh ones that do not exist
// yet, as for a new user (ConfigHome() tells where the second is). Register
// it with ::testing::AddGlobalTestEnvironment.
class GtkEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        dataHome_ = testsupport::FreshFolder("vardelo-gui");
        ASSERT_FALSE(dataHome_.empty());
        setenv("XDG_DATA_HOME", (dataHome_ / "share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dataHome_ / "config").c_str(), 1);
        ASSERT_TRUE(ui::gtk::Install(nullptr, nullptr)) << "no display: run it through ctest (or tests/with_xvfb)";
    }
    void TearDown() override {
        ui::Application.DestroyForms();
        ui::gtk::Uninstall();
        std::error_code ec;
        std::filesystem::remove_all(dataHome_, ec);
    }

private:
    std::filesystem::path dataHome_;
};

// The GTK widget behind a control; nullptr before it has one.
inline GtkWidget* W(ui::TComponent& c) {
    auto* p = dynamic_cast<ui::gtk::ControlPeer*>(c.Peer());
    return p ? p->Widget() : nullptr;
}

// Handles everything the X server has sent this process so far, and what
// that brings in turn, until nothing more is pending. Input sent through
// xdotool has reached the server by the time xdotool ends (it closes its
// connection only after a round trip) and is delivered at once; so after
// Drain its effect on the controls is there, however busy the machine. What
// GTK or the program does later, on a timer (a hint, the next refresh of a
// picture) or at the word of another program (a window manager), is waited
// for with SettleUntil.
inline void Drain() {
    GdkDisplay* d = gdk_display_get_default();
    for (int round = 0; round < 100; ++round) {
        if (d) gdk_display_sync(d);
        if (!gtk_events_pending()) break;
        ui::Application.ProcessMessages();
    }
    ui::Application.ProcessMessages();
}

// Handles messages until `done` holds, for at most `ms`; whether it held.
// The last look comes after a Drain begun once the time was up: what a timer
// of GTK's or the program's due within `ms` does has been done by then,
// however late a busy machine ran it. So `ms` may also bound the wait for
// something that must not come (a hint), counted from what would start it.
inline bool SettleUntil(const std::function<bool()>& done, int ms = int(testsupport::kPatience * 1000)) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const bool last = std::chrono::steady_clock::now() >= end;
        Drain();
        if (done()) return true;
        if (last) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Whether the window of `form` is on the screen with the keyboard's focus:
// what is typed from now on reaches it. Without a window manager the window
// takes the focus as it is shown; under one, once the manager gives it.
inline bool HasKeyboard(ui::TForm& form) {
    GtkWidget* w = W(form);
    return w && gtk_widget_get_mapped(w) && gtk_window_is_active(GTK_WINDOW(w));
}

// The message box the program shows, nullptr while there is none: from the
// moment GTK is asked to show it, or with `mapped` only once the X server
// has put it on the screen, where keys can reach it.
inline GtkWidget* MessageBoxShown(bool mapped = false) {
    GtkWidget* box = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l; l = l->next) {
        GtkWidget* w = GTK_WIDGET(l->data);
        if (GTK_IS_MESSAGE_DIALOG(w) && (mapped ? gtk_widget_get_mapped(w) : gtk_widget_get_visible(w))) box = w;
    }
    g_list_free(tops);
    return box;
}

// Drain, then messages for `ms` more: a time that proves nothing on a busy
// machine. Wait for a condition with SettleUntil instead.
inline void Settle(int ms = 200) {
    Drain();
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        ui::Application.ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Runs `fn` from a timer while a modal loop is running.
struct Later {
    ui::TTimer timer{nullptr};
    Later(int ms, std::function<void()> fn) {
        timer.SetInterval(uint32_t(ms));
        timer.OnTimer = [this, fn](ui::TObject*) {
            timer.SetEnabled(false);
            fn();
        };
    }
};

}  // namespace gtkloop
