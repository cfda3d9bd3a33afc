#include "ui/canvas.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace ui {
namespace {

using i128 = __int128;

constexpr int32_t kMaxSide = 32767;  // Cairo's limit for an image surface
constexpr uint32_t kRGBMask = 0xFFFFFF;

// TColor is 0x00BBGGRR, the raster 0x00RRGGBB: the same swap both ways.
inline uint32_t SwapRB(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

inline uint32_t Combine(uint32_t p, uint32_t d, TPenMode m) {
    switch (m) {
        case pmBlack: return 0;
        case pmWhite: return kRGBMask;
        case pmNop: return d;
        case pmNot: return ~d;
        case pmCopy: return p;
        case pmNotCopy: return ~p;
        case pmMergePenNot: return p | ~d;
        case pmMaskPenNot: return p & ~d;
        case pmMergeNotPen: return ~p | d;
        case pmMaskNotPen: return ~p & d;
        case pmMerge: return p | d;
        case pmNotMerge: return ~(p | d);
        case pmMask: return p & d;
        case pmNotMask: return ~(p & d);
        case pmXor: return p ^ d;
        case pmNotXor: return ~(p ^ d);
    }
    return p;
}

inline void Put(uint32_t* px, uint32_t rgb, TPenMode m) {
    *px = m == pmCopy ? rgb : (Combine(rgb, *px, m) & kRGBMask);
}

// Dash patterns, one entry per pixel, repeated from the start of a line.
constexpr bool kDot[] = {1, 0};
constexpr bool kDash[] = {1, 1, 1, 1, 1, 1, 0, 0};
constexpr bool kDashDot[] = {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0};
constexpr bool kDashDotDot[] = {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0};

inline int64_t CeilDiv(i128 n, i128 d) {  // d > 0
    i128 q = n >= 0 ? (n + d - 1) / d : -((-n) / d);
    if (q > INT64_MAX) return INT64_MAX;
    if (q < INT64_MIN) return INT64_MIN;
    return int64_t(q);
}

inline int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

bool InHatch(TBrushStyle style, int64_t x, int64_t y) {
    switch (style) {
        case bsHorizontal: return (y & 7) == 0;
        case bsVertical: return (x & 7) == 0;
        case bsFDiagonal: return ((x - y) & 7) == 0;
        case bsBDiagonal: return ((x + y) & 7) == 0;
        case bsCross: return (x & 7) == 0 || (y & 7) == 0;
        case bsDiagCross: return ((x - y) & 7) == 0 || ((x + y) & 7) == 0;
        default: return true;
    }
}

thread_local TTextRecorder* tActiveRecorder = nullptr;

// One Pango context for the process, with fixed rendering options so that
// the same text gives the same pixels whatever the desktop's font settings.
// It lives until the process ends: Pango and fontconfig keep caches tied to
// it that are not safe to tear down at exit. Pango objects are not
// thread-safe, so text work holds the lock.
class TextEngine {
public:
    TextEngine() {
        map_ = pango_cairo_font_map_new();
        ctx_ = pango_font_map_create_context(map_);
        pango_cairo_context_set_resolution(ctx_, 96.0);
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_subpixel_order(fo, CAIRO_SUBPIXEL_ORDER_DEFAULT);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(ctx_, fo);
        cairo_font_options_destroy(fo);
    }
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    PangoContext* Context() const { return ctx_; }
    std::mutex& Lock() { return lock_; }

private:
    PangoFontMap* map_;
    PangoContext* ctx_;
    std::mutex lock_;
};

TextEngine& Engine() {
    static TextEngine* engine = new TextEngine;
    return *engine;
}

int32_t PointSize(int32_t size) {
    if (size == 0) return 10;
    int64_t s = size < 0 ? -int64_t(size) : size;
    return int32_t(std::min<int64_t>(s, 1000));
}

bool SameName(const std::string& a, const char* b) { return g_ascii_strcasecmp(a.c_str(), b) == 0; }

// The first of the faces metric-close to "MS Sans Serif" that is installed.
std::string WindowFace() {
    static const std::string face = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoFontFamily** families = nullptr;
        int n = 0;
        pango_font_map_list_families(map, &families, &n);
        auto installed = [&](const char* family) {
            for (int i = 0; i < n; ++i)
                if (SameName(pango_font_family_get_name(families[i]), family)) return true;
            return false;
        };
        std::string found = "MS Sans Serif";  // none of them: fontconfig decides
        for (const char* candidate : {"Liberation Sans", "Arimo", "Arial"})
            if (installed(candidate)) {
                found = candidate;
                break;
            }
        g_free(families);
        g_object_unref(map);
        return found;
    }();
    return face;
}

// A laid-out line of text in a canvas font, with its logical box.
class Layout {
public:
    Layout(const TFont& font, const std::string& text) {
        layout_ = pango_layout_new(Engine().Context());
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, FontFace(font.Name).c_str());
        pango_font_description_set_size(desc, PointSize(font.Size) * PANGO_SCALE);
        pango_font_description_set_weight(desc, font.Style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(desc, font.Style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout_, desc);
        pango_font_description_free(desc);
        if (font.Style.Contains(fsUnderline) || font.Style.Contains(fsStrikeOut)) {
            PangoAttrList* attrs = pango_attr_list_new();
            if (font.Style.Contains(fsUnderline)) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (font.Style.Contains(fsStrikeOut)) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
            pango_layout_set_attributes(layout_, attrs);
            pango_attr_list_unref(attrs);
        }
        // Text is one line: a line break shows as a glyph, as on the screen
        // the program was designed for, instead of starting a new line.
        pango_layout_set_single_paragraph_mode(layout_, TRUE);
        // Pango refuses invalid UTF-8 (and NUL bytes) outright; such bytes are
        // shown as substitute characters instead.
        gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
        pango_layout_set_text(layout_, valid, -1);
        g_free(valid);
        pango_layout_get_pixel_extents(layout_, &ink_, &logical_);
    }
    ~Layout() { g_object_unref(layout_); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    PangoLayout* Get() const { return layout_; }
    const PangoRectangle& Logical() const { return logical_; }
    // Where the glyphs' pixels lie, in the same coordinates.
    const PangoRectangle& Ink() const { return ink_; }

private:
    PangoLayout* layout_;
    PangoRectangle logical_{};
    PangoRectangle ink_{};
};

}  // namespace

// ---------------------------------------------------------------- recorder

TTextRecorder::TTextRecorder() : outer_(tActiveRecorder) { tActiveRecorder = this; }
TTextRecorder::~TTextRecorder() { tActiveRecorder = outer_; }

// ------------------------------------------------------------------ canvas

struct TCanvas::Stroke {
    uint32_t rgb;
    TPenMode mode;
    const bool* pattern;  // nullptr: solid
    int64_t period;
    bool On(int64_t k) const { return pattern == nullptr || pattern[k % period]; }
};

std::ostream& operator<<(std::ostream& os, const TCanvas::TPixelRef& p) {
    std::ios_base::fmtflags f = os.flags();
    os << "0x" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << TColor(p);
    os.flags(f);
    return os;
}

int32_t TCanvas::Width() const { return bmp_->width_; }
int32_t TCanvas::Height() const { return bmp_->height_; }

void TCanvas::ResetState() {
    Pen = TPen{};
    Brush = TBrush{};
    Font = TFont{};
    PenPos = TPoint{};
}

void TCanvas::Touched(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    ++bmp_->changes_;
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, Width());
    bottom = std::min<int64_t>(bottom, Height());
    if (left >= right || top >= bottom) return;
    TRect& a = bmp_->area_;
    if (a.Left >= a.Right || a.Top >= a.Bottom) {
        a = Rect(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom));
        return;
    }
    a.Left = std::min(a.Left, int32_t(left));
    a.Top = std::min(a.Top, int32_t(top));
    a.Right = std::max(a.Right, int32_t(right));
    a.Bottom = std::max(a.Bottom, int32_t(bottom));
}

