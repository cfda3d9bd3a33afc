// The real program on a display (the X server ctest gives the test program),
// for tests that drive it as a person does (xdotool's XTest clicks and
// typing) and look at what it shows: a copy of it runs in a fresh folder,
// where it keeps its settings file; its windows are found and photographed.
// Pictures go to the run's pictures folder (picturetest::PictureFolder).
//
// The program runs in a process of its own, so nothing tells when it has
// handled what was sent to it: a test waits for what it needs to see (a
// window, a menu open or closed, a picture drawn, the program ended), and
// sends the next input only then.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/pictures.h"
#include "tests/support/program_copy.h"
#include "tests/support/wait.h"
#include "ui/canvas.h"

namespace onscreen {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::FileText;
using testsupport::WaitFor;

// The visible windows of process `pid` whose title matches the regular
// expression `title` (every one for ""). (xdotool matches the title or the
// process unless told --all.)
inline std::vector<std::string> WindowsOf(pid_t pid, const std::string& title = "") {
    std::istringstream ids(Shell("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '" +
                                 title + "' 2>/dev/null"));
    std::vector<std::string> found;
    for (std::string id; ids >> id;) found.push_back(id);
    return found;
}

// Whether process `pid` shows a menu or a drop-down list: a window without a
// title of its own (GTK names those after the program), of the kind a menu
// is, not a hint.
inline bool MenuShown(pid_t pid) {
    for (const std::string& id : WindowsOf(pid, "^vardelo$")) {
        const std::string type = Shell("xprop -id " + id + " _NET_WM_WINDOW_TYPE 2>/dev/null");
        for (const char* kind : {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                 "_NET_WM_WINDOW_TYPE_COMBO"})
            if (type.find(kind) != std::string::npos) return true;
    }
    return false;
}

// Waits until window `id` shows more than one colour: a window is mapped
// before it is drawn. For pictures a person looks at; nothing is judged by
// it.
inline void WaitUntilDrawn(const std::string& id) {
    const fs::path png = picturetest::PictureFolder() / ".drawn.png";
    WaitFor([&] {
        ui::TBitmap b;
        int rc = -1;
        Shell("import -window " + id + " " + png.string() + " 2>&1", &rc);
        if (rc != 0 || !b.LoadFromPng(png.string())) return false;
        const ui::TColor first = b.Canvas().Pixels(0, 0);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.Canvas().Pixels(x, y) != first) return true;
        return false;
    });
    std::error_code ec;
    fs::remove(png, ec);
}

// A test with the program on the screen: its copy in a folder of its own,
// started by Launch and killed at the end if it still runs.
class ProgramOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run it through ctest (or tests/with_xvfb)";
        dir_ = CopyOfProgram("vardelo-gui");
        ASSERT_FALSE(dir_.empty());
        pictures_ = picturetest::PictureFolder();
    }

    void TearDown() override { CleanUp(pid_, dir_); }

    // Starts the copy, in `folder` when one is given (else in the test's).
    void Launch(const std::filesystem::path& folder = {}) {
        pid_ = onscreen::Launch(dir_, folder);
        ASSERT_GT(pid_, 0);
    }

    // The program's visible windows whose title matches `title`.
    std::vector<std::string> Windows(const std::string& title = "") const { return WindowsOf(pid_, title); }

    // The id of the program's visible window whose title matches `title`,
    // once there is one; empty if none came.
    std::string WaitForWindow(const std::string& title = "^Vardelo Sorvanti$") {
        std::string id;
        WaitFor([&] {
            const std::vector<std::string> w = Windows(title);
            if (!w.empty()) id = w.front();
            return !id.empty();
        });
        return id;
    }

    // Whether one of the program's menus or drop-down lists is open.
    bool PopUpShown() const { return MenuShown(pid_); }
    bool WaitForPopUp() const { return WaitFor([&] { return PopUpShown(); }); }
    bool WaitForNoPopUp() const { return WaitFor([&] { return !PopUpShown(); }); }

    // Waits for the program to end; its exit status, or -1.
    int WaitForExit() {
        int code = -1;
        WaitFor([&] {
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) != pid_) return false;
            pid_ = -1;
            code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            return true;
        });
        return code;
    }

    // What the screen shows of window `id` ("root" for the whole screen),
    // kept as <name>.png.
    ui::TBitmap Photograph(const std::string& id, const std::string& name) {
        ui::TBitmap shot;
        std::string why;
        EXPECT_TRUE(Shot(id, name, shot, why)) << name << ": " << why;
        return shot;
    }

    // Photographs window `id` until the picture shows what `drawn` looks
    // for; the last picture (which the test then judges) when it never did.
    ui::TBitmap PhotographWhen(const std::string& id, const std::string& name,
                               const std::function<bool(const ui::TBitmap&)>& drawn) {
        ui::TBitmap shot;
        std::string why;
        bool taken = false;
        WaitFor([&] {
            taken = Shot(id, name, shot, why);
            return taken && drawn(shot);
        });
        EXPECT_TRUE(taken) << name << ": " << why;
        return shot;
    }

    std::filesystem::path dir_;
    std::filesystem::path pictures_;
    pid_t pid_ = -1;

private:
    bool Shot(const std::string& id, const std::string& name, ui::TBitmap& shot, std::string& why) {
        const std::filesystem::path png = pictures_ / (name + ".png");
        std::error_code ec;
        std::filesystem::remove(png, ec);
        int rc = -1;
        why = Shell("import -window " + id + " " + png.string() + " 2>&1", &rc);
        if (rc != 0) return false;
        why = "cannot read " + png.string();
        return shot.LoadFromPng(png.string());
    }
};

}  // namespace onscreen
