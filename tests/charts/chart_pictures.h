#pragma once
// Helpers of the chart tests: where the pictures go for a person to look at,
// and small readers of a picture's pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pictures.h"
#include "ui/canvas.h"

namespace charttest {

// Default chart colours of the settings: black background, yellow axes.
constexpr ui::TColor kBack = ui::clBlack;
constexpr ui::TColor kAxis = ui::clYellow;

inline void SavePicture(const ui::TBitmap& b, const std::string& name) {
    picturetest::SavePicture(b, "charts", name);
}

using picturetest::CountColour;
using picturetest::Px;
using picturetest::SamePixels;

}  // namespace charttest