void TCanvas::MoveTo(int32_t x, int32_t y) { PenPos = TPoint{x, y}; }

void TCanvas::LineTo(int32_t x, int32_t y) {
    TPoint from = PenPos;
    PenPos = TPoint{x, y};
    if (Pen.Style == psClear || Pen.Color == clNone) return;
    Stroke s{SwapRB(ColorToRGB(Pen.Color, clBlack)), Pen.Mode, nullptr, 1};
    switch (Pen.Style) {
        case psDot: s.pattern = kDot; s.period = 2; break;
        case psDash: s.pattern = kDash; s.period = 8; break;
        case psDashDot: s.pattern = kDashDot; s.period = 11; break;
        case psDashDotDot: s.pattern = kDashDotDot; s.period = 14; break;
        default: break;
    }
    const int64_t w = std::max<int32_t>(Pen.Width, 1);
    // A wide pen repeats the line beside itself across the shorter axis, so
    // that every pixel is touched once and not-xor stays reversible.
    const bool xMajor = Abs64(int64_t(x) - from.X) >= Abs64(int64_t(y) - from.Y);
    // Only the copies that can reach the raster are drawn.
    const int64_t qa = xMajor ? std::min(from.Y, y) : std::min(from.X, x);
    const int64_t qb = xMajor ? std::max(from.Y, y) : std::max(from.X, x);
    const int64_t dlo = std::max(-(w - 1) / 2, -qb);
    const int64_t dhi = std::min(w / 2, int64_t(xMajor ? Height() : Width()) - 1 - qa);
    bool changed = false;
    for (int64_t d = dlo; d <= dhi; ++d) {
        if (xMajor) changed |= Segment(from.X, int64_t(from.Y) + d, x, int64_t(y) + d, s);
        else changed |= Segment(int64_t(from.X) + d, from.Y, int64_t(x) + d, y, s);
    }
    // A line over pixels that have its colour already changes nothing (a
    // live trace at many samples per pixel does this most of the time), and
    // the screen need not be repainted for it.
    if (!changed) return;
    Touched(std::min<int64_t>(from.X, x) - w, std::min<int64_t>(from.Y, y) - w, std::max<int64_t>(from.X, x) + w + 1,
            std::max<int64_t>(from.Y, y) + w + 1);
}

void TCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TCanvas::Polyline(const TPoint* points, int32_t count) {
    if (points == nullptr || count < 2) return;
    TPoint saved = PenPos;
    MoveTo(points[0].X, points[0].Y);
    for (int32_t i = 1; i < count; ++i) LineTo(points[i].X, points[i].Y);
    PenPos = saved;
}

// Pixels k = 0 .. n-1 of the line from (x0, y0) towards (x1, y1), n being the
// longer side. Along the shorter side pixel k is offset by
// floor((2*k*a + n) / (2*n)), a being the shorter side's length: the exact
// position rounded, a half away from the start. Only the k whose pixel lies on
// the raster are visited; the rest are skipped arithmetically, so lines
// reaching far outside cost no more than their visible part.
bool TCanvas::Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Stroke& s) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = Abs64(dx), ady = Abs64(dy);
    const int64_t n = std::max(adx, ady);
    if (n == 0) return false;
    const bool xMajor = adx >= ady;
    const int64_t m0 = xMajor ? x0 : y0;
    const int64_t q0 = xMajor ? y0 : x0;
    const int64_t sm = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sq = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t a = xMajor ? ady : adx;
    const int64_t b = n;
    const int64_t M = xMajor ? Width() : Height();
    const int64_t Q = xMajor ? Height() : Width();
    if (M == 0 || Q == 0) return false;

    int64_t klo = 0, khi = n - 1;
    if (sm > 0) {
        klo = std::max(klo, -m0);
        khi = std::min(khi, M - 1 - m0);
    } else {
        klo = std::max(klo, m0 - (M - 1));
        khi = std::min(khi, m0);
    }
    // Offsets along the shorter side that stay on the raster.
    const int64_t tlo = sq > 0 ? -q0 : q0 - (Q - 1);
    const int64_t thi = sq > 0 ? Q - 1 - q0 : q0;
    if (a == 0) {
        if (tlo > 0 || thi < 0) return false;
    } else {
        // offset(k) >= t  <=>  k >= (2bt - b) / 2a;  offset(k) <= t  <=>  k < (2bt + b) / 2a
        klo = std::max(klo, CeilDiv(i128(2) * b * tlo - b, i128(2) * a));
        khi = std::min(khi, CeilDiv(i128(2) * b * thi + b, i128(2) * a) - 1);
    }
    if (klo > khi) return false;

    const i128 num = i128(2) * klo * a + b;
    int64_t off = int64_t(num / (i128(2) * b));
    int64_t rem = int64_t(num % (i128(2) * b));
    const int64_t twoA = 2 * a, twoB = 2 * b;
    uint32_t* const base = bmp_->pixels_.data();
    const int64_t W = Width();
    bool changed = false;
    for (int64_t k = klo; k <= khi; ++k) {
        if (s.On(k)) {
            const int64_t m = m0 + sm * k;
            const int64_t q = q0 + sq * off;
            const int64_t px = xMajor ? m : q;
            const int64_t py = xMajor ? q : m;
            uint32_t* const p = base + py * W + px;
            const uint32_t before = *p;
            Put(p, s.rgb, s.mode);
            changed |= ((*p ^ before) & kRGBMask) != 0;
        }
        rem += twoA;
        if (rem >= twoB) {
            rem -= twoB;
            ++off;
        }
    }
    return changed;
}

