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
    // File > Exit: the menu opens on a click, Up wraps to its last item.
    void ExitThroughMenu(const std::string& window) {
        Shell("xdotool mousemove --window " + window + " 20 10 click 1");
        std::this_thread::sleep_for(500ms);
        Shell("xdotool key Up");
        std::this_thread::sleep_for(200ms);
        Shell("xdotool key Return");
    }
};

}  // namespace onscreen
