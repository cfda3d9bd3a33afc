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

class MainWindowOnScreen : public ProgramOnScreen {
protected:
    // A click of `button` at (x, y) of `window` that opens a menu (the menu
    // bar's, or a chart's pop-up menu with button 3), then, once it is open,
    // `keys` in it (xdotool's names); returns once the menu has closed, so
    // that the next click reaches the window under it.
    void ThroughMenu(const std::string& window, int x, int y, int button, const std::string& keys) {
        Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
              " click " + std::to_string(button));
        if (!WaitForPopUp()) {
            ADD_FAILURE() << "no menu opened at " << x << "," << y;
            return;
        }
        Shell("xdotool key " + keys);
        if (!WaitForNoPopUp()) ADD_FAILURE() << "the menu at " << x << "," << y << " stayed open after " << keys;
    }

    // File > Exit: the menu opens on a click, Up wraps to its last item.
    void ExitThroughMenu(const std::string& window) { ThroughMenu(window, 20, 10, 1, "Up Return"); }
};

}  // namespace onscreen