// The pixels from `from` to `to` inclusive (either direction) of one row
// (horizontal) or column, the pattern counted from `index0` at `from`.
void TCanvas::Span(bool horizontal, int64_t fixed, int64_t from, int64_t to, int64_t index0, const Stroke& s) {
    const int64_t fixedLimit = horizontal ? Height() : Width();
    const int64_t runLimit = horizontal ? Width() : Height();
    if (fixed < 0 || fixed >= fixedLimit) return;
    const int64_t lo = std::max<int64_t>(std::min(from, to), 0);
    const int64_t hi = std::min<int64_t>(std::max(from, to), runLimit - 1);
    uint32_t* const base = bmp_->pixels_.data();
    const int64_t W = Width();
    for (int64_t p = lo; p <= hi; ++p) {
        if (!s.On(index0 + Abs64(p - from))) continue;
        uint32_t* px = horizontal ? base + fixed * W + p : base + p * W + fixed;
        Put(px, s.rgb, s.mode);
    }
}

// Fills x1..x2-1, y1..y2-1 (already ordered).
void TCanvas::Fill(int64_t x1, int64_t y1, int64_t x2, int64_t y2, TColor color, TBrushStyle style, TPenMode mode) {
    if (style == bsClear || color == clNone) return;
    x1 = std::max<int64_t>(x1, 0);
    y1 = std::max<int64_t>(y1, 0);
    x2 = std::min<int64_t>(x2, Width());
    y2 = std::min<int64_t>(y2, Height());
    if (x1 >= x2 || y1 >= y2) return;
    const uint32_t rgb = SwapRB(ColorToRGB(color, clWhite));
    for (int64_t y = y1; y < y2; ++y) {
        uint32_t* row = bmp_->Row(int32_t(y));
        if (style == bsSolid && mode == pmCopy) {
            std::fill(row + x1, row + x2, rgb);
            continue;
        }
        for (int64_t x = x1; x < x2; ++x) {
            if (style == bsSolid || InHatch(style, x, y)) Put(row + x, rgb, mode);
        }
    }
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    int64_t t = std::min(y1, y2), b = std::max(y1, y2);
    if (l == r || t == b) return;
    if (Pen.Style == psClear || Pen.Color == clNone) {
        Fill(l, t, r, b, Brush.Color, Brush.Style, Pen.Mode);
        Touched(l, t, r, b);
        return;
    }
    Stroke s{SwapRB(ColorToRGB(Pen.Color, clBlack)), Pen.Mode, nullptr, 1};
    switch (Pen.Style) {
        case psDot: s.pattern = kDot; s.period = 2; break;
        case psDash: s.pattern = kDash; s.period = 8; break;
        case psDashDot: s.pattern = kDashDot; s.period = 11; break;
        case psDashDotDot: s.pattern = kDashDotDot; s.period = 14; break;
        default: break;
    }
    // Rings of the outline from the bounds inwards, each walked clockwise
    // from its top-left corner with the pattern running on.
    const int64_t rings = std::min<int64_t>(std::max<int32_t>(Pen.Width, 1), (std::min(r - l, b - t) + 1) / 2);
    // Ring i has its sides at x = l + i and r - 1 - i, y = t + i and b - 1 - i;
    // only the rings with a side on the raster are walked, each once.
    const int64_t W = Width(), H = Height();
    std::pair<int64_t, int64_t> visible[] = {{-l, W - 1 - l}, {r - W, r - 1}, {-t, H - 1 - t}, {b - H, b - 1}};
    std::sort(std::begin(visible), std::end(visible));
    int64_t next = 0;
    for (const auto& [from, to] : visible) {
        for (int64_t i = std::max(from, next); i <= std::min(to, rings - 1); ++i) {
            const int64_t L = l + i, T = t + i, R = r - i, B = b - i;
            const int64_t w = R - L, h = B - T;
            Span(true, T, L, R - 1, 0, s);
            if (h > 1) Span(false, R - 1, T + 1, B - 1, w, s);
            if (h > 1 && w > 1) Span(true, B - 1, R - 2, L, w + h - 1, s);
            if (w > 1 && h > 2) Span(false, L, B - 2, T + 1, w + h - 1 + w - 1, s);
        }
        next = std::max(next, to + 1);
    }
    Fill(l + rings, t + rings, r - rings, b - rings, Brush.Color, Brush.Style, Pen.Mode);
    Touched(l, t, r, b);
}

