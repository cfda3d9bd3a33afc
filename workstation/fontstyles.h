// FONTSTYLESTOBYTES: the font style as the settings file stores it, one byte
// with bit 0 bold, bit 1 italic, bit 2 underline and bit 3 strike-out.
#pragma once

#include <cstdint>

#include "ui/canvas.h"

namespace FONTSTYLESTOBYTES {

// Sum of 2^i over the styles i present: always 0..15.
uint8_t FONTSTYLESTOBYTE(ui::TFontStyles styles);

// Style i is present when bit i is set; bits 4..7 carry no style. A stored
// value wider than a byte is passed here by its low byte only.
ui::TFontStyles BYTETOFONTSTYLES(uint8_t value);

}  // namespace FONTSTYLESTOBYTES
