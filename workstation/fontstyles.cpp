/*
 * Packs a font style set into one byte and back; each of the four listed styles uses the bit at
 * its enumerator's value, and any other style is dropped.
 */
#include "workstation/fontstyles.h"

namespace FONTSTYLESTOBYTES {

namespace {
constexpr ui::TFontStyle kStyles[] = {ui::fsBold, ui::fsItalic, ui::fsUnderline, ui::fsStrikeOut};
}

uint8_t FONTSTYLESTOBYTE(ui::TFontStyles styles) {
    uint8_t b = 0;
    for (ui::TFontStyle s : kStyles) {
        if (styles.Contains(s)) b = uint8_t(b | (1u << unsigned(s)));
    }
    return b;
}

ui::TFontStyles BYTETOFONTSTYLES(uint8_t value) {
    ui::TFontStyles styles;
    for (ui::TFontStyle s : kStyles) {
        // Set bits that match no listed style are ignored.
        if ((value >> unsigned(s)) & 1u) styles.Include(s);
    }
    return styles;
}

}  // namespace FONTSTYLESTOBYTES