void TCanvas::FillRect(const TRect& rc) {
    int64_t l = std::min(rc.Left, rc.Right), r = std::max(rc.Left, rc.Right);
    int64_t t = std::min(rc.Top, rc.Bottom), b = std::max(rc.Top, rc.Bottom);
    Fill(l, t, r, b, Brush.Color, Brush.Style, pmCopy);
    Touched(l, t, r, b);
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    const int64_t t = std::min(y1, y2), b = std::max(y1, y2);
    if (l == r || t == b) return;
    // Pixel (x, y) is inside when its centre lies in the ellipse inscribed in
    // the box; a row's inside pixels form one span. An inside pixel belongs to
    // the outline when a 4-neighbour is outside.
    const double w = double(r - l), h = double(b - t);
    const double cx2 = double(l + r), cy2 = double(t + b);
    struct RowSpan {
        int64_t lo, hi;  // empty when lo > hi
    };
    auto span = [&](int64_t y) -> RowSpan {
        const double v = (2.0 * double(y) + 1.0 - cy2) / h;
        if (!(std::fabs(v) <= 1.0)) return {1, 0};
        const double half = w * std::sqrt(1.0 - v * v);
        return {int64_t(std::ceil((cx2 - 1.0 - half) / 2.0)), int64_t(std::floor((cx2 - 1.0 + half) / 2.0))};
    };
    const bool pen = Pen.Style != psClear && Pen.Color != clNone;
    const bool brush = Brush.Style != bsClear && Brush.Color != clNone;
    const uint32_t penRGB = SwapRB(ColorToRGB(Pen.Color, clBlack));
    const uint32_t brushRGB = SwapRB(ColorToRGB(Brush.Color, clWhite));
    const int64_t y0 = std::max<int64_t>(t, 0), y1e = std::min<int64_t>(b, Height());
    const int64_t W = Width();
    for (int64_t y = y0; y < y1e; ++y) {
        const RowSpan cur = span(y);
        if (cur.lo > cur.hi) continue;
        const RowSpan up = span(y - 1), down = span(y + 1);
        int64_t inLo = cur.lo + 1, inHi = cur.hi - 1;
        if (up.lo > up.hi || down.lo > down.hi) {
            inLo = 1;
            inHi = 0;
        } else {
            inLo = std::max({inLo, up.lo, down.lo});
            inHi = std::min({inHi, up.hi, down.hi});
        }
        uint32_t* row = bmp_->Row(int32_t(y));
        const int64_t xa = std::max<int64_t>(cur.lo, 0), xb = std::min<int64_t>(cur.hi, W - 1);
        for (int64_t x = xa; x <= xb; ++x) {
            const bool interior = x >= inLo && x <= inHi;
            if (interior || !pen) {
                if (brush && (Brush.Style == bsSolid || InHatch(Brush.Style, x, y))) Put(row + x, brushRGB, Pen.Mode);
            } else {
                Put(row + x, penRGB, Pen.Mode);
            }
        }
    }
    Touched(l, t, r, b);
}

