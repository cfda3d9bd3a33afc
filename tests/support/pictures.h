#pragma once
// Pixel readers shared by the picture tests, and where their pictures go for a
// person to look at: <build>/test-pictures/<prefix>-<name>.png, and for a
// display test program, which ctest runs through with_xvfb, the folder of its
// run (kept as <build>/test-pictures/<area>/ once it ends).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/canvas.h"

namespace picturetest {

// The folder for this run's pictures, made when missing: the one with_xvfb
// made for the run (VARDELO_TEST_PICTURES), else <build>/test-pictures.
inline std::filesystem::path PictureFolder() {
    const char* run = std::getenv("VARDELO_TEST_PICTURES");
    const std::filesystem::path dir =
        run && *run ? std::filesystem::path(run) : std::filesystem::path(VARDELO_BUILD_DIR) / "test-pictures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

inline std::string PicturePath(const std::string& prefix, const std::string& name) {
    return (PictureFolder() / (prefix + "-" + name + ".png")).string();
}

inline void SavePicture(const ui::TBitmap& b, const std::string& prefix, const std::string& name) {
    EXPECT_TRUE(b.SaveToPng(PicturePath(prefix, name))) << name;
}

inline ui::TColor Px(const ui::TBitmap& b, int x, int y) { return b.Canvas().Pixels(x, y); }

// Pixels of colour `c` inside the rectangle x0..x1, y0..y1 (inclusive).
inline int CountColour(const ui::TBitmap& b, ui::TColor c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (Px(b, x, y) == c) ++n;
    return n;
}

inline bool SamePixels(const ui::TBitmap& a, const ui::TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (Px(a, x, y) != Px(b, x, y)) return false;
    return true;
}

}  // namespace picturetest
