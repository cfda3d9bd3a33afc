#pragma once
// Pictures as text: one character per pixel, one string per row, so that a
// small expected drawing reads like the drawing itself.

#include <map>
#include <string>
#include <vector>

#include "ui/canvas.h"

namespace canvastest {

// Pixels of a colour missing from `legend` show as '?'.
inline std::vector<std::string> Ascii(const ui::TBitmap& b, const std::map<ui::TColor, char>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            auto it = legend.find(b.Canvas().Pixels(x, y));
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace canvastest