std::string FontFace(const std::string& name) {
    if (name.empty() || SameName(name, "default")) return "Sans";
    if (SameName(name, "MS Sans Serif")) return WindowFace();
    return name;
}

double FontPixels(int32_t size) { return PointSize(size) * 96.0 / 72.0; }

TSize TCanvas::TextExtent(const std::string& text) const {
    std::lock_guard<std::mutex> hold(Engine().Lock());
    Layout layout(Font, text);
    return TSize{layout.Logical().width, layout.Logical().height};
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    TTextCall call{this, x, y, text, Font.Name, Font.Size, Font.Color, Font.Style, Brush.Style, Brush.Color};
    if (textLog_ != nullptr) textLog_->push_back(call);
    if (tActiveRecorder != nullptr) tActiveRecorder->log_.push_back(std::move(call));

    std::lock_guard<std::mutex> hold(Engine().Lock());
    Layout layout(Font, text);
    const PangoRectangle& box = layout.Logical();
    const int64_t right = int64_t(x) + box.width, bottom = int64_t(y) + box.height;
    PenPos = TPoint{int32_t(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)), y};
    if (text.empty()) return;
    if (Brush.Style != bsClear) Fill(x, y, right, bottom, Brush.Color, bsSolid, pmCopy);
    const bool visible = right > 0 && bottom > 0 && x < Width() && y < Height();
    if (visible && Font.Color != clNone) {
        const TColor c = ColorToRGB(Font.Color, clBlack);
        cairo_surface_t* surface = bmp_->Surface();
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, Red(c) / 255.0, Green(c) / 255.0, Blue(c) / 255.0);
        cairo_move_to(cr, double(x) - box.x, double(y) - box.y);
        pango_cairo_show_layout(cr, layout.Get());
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    // The glyphs may reach outside the logical box (and a pixel further by
    // their edges' shading).
    const PangoRectangle& ink = layout.Ink();
    const int64_t inkLeft = int64_t(x) - box.x + ink.x, inkTop = int64_t(y) - box.y + ink.y;
    Touched(std::min<int64_t>(x, inkLeft - 1), std::min<int64_t>(y, inkTop - 1),
            std::max<int64_t>(right, inkLeft + ink.width + 1), std::max<int64_t>(bottom, inkTop + ink.height + 1));
}

