/*
 * Turns colour values into drawable RGB, into names and text, and back again. ColorToRGB resolves
 * clDefault and system colours through a fixed per-index table, so drawing never asks the desktop.
 * The name functions scan kIdents in order, comparing names case-insensitively through
 * SameAsciiNoCase. ColorToString and StringToColor try a name first and fall back to hexadecimal
 * or decimal text.
 */
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "ui/colors.h"

namespace ui {
namespace {

// What each system colour is drawn in, by index (a light desktop scheme).
// Index 25 is unassigned and draws black.
constexpr TColor kSystemRGB[] = {
    RGBToColor(200, 200, 200),  //  0 scroll bar
    RGBToColor(58, 110, 165),   //  1 desktop background
    RGBToColor(153, 180, 209),  //  2 active caption
    RGBToColor(191, 205, 219),  //  3 inactive caption
    RGBToColor(240, 240, 240),  //  4 menu
    RGBToColor(255, 255, 255),  //  5 window
    RGBToColor(100, 100, 100),  //  6 window frame
    RGBToColor(0, 0, 0),        //  7 menu text
    RGBToColor(0, 0, 0),        //  8 window text
    RGBToColor(0, 0, 0),        //  9 caption text
    RGBToColor(180, 180, 180),  // 10 active border
    RGBToColor(244, 247, 252),  // 11 inactive border
    RGBToColor(171, 171, 171),  // 12 application workspace
    RGBToColor(51, 153, 255),   // 13 highlight
    RGBToColor(255, 255, 255),  // 14 highlight text
    RGBToColor(240, 240, 240),  // 15 button face
    RGBToColor(160, 160, 160),  // 16 button shadow
    RGBToColor(109, 109, 109),  // 17 grey text
    RGBToColor(0, 0, 0),        // 18 button text
    RGBToColor(67, 78, 84),     // 19 inactive caption text
    RGBToColor(255, 255, 255),  // 20 button highlight
    RGBToColor(105, 105, 105),  // 21 3-D dark shadow
    RGBToColor(227, 227, 227),  // 22 3-D light
    RGBToColor(0, 0, 0),        // 23 tooltip text
    RGBToColor(255, 255, 225),  // 24 tooltip background
    RGBToColor(0, 0, 0),        // 25 (none)
    RGBToColor(0, 102, 204),    // 26 hot-tracked item
    RGBToColor(185, 209, 234),  // 27 gradient of active caption
    RGBToColor(215, 228, 242),  // 28 gradient of inactive caption
    RGBToColor(51, 153, 255),   // 29 menu highlight
    RGBToColor(240, 240, 240),  // 30 menu bar
    RGBToColor(240, 240, 240),  // 31 form
};
// There are 32 entries, so system indices 0..31 have a value; ColorToRGB checks indices against
// this count.
constexpr int kSystemCount = int(sizeof(kSystemRGB) / sizeof(kSystemRGB[0]));

// The name searches scan this order and stop at the first hit. clLtGray and clDkGray share their
// values with clSilver and clGray and are not listed, so they print as those names.
constexpr TColorIdent kIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkspace, "clAppWorkspace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
    {clForm, "clForm"},
};
constexpr int kIdentCount = int(sizeof(kIdents) / sizeof(kIdents[0]));

// Only A-Z are folded, so other bytes, including UTF-8, must match exactly. The loop stops at the
// shorter end, and the return demands both ends at once, so "clRedX" against "clRed" is false.
bool SameAsciiNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

// clDefault is replaced before the system test, so a system default resolves too:
// ColorToRGB(clDefault, clBtnFace) reaches index 15 and gives RGB(240, 240, 240). A default that
// is itself clDefault gives black.
TColor ColorToRGB(TColor c, TColor defaultColor) {
    if (c == clDefault) {
        c = defaultColor == clDefault ? clBlack : defaultColor;
    }
    if (IsSystemColor(c)) {
        // Only the low byte is used as the index, so indices 32..255 fall past the table and draw
        // black.
        unsigned index = c & 0xFF;
        return index < unsigned(kSystemCount) ? kSystemRGB[index] : clBlack;
    }
    // Other values drop their top byte, so 0x120000FF draws as 0x0000FF (red).
    return c & 0xFFFFFF;
}

int ColorIdentCount() { return kIdentCount; }

const TColorIdent& ColorIdentAt(int index) {
    if (index < 0 || index >= kIdentCount) throw std::out_of_range("colour index out of range");
    return kIdents[index];
}

// When there is no match, name is left untouched; IdentToColor likewise writes c only on a match.
bool ColorToIdent(TColor c, std::string& name) {
    for (const TColorIdent& id : kIdents) {
        if (id.Value == c) {
            name = id.Name;
            return true;
        }
    }
    return false;
}

bool IdentToColor(const std::string& name, TColor& c) {
    for (const TColorIdent& id : kIdents) {
        if (SameAsciiNoCase(name, id.Name)) {
            c = id.Value;
            return true;
        }
    }
    return false;
}

std::string ColorToString(TColor c) {
    std::string name;
    if (ColorToIdent(c, name)) return name;
    // Unnamed colours print all 32 bits as eight uppercase hex digits, most significant first. For
    // example, RGBToColor(0x56, 0x34, 0x12) gives "$00123456" and system index 25 gives
    // "$80000019".
    static const char kHex[] = "0123456789ABCDEF";
    std::string s = "$";
    for (int shift = 28; shift >= 0; shift -= 4) s += kHex[(c >> shift) & 0xF];
    return s;
}

// Names come first, so "clred" resolves. "$" introduces unsigned hexadecimal, and decimal text may
// carry one leading "+" or "-". Empty text, a bare prefix or any other character throws.
TColor StringToColor(const std::string& s) {
    TColor c;
    if (IdentToColor(s, c)) return c;
    const auto bad = [&s]() { return std::invalid_argument("'" + s + "' is not a valid color value"); };
    if (s.empty()) throw bad();
    size_t i = 0;
    int base = 10;
    bool negative = false;
    if (s[0] == '$') {
        base = 16;
        i = 1;
    } else if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) throw bad();
    // Colours are 32-bit: decimal text may be the signed form the settings
    // file writes (-2147483633 for clBtnFace) or the unsigned one.
    uint64_t v = 0;
    // Each digit is checked against 0xFFFFFFFF as it is added, which keeps v well inside 64 bits.
    // "4294967295" passes and "4294967296" throws.
    for (; i < s.size(); ++i) {
        char ch = s[i];
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else throw bad();
        v = v * uint64_t(base) + uint64_t(d);
        if (v > 0xFFFFFFFFull) throw bad();
    }
    // Negation wraps modulo 2^32: "-2147483633" gives 4294967296 - 2147483633 = 0x8000000F, which
    // is clBtnFace. "-2147483648" is the lowest accepted value and gives clScrollBar.
    if (negative) {
        if (v > 0x80000000ull) throw bad();
        return TColor(uint32_t(0) - uint32_t(v));
    }
    return TColor(v);
}

}  // namespace ui
