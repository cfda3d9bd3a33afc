#pragma once
// Helpers shared by the canvas tests: a picture of known content and a place
// under the build folder where every test saves what it drew, for a person to
// look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/pictures.h"
#include "ui/canvas.h"

namespace canvastest {

inline std::string PicturePath(const std::string& name) { return picturetest::PicturePath("canvas", name); }

inline void SavePicture(const ui::TBitmap& b, const std::string& name) {
    EXPECT_TRUE(b.SaveToPng(PicturePath(name))) << name;
}

using picturetest::SamePixels;

// Every pixel that differs from `background`, as "x,y" strings in raster order.
inline std::vector<std::string> Marked(const ui::TBitmap& b, ui::TColor background) {
    std::vector<std::string> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Canvas().Pixels(x, y) != background) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}


// A picture whose every pixel differs from its neighbours, so that any lost,
// moved or doubly inverted pixel shows.
inline void PaintPattern(ui::TBitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.Canvas().Pixels(x, y) = ui::RGBToColor(uint8_t(x * 7 + y), uint8_t(y * 13 + x * 3), uint8_t(x ^ y));
}

}  // namespace canvastest
