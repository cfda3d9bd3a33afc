#pragma once
// Colour values of the class library.
//
// A plain colour is blue * 65536 + green * 256 + red. A system colour is
// 2^31 + its index; it has no RGB of its own until it is drawn, when
// ColorToRGB gives it the fixed value of the table in canvas_colors.cpp (this
// program draws on off-screen rasters, so the desktop theme is not asked).
// Settings files store colours as signed decimal text, so a system colour
// reads there as a negative number.

#include <cstdint>
#include <string>

namespace ui {

using TColor = uint32_t;

constexpr TColor RGBToColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr uint8_t Red(TColor c) { return uint8_t(c & 0xFF); }
constexpr uint8_t Green(TColor c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t Blue(TColor c) { return uint8_t((c >> 16) & 0xFF); }

// Standard colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;

// Extended colours.
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

// Special values: "no colour" (nothing is drawn with it) and "the default
// colour of whatever uses it".
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours: 2^31 + index.
constexpr TColor SYS_COLOR_BASE = 0x80000000u;
constexpr TColor clScrollBar = SYS_COLOR_BASE + 0;
constexpr TColor clBackground = SYS_COLOR_BASE + 1;
constexpr TColor clActiveCaption = SYS_COLOR_BASE + 2;
constexpr TColor clInactiveCaption = SYS_COLOR_BASE + 3;
constexpr TColor clMenu = SYS_COLOR_BASE + 4;
constexpr TColor clWindow = SYS_COLOR_BASE + 5;
constexpr TColor clWindowFrame = SYS_COLOR_BASE + 6;
constexpr TColor clMenuText = SYS_COLOR_BASE + 7;
constexpr TColor clWindowText = SYS_COLOR_BASE + 8;
constexpr TColor clCaptionText = SYS_COLOR_BASE + 9;
constexpr TColor clActiveBorder = SYS_COLOR_BASE + 10;
constexpr TColor clInactiveBorder = SYS_COLOR_BASE + 11;
constexpr TColor clAppWorkspace = SYS_COLOR_BASE + 12;
constexpr TColor clHighlight = SYS_COLOR_BASE + 13;
constexpr TColor clHighlightText = SYS_COLOR_BASE + 14;
constexpr TColor clBtnFace = SYS_COLOR_BASE + 15;
constexpr TColor clBtnShadow = SYS_COLOR_BASE + 16;
constexpr TColor clGrayText = SYS_COLOR_BASE + 17;
constexpr TColor clBtnText = SYS_COLOR_BASE + 18;
constexpr TColor clInactiveCaptionText = SYS_COLOR_BASE + 19;
constexpr TColor clBtnHighlight = SYS_COLOR_BASE + 20;
constexpr TColor cl3DDkShadow = SYS_COLOR_BASE + 21;
constexpr TColor cl3DLight = SYS_COLOR_BASE + 22;
constexpr TColor clInfoText = SYS_COLOR_BASE + 23;
constexpr TColor clInfoBk = SYS_COLOR_BASE + 24;
constexpr TColor clHotLight = SYS_COLOR_BASE + 26;
constexpr TColor clGradientActiveCaption = SYS_COLOR_BASE + 27;
constexpr TColor clGradientInactiveCaption = SYS_COLOR_BASE + 28;
constexpr TColor clMenuHighlight = SYS_COLOR_BASE + 29;
constexpr TColor clMenuBar = SYS_COLOR_BASE + 30;
constexpr TColor clForm = SYS_COLOR_BASE + 31;

constexpr bool IsSystemColor(TColor c) { return (c & SYS_COLOR_BASE) != 0; }

// The plain colour (blue * 65536 + green * 256 + red) that `c` is drawn in.
// System colours take their fixed value (an index outside the table draws
// black); clDefault becomes `defaultColor` resolved the same way; any other
// value keeps its low 24 bits. clNone has no colour: callers test for it
// before drawing.
TColor ColorToRGB(TColor c, TColor defaultColor = clBlack);

// The colour names the colour choice boxes list, in their order: the 16
// standard colours, the 4 extended ones, clNone, clDefault, then the system
// colours by index.
struct TColorIdent {
    TColor Value;
    const char* Name;
};
int ColorIdentCount();
const TColorIdent& ColorIdentAt(int index);

// Name of a listed colour ("clRed"); false when the colour has none.
bool ColorToIdent(TColor c, std::string& name);
// Colour of a listed name, compared without regard to ASCII case.
bool IdentToColor(const std::string& name, TColor& c);
// A listed colour by its name, any other as "$" and eight hexadecimal digits
// ("$00123456").
std::string ColorToString(TColor c);
// Inverse of ColorToString; also accepts decimal text. Throws
// std::invalid_argument for text that is neither.
TColor StringToColor(const std::string& s);

}  // namespace ui
