#pragma once
// Off-screen pictures: a 32-bit raster (TBitmap) and the canvas that draws
// on it with a pen, a brush and a font (TCanvas).
//
// Drawing rules every chart relies on:
// - Coordinates count from the top-left pixel, x to the right, y downwards.
//   Everything is clipped to the raster; coordinates far outside it (any
//   int32 value) are safe and cost nothing.
// - LineTo draws from PenPos to (x, y) without the end point and moves
//   PenPos there. Pixel k of a line (k = 0 at the start) lies k steps along
//   the longer axis; along the shorter axis it is offset by k * d / n
//   rounded to the nearest whole pixel, a half away from the start.
// - Pen styles are counted from the start of each line: psDot is one pixel
//   on, one off; psDash 6 on, 2 off; psDashDot 6 on, 2 off, 1 on, 2 off;
//   psDashDotDot 6 on, 2 off, 1 on, 2 off, 1 on, 2 off; psClear draws nothing.
// - Pen modes combine the pen colour with the pixel beneath, byte by byte
//   (pmNotXor: NOT(pen XOR pixel), so a line drawn twice restores the
//   picture). They apply to lines and to the outline and the fill of
//   Rectangle and Ellipse, not to FillRect, text, Pixels or CopyRect.
// - Rectangle(x1, y1, x2, y2) covers x1..x2-1 and y1..y2-1 (corners in any
//   order): the outline with the pen (Width pixels wide, inside the bounds),
//   the rest with the brush. With a clear pen the brush fills all of it.
// - TextOut(x, y, s) puts the top-left corner of the text box (TextExtent)
//   at (x, y); while the brush is not clear the box is first filled with the
//   brush colour. Text is UTF-8 on one line (line breaks and invalid bytes are
//   drawn as substitute glyphs), shaped by Pango and drawn by Cairo with
//   greyscale anti-aliasing at 96 dpi, independent of the desktop settings.
//   TextOut leaves PenPos at (x + TextWidth(s), y).
// - Font names resolve through fontconfig ("Arial" gives Liberation Sans);
//   "default" or an empty name gives the desktop's sans-serif face. Size is
//   in points; 0 means 10 points, a negative size counts as its magnitude,
//   and sizes are limited to 1000 points.
// - Colours are TColor values (colors.h); clNone draws nothing, clDefault
//   draws black for the pen and the font and white for the brush.

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

#include "ui/colors.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class TCanvas;
class TBitmap;

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom are excluded from the area.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int64_t Width() const { return int64_t(Right) - Left; }
    int64_t Height() const { return int64_t(Bottom) - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int32_t x, int32_t y) { return TPoint{x, y}; }
inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TRect{left, top, right, bottom};
}
// Right and Bottom saturate at the int32 limits.
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    auto end = [](int64_t v) { return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); };
    return TRect{left, top, end(int64_t(left) + width), end(int64_t(top) + height)};
}

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// Result per colour byte, P = pen, D = pixel beneath.
enum TPenMode : uint8_t {
    pmBlack,        // 0
    pmWhite,        // 1
    pmNop,          // D
    pmNot,          // NOT D
    pmCopy,         // P
    pmNotCopy,      // NOT P
    pmMergePenNot,  // P OR NOT D
    pmMaskPenNot,   // P AND NOT D
    pmMergeNotPen,  // NOT P OR D
    pmMaskNotPen,   // NOT P AND D
    pmMerge,        // P OR D
    pmNotMerge,     // NOT (P OR D)
    pmMask,         // P AND D
    pmNotMask,      // NOT (P AND D)
    pmXor,          // P XOR D
    pmNotXor,       // NOT (P XOR D)
};

// Hatched brushes draw 8-pixel-spaced lines in the brush colour aligned to
// the raster's origin and leave the pixels between them alone.
enum TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// Bit i of the set's byte stands for style i (bold 1, italic 2, underline 4,
// strike-out 8), as the settings file stores it.
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles) bits_ |= Bit(s);
    }
    // Bits 4..7 carry no style and are dropped.
    static constexpr TFontStyles FromByte(uint8_t b) {
        TFontStyles r;
        r.bits_ = uint8_t(b & 0x0F);
        return r;
    }
    constexpr uint8_t ToByte() const { return bits_; }
    constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr void Include(TFontStyle s) { bits_ |= Bit(s); }
    constexpr void Exclude(TFontStyle s) { bits_ &= uint8_t(~Bit(s)); }
    constexpr TFontStyles operator+(TFontStyle s) const { TFontStyles r = *this; r.Include(s); return r; }
    constexpr TFontStyles operator-(TFontStyle s) const { TFontStyles r = *this; r.Exclude(s); return r; }
    friend constexpr bool operator==(const TFontStyles&, const TFontStyles&) = default;