TColor TCanvas::GetPixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return clNone;
    return SwapRB(bmp_->Row(y)[x] & kRGBMask);
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor c) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || c == clNone) return;
    bmp_->Row(y)[x] = SwapRB(ColorToRGB(c, clBlack));
    Touched(x, y, int64_t(x) + 1, int64_t(y) + 1);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& src, const TRect& source) {
    const int64_t dw = dest.Width(), dh = dest.Height(), sw = source.Width(), sh = source.Height();
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    const bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    const int64_t dl = std::min(dest.Left, dest.Right), dt = std::min(dest.Top, dest.Bottom);
    const int64_t sl = std::min(source.Left, source.Right), st = std::min(source.Top, source.Bottom);
    const int64_t adw = Abs64(dw), adh = Abs64(dh), asw = Abs64(sw), ash = Abs64(sh);

    // Destination pixel i of a run takes source pixel (2i + 1) * s / (2d):
    // the one under its centre.
    auto sourceIndex = [](int64_t i, int64_t s, int64_t d, bool flip) {
        int64_t j = int64_t((i128(2) * i + 1) * s / (i128(2) * d));
        return flip ? s - 1 - j : j;
    };
    const int64_t ix0 = std::max<int64_t>(0, -dl), ix1 = std::min<int64_t>(adw, int64_t(Width()) - dl);
    const int64_t iy0 = std::max<int64_t>(0, -dt), iy1 = std::min<int64_t>(adh, int64_t(Height()) - dt);
    if (ix0 >= ix1 || iy0 >= iy1) return;

    const int32_t SW = src.Width(), SH = src.Height();
    const uint32_t* srcPixels = src.bmp_->pixels_.data();
    std::vector<uint32_t> snapshot;
    if (src.bmp_ == bmp_) {
        // Same raster: read from a copy so overlapping areas copy as a whole.
        snapshot = bmp_->pixels_;
        srcPixels = snapshot.data();
    }
    std::vector<int64_t> columns(size_t(ix1 - ix0));
    for (int64_t i = ix0; i < ix1; ++i) columns[size_t(i - ix0)] = sl + sourceIndex(i, asw, adw, flipX);
    for (int64_t i = iy0; i < iy1; ++i) {
        const int64_t sy = st + sourceIndex(i, ash, adh, flipY);
        if (sy < 0 || sy >= SH) continue;
        const uint32_t* srow = srcPixels + sy * SW;
        uint32_t* drow = bmp_->Row(int32_t(dt + i));
        for (int64_t ix = ix0; ix < ix1; ++ix) {
            const int64_t sx = columns[size_t(ix - ix0)];
            if (sx >= 0 && sx < SW) drow[dl + ix] = srow[sx];
        }
    }
    Touched(dl + ix0, dt + iy0, dl + ix1, dt + iy1);
}

void TCanvas::Draw(int32_t x, int32_t y, const TBitmap& picture) {
    CopyRect(Bounds(x, y, picture.Width(), picture.Height()), picture.Canvas(), Rect(0, 0, picture.Width(), picture.Height()));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& picture) {
    CopyRect(dest, picture.Canvas(), Rect(0, 0, picture.Width(), picture.Height()));
}

// ------------------------------------------------------------------ bitmap

TBitmap::TBitmap() : canvas_(*this) {}

TBitmap::TBitmap(int32_t width, int32_t height) : canvas_(*this) { SetSize(width, height); }

TBitmap::~TBitmap() { DropSurface(); }

TBitmap::TBitmap(const TBitmap& o) : width_(o.width_), height_(o.height_), pixels_(o.pixels_), canvas_(*this) {}

TBitmap& TBitmap::operator=(const TBitmap& o) {
    if (this != &o) {
        DropSurface();
        width_ = o.width_;
        height_ = o.height_;
        pixels_ = o.pixels_;
        canvas_.ResetState();
        ChangedWhole();
    }
    return *this;
}

