// The real program on a display, run as a person runs it: a copy of the
// executable in a fresh folder (its settings file lies beside it), started in
// a folder of its own choosing, and driven with real X input from xdotool.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/onscreen.h"
#include "ui/canvas.h"
#include "ui/colors.h"


namespace onscreen {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Horizontal runs of at least `minLength` pixels of colour c, by length.
inline std::map<int, int> RunsOf(const ui::TBitmap& b, ui::TColor c, int minLength) {
    std::map<int, int> runs;
    for (int y = 0; y < b.Height(); ++y) {
        int len = 0;
        for (int x = 0; x <= b.Width(); ++x) {
            if (x < b.Width() && b.Canvas().Pixels(x, y) == c) {
                ++len;
                continue;
            }
            if (len >= minLength) ++runs[len];
            len = 0;
        }
    }
    return runs;
}

// Where a window is on the screen and how large it is, as xdotool reports.
struct Placement {
    int Left = -1, Top = -1, Width = -1, Height = -1;
};
inline Placement PlacementOf(const std::string& window) {
    Placement p;
    const std::string g = Shell("xdotool getwindowgeometry " + window);
    const size_t at = g.find("Position: "), size = g.find("Geometry: ");
    if (at != std::string::npos) std::sscanf(g.c_str() + at, "Position: %d,%d", &p.Left, &p.Top);
    if (size != std::string::npos) std::sscanf(g.c_str() + size, "Geometry: %dx%d", &p.Width, &p.Height);
    return p;
}

class MainWindowOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        // The program keeps its settings beside itself: run a copy.
        dir_ = CopyOfProgram("vardelo-gui");
        ASSERT_FALSE(dir_.empty());
        pictures_ = fs::path(VARDELO_BUILD_DIR) / "test-pictures";
        fs::create_directories(pictures_);
    }

    void TearDown() override { CleanUp(pid_, dir_); }

    // Starts the copy, in `folder` when one is given (else in the test's).
    void Launch(const fs::path& folder = {}) {
        pid_ = onscreen::Launch(dir_, folder);
        ASSERT_GT(pid_, 0);
    }

    // The id of the program's visible window whose title matches the
    // regular expression `title`, waiting up to 15 s.
    std::string WaitForWindow(const std::string& title = "^Vardelo Sorvanti$") {
        for (int i = 0; i < 150; ++i) {
            std::istringstream ids(Shell("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                                         " --name '" + title + "' 2>/dev/null"));
            std::string id;
            if (ids >> id) return id;
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // Waits up to 15 s for the program to end; its exit status, or -1.
    int WaitForExit() {
        for (int i = 0; i < 150; ++i) {
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }

    // File > Exit: the menu opens on a click, Up wraps to its last item.
    void ExitThroughMenu(const std::string& window) {
        Shell("xdotool mousemove --window " + window + " 20 10 click 1");
        std::this_thread::sleep_for(500ms);
        Shell("xdotool key Up");
        std::this_thread::sleep_for(200ms);
        Shell("xdotool key Return");
    }

    // The window as it is on the screen now, kept as test-pictures/<name>.png.
    ui::TBitmap Screenshot(const std::string& window, const std::string& name) {
        const fs::path png = pictures_ / (name + ".png");
        fs::remove(png);
        int rc = -1;
        Shell("import -window " + window + " " + png.string() + " 2>&1", &rc);
        EXPECT_EQ(rc, 0) << name;
        ui::TBitmap shot;
        EXPECT_TRUE(shot.LoadFromPng(png.string())) << name;
        return shot;
    }

    fs::path dir_;
    fs::path pictures_;
    pid_t pid_ = -1;
};

}  // namespace onscreen
