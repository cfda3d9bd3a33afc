#include "signal/elps.h"

#include <cmath>
#include <numbers>

#include "signal/smpcharts.h"

namespace ELPS {

void PUTELLIPSE(ui::TBitmap& Picture, ui::TColor Color, int32_t x1, int32_t x2, int32_t y1,
                int32_t y2, int32_t Angle) {
    // In reals from the start: the differences of extreme coordinates do not
    // fit 32 bits.
    const double dx = double(x2) - double(x1);
    const double dy = double(y2) - double(y1);
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    ui::TCanvas& c = Picture.Canvas();
    for (int32_t i = 1; i <= 360; ++i) {
        const double x = x1 + dx / 2 + dx * std::cos(i * kRadiansPerDegree);
        const double y = y1 + dy / 2 + dy * std::sin((double(i) + Angle) * kRadiansPerDegree);
        c.Pixels(SMPFUNCS::RoundPixel(x), SMPFUNCS::RoundPixel(y)) = Color;
    }
}

}  // namespace ELPS