private:
    static constexpr uint8_t Bit(TFontStyle s) { return uint8_t(1u << (unsigned(s) & 7u)); }
    uint8_t bits_ = 0;
};

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    int32_t Width = 1;  // values below 1 draw 1 pixel wide
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFont {
    std::string Name = "default";
    int32_t Size = 0;  // points
    TColor Color = clWindowText;
    TFontStyles Style;
};

// The installed family that a font named `name` is drawn with, on the
// raster and on the screen alike. The windows are laid out for "MS Sans
// Serif", a face Linux does not have, and fontconfig's stand-in for it is
// usually far wider; the program maps that name itself to Liberation Sans
// (Arial's metrics, which are close to MS Sans Serif's), or Arimo or Arial
// when that is missing, so that the layouts hold whatever the user's
// fontconfig prefers. "default" or an empty name give "Sans"; any other
// name is left to fontconfig.
std::string FontFace(const std::string& name);
// The em height in pixels of a font of `size` points (as TFont::Size
// counts them) at the 96 dpi of every layout: 8 points are 10.67 pixels.
double FontPixels(int32_t size);

// One TextOut call as tests see it: where, what, and with which font and
// brush (the colours as they were set, not resolved).
struct TTextCall {
    const TCanvas* Canvas = nullptr;
    int32_t X = 0;
    int32_t Y = 0;
    std::string Text;
    std::string FontName;
    int32_t FontSize = 0;
    TColor FontColor = 0;
    TFontStyles FontStyle;
    TBrushStyle BrushStyle = bsSolid;
    TColor BrushColor = 0;
};
using TTextLog = std::vector<TTextCall>;

// While a recorder lives, every TextOut of this thread, on any canvas,
// also appends to it (the innermost recorder when they nest). Charts that
// lay a fresh bitmap can thus be checked without reaching their canvas.
class TTextRecorder {
public:
    TTextRecorder();
    ~TTextRecorder();
    TTextRecorder(const TTextRecorder&) = delete;
    TTextRecorder& operator=(const TTextRecorder&) = delete;
    const TTextLog& Calls() const { return log_; }
    void Clear() { log_.clear(); }

private:
    friend class TCanvas;
    TTextLog log_;
    TTextRecorder* outer_;
};

class TCanvas {
public:
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    int32_t Width() const;
    int32_t Height() const;

    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    // MoveTo(x1, y1), then LineTo(x2, y2).
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Lines through the points in order, each without its end point, as a
    // chain of LineTo; PenPos is left unchanged.
    void Polyline(const TPoint* points, int32_t count);
    void Polyline(const std::vector<TPoint>& points) { Polyline(points.data(), int32_t(points.size())); }

    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills with the brush, no outline; nothing while the brush is clear.
    void FillRect(const TRect& r);
    void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { FillRect(Rect(x1, y1, x2, y2)); }
    // The ellipse inscribed in the box x1..x2-1, y1..y2-1: a one-pixel
    // outline with the pen (solid unless the pen is clear), inside with the
    // brush.
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }

    void TextOut(int32_t x, int32_t y, const std::string& text);
    TSize TextExtent(const std::string& text) const;
    int32_t TextWidth(const std::string& text) const { return TextExtent(text).cx; }
    int32_t TextHeight(const std::string& text) const { return TextExtent(text).cy; }

    // Outside the raster a read gives clNone and a write does nothing.
    TColor GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TColor c);

    class TPixelRef {
    public:
        operator TColor() const { return canvas_.GetPixel(x_, y_); }
        TPixelRef& operator=(TColor c) { canvas_.SetPixel(x_, y_, c); return *this; }
        TPixelRef& operator=(const TPixelRef& o) { return *this = TColor(o); }
        friend std::ostream& operator<<(std::ostream& os, const TPixelRef& p);

    private:
        friend class TCanvas;
        TPixelRef(TCanvas& c, int32_t x, int32_t y) : canvas_(c), x_(x), y_(y) {}
        TCanvas& canvas_;
        int32_t x_, y_;
    };
    // canvas.Pixels(x, y) = clRed;  TColor c = canvas.Pixels(x, y);
    TPixelRef Pixels(int32_t x, int32_t y) { return TPixelRef(*this, x, y); }
    TColor Pixels(int32_t x, int32_t y) const { return GetPixel(x, y); }

    // Copies the pixels of `source` on `src` into `dest` on this canvas,
    // scaled to the nearest pixel when the sizes differ and mirrored when one
    // rectangle is given right-to-left (or bottom-to-top) and the other not.
    // Source and destination may be the same canvas and overlap. Pixels whose
    // source lies outside the source raster are left unchanged.
    void CopyRect(const TRect& dest, const TCanvas& src, const TRect& source);
    void Draw(int32_t x, int32_t y, const TBitmap& picture);
    void StretchDraw(const TRect& dest, const TBitmap& picture);

    // Attaches a log that every TextOut on this canvas appends to (nullptr
    // detaches). The log stays attached when the bitmap is resized or
    // assigned.
    void SetTextLog(TTextLog* log) { textLog_ = log; }

    // Pen, brush, font and PenPos back to the class library's defaults.
    void ResetState();