TBitmap::TBitmap(TBitmap&& o) noexcept
    : width_(o.width_), height_(o.height_), pixels_(std::move(o.pixels_)), canvas_(*this) {
    o.DropSurface();
    o.width_ = o.height_ = 0;
    o.pixels_.clear();
    ++o.changes_;
}

TBitmap& TBitmap::operator=(TBitmap&& o) noexcept {
    if (this != &o) {
        DropSurface();
        o.DropSurface();
        width_ = o.width_;
        height_ = o.height_;
        pixels_ = std::move(o.pixels_);
        o.width_ = o.height_ = 0;
        o.pixels_.clear();
        ++o.changes_;
        canvas_.ResetState();
        ChangedWhole();
    }
    return *this;
}

void TBitmap::SetSize(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("Bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is too large (at most " + std::to_string(kMaxSide) + " pixels a side)");
    }
    if (width == width_ && height == height_) return;
    DropSurface();
    pixels_.assign(size_t(width) * size_t(height), kRGBMask);
    width_ = width;
    height_ = height;
    ChangedWhole();
}

void TBitmap::ChangedWhole() {
    ++changes_;
    area_ = Rect(0, 0, width_, height_);
}

TRect TBitmap::ChangedSince(uint64_t since) const {
    if (since == changes_) return TRect{};
    if (since >= areaFrom_ && since < changes_) return area_;
    return Rect(0, 0, width_, height_);
}

void TBitmap::RestartChangedArea() const {
    areaFrom_ = changes_;
    area_ = TRect{};
}

void TBitmap::DropSurface() const {
    if (surface_ != nullptr) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
}

cairo_surface_t* TBitmap::Surface() const {
    if (surface_ == nullptr) {
        if (Empty()) {
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0);
        } else {
            surface_ = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels_.data())), CAIRO_FORMAT_RGB24, width_,
                height_, Stride());
        }
    }
    // The canvas writes the raster directly; Cairo must not trust anything
    // it may have cached about it.
    cairo_surface_mark_dirty(surface_);
    return surface_;
}

cairo_surface_t* TBitmap::CopySurface() const {
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS || Empty()) return copy;
    cairo_surface_flush(copy);
    unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int32_t y = 0; y < height_; ++y) std::memcpy(data + size_t(y) * size_t(stride), Row(y), size_t(Stride()));
    cairo_surface_mark_dirty(copy);
    return copy;
}

void TBitmap::CopyToRGB(uint8_t* dst, int32_t dstStride) const {
    for (int32_t y = 0; y < height_; ++y) {
        const uint32_t* row = Row(y);
        uint8_t* out = dst + size_t(y) * size_t(dstStride);
        for (int32_t x = 0; x < width_; ++x) {
            out[3 * x] = uint8_t(row[x] >> 16);
            out[3 * x + 1] = uint8_t(row[x] >> 8);
            out[3 * x + 2] = uint8_t(row[x]);
        }
    }
}

bool TBitmap::SaveToPng(const std::string& path) const {
    if (Empty()) return false;
    cairo_surface_t* s = Surface();
    cairo_surface_flush(s);
    return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool TBitmap::LoadFromPng(const std::string& path) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return false;
    }
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    if (w > kMaxSide || h > kMaxSide) {
        cairo_surface_destroy(png);
        return false;
    }
    TBitmap loaded(w, h);
    if (!loaded.Empty()) {
        cairo_surface_t* target = loaded.Surface();
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        loaded.DropSurface();
    }
    cairo_surface_destroy(png);
    DropSurface();
    width_ = loaded.width_;
    height_ = loaded.height_;
    pixels_ = std::move(loaded.pixels_);
    ChangedWhole();
    return true;
}

}  // namespace ui

#if defined(__SANITIZE_ADDRESS__)
// fontconfig links its patterns by self-relative offsets instead of pointers,
// so LeakSanitizer cannot see that the font caches are still reachable and
// reports them as leaks in every program that draws text. Defined here, in
// the file every such program links, rather than in each test.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
