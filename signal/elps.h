// The ellipse figure of the correlation rhythmogram: 360 unjoined pixels.
#pragma once

#include <cstdint>

#include "ui/canvas.h"

namespace ELPS {

// Sets, for i = 1..360 degrees, the pixel
//   x = x1 + dx / 2 + dx * cos(i),  y = y1 + dy / 2 + dy * sin(i + Angle)
// with dx = x2 - x1 and dy = y2 - y1, computed in reals (dx / 2 is not
// truncated) and rounded half to even. The centre is the middle of the box
// (x1, y1)-(x2, y2) and the figure reaches dx and dy from it, twice the box.
// Angle 0 gives an upright ellipse; another angle shifts the phase of the
// vertical motion, tilting and narrowing it (90 collapses it into a line).
// The points are not joined; pen, brush and font are left alone; pixels
// outside the picture are skipped.
void PUTELLIPSE(ui::TBitmap& Picture, ui::TColor Color, int32_t x1, int32_t x2, int32_t y1,
                int32_t y2, int32_t Angle);

}  // namespace ELPS