private:
    friend class TBitmap;
    explicit TCanvas(TBitmap& owner) : bmp_(&owner) {}
    struct Stroke;
    // Returns whether any pixel took a new value.
    bool Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Stroke& s);
    void Span(bool horizontal, int64_t fixed, int64_t from, int64_t to, int64_t index0, const Stroke& s);
    void Fill(int64_t x1, int64_t y1, int64_t x2, int64_t y2, TColor color, TBrushStyle style, TPenMode mode);
    // A change of the pixels within left..right-1, top..bottom-1 (any
    // values; what lies off the raster is ignored).
    void Touched(int64_t left, int64_t top, int64_t right, int64_t bottom);

    TBitmap* bmp_;
    TTextLog* textLog_ = nullptr;
};

class TBitmap {
public:
    TBitmap();
    TBitmap(int32_t width, int32_t height);
    ~TBitmap();
    // A copy gets the pixels; its canvas starts from the defaults.
    TBitmap(const TBitmap& o);
    TBitmap& operator=(const TBitmap& o);
    TBitmap(TBitmap&& o) noexcept;
    TBitmap& operator=(TBitmap&& o) noexcept;
    void Assign(const TBitmap& o) { *this = o; }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // A new size gives an all-white raster (the old picture is gone); the
    // same size keeps the picture. Negative sizes count as 0; a side above
    // 32767 pixels throws std::invalid_argument.
    void SetSize(int32_t width, int32_t height);
    void SetWidth(int32_t width) { SetSize(width, height_); }
    void SetHeight(int32_t height) { SetSize(width_, height); }

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }

    // The raster, row by row from the top: each pixel one native-endian
    // uint32_t 0x??RRGGBB (Cairo's RGB24; the top byte means nothing).
    // Stride() is in bytes and equals Width() * 4.
    const uint32_t* Data() const { return pixels_.data(); }
    int32_t Stride() const { return width_ * 4; }
    // Packed 8-bit R, G, B per pixel, `dstStride` bytes per row (as a
    // GdkPixbuf without alpha wants it).
    void CopyToRGB(uint8_t* dst, int32_t dstStride) const;
    // Grows by one with every change of the pixels (drawing, SetSize,
    // assignment), so a screen peer can tell when to repaint.
    uint64_t ChangeCount() const { return changes_; }
    // The box of the pixels changed since the change count was `since`:
    // empty when nothing changed since, the whole raster when `since` lies
    // before the start of the area kept (RestartChangedArea). A screen peer
    // repaints only this part.
    TRect ChangedSince(uint64_t since) const;
    // The area kept from now on covers only later changes; the screen peer
    // calls this when it has taken the area. Another reader whose count is
    // older then gets the whole raster, which is never wrong.
    void RestartChangedArea() const;

    // A Cairo image surface (CAIRO_FORMAT_RGB24) over this raster, owned by
    // the bitmap and valid until the next SetSize or assignment. Call
    // cairo_surface_flush before reading it, as always with Cairo.
    cairo_surface_t* Surface() const;
    // A new surface holding a copy of the picture; the caller destroys it.
    cairo_surface_t* CopySurface() const;

    // PNG through Cairo's own writer; false when the file cannot be written
    // or the bitmap is empty.
    bool SaveToPng(const std::string& path) const;
    // Replaces the picture by a PNG file's (transparent parts over white);
    // false, and the bitmap unchanged, when the file cannot be read.
    bool LoadFromPng(const std::string& path);

private:
    friend class TCanvas;
    uint32_t* Row(int32_t y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint32_t* Row(int32_t y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    void DropSurface() const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
    uint64_t changes_ = 0;
    void ChangedWhole();
    // The box of the changes made since the count was areaFrom_.
    mutable TRect area_{};
    mutable uint64_t areaFrom_ = 0;
    mutable cairo_surface_t* surface_ = nullptr;
    TCanvas canvas_;
};

}  // namespace ui
