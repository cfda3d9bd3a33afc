/*
 * Keeps the main window's XPM pictures in one table in image-index order. It hands them out by
 * index with bounds checks, or loads them all into an image list. The included files define the
 * string arrays the table names; being inside the anonymous namespace, they are private to this
 * file.
 */
#include "forms/glyphs.h"

namespace forms {

namespace {

#include "forms/glyphs/00_open.xpm"
#include "forms/glyphs/01_start.xpm"
#include "forms/glyphs/02_stop.xpm"
#include "forms/glyphs/03_about.xpm"
#include "forms/glyphs/04_back.xpm"
#include "forms/glyphs/05_forward.xpm"
#include "forms/glyphs/06_export.xpm"
#include "forms/glyphs/07_gototime.xpm"
#include "forms/glyphs/08_calibrate.xpm"
#include "forms/glyphs/09_gotomarker.xpm"
#include "forms/glyphs/10_save.xpm"
#include "forms/glyphs/11_eventeditor.xpm"
#include "forms/glyphs/12_fragment.xpm"
#include "forms/glyphs/13_spectrum.xpm"
#include "forms/glyphs/14_histogram.xpm"
#include "forms/glyphs/15_rhythmogram.xpm"
#include "forms/glyphs/16_description.xpm"
#include "forms/glyphs/17_settings.xpm"
#include "forms/glyphs/18_pause.xpm"
#include "forms/glyphs/19_interval.xpm"
#include "forms/glyphs/20_smooth.xpm"
#include "forms/glyphs/21_spreadsheet.xpm"
#include "forms/glyphs/22_combined.xpm"

// A picture as its string array together with the number of strings, which AddXpm needs.
struct Glyph {
    const char* const* xpm;
    std::size_t lines;
};

// N is deduced from the array's type, so each entry's string count follows its XPM file without
// being counted by hand.
template <std::size_t N>
constexpr Glyph Entry(const char* const (&xpm)[N]) {
    return Glyph{xpm, N};
}

// In image-index order; the tool bar and menu descriptions refer to these
// positions.
constexpr Glyph kGlyphs[] = {
    Entry(open_xpm),       Entry(start_xpm),       Entry(stop_xpm),        Entry(about_xpm),
    Entry(back_xpm),       Entry(forward_xpm),     Entry(export_xpm),      Entry(gototime_xpm),
    Entry(calibrate_xpm),  Entry(gotomarker_xpm),  Entry(save_xpm),        Entry(eventeditor_xpm),
    Entry(fragment_xpm),   Entry(spectrum_xpm),    Entry(histogram_xpm),   Entry(rhythmogram_xpm),
    Entry(description_xpm), Entry(settings_xpm),   Entry(pause_xpm),       Entry(interval_xpm),
    Entry(smooth_xpm),     Entry(spreadsheet_xpm), Entry(combined_xpm),
};

// The count is derived from the table, so the static_assert below fails the build when a glyph is
// added or removed and the index range changes.
constexpr int kCount = int(sizeof(kGlyphs) / sizeof(kGlyphs[0]));
static_assert(kCount == 23, "the main window's tool bar uses image indices 0..22");

}  // namespace

const char* const* MainGlyph(int index) {
    // A negative or too-large index yields nullptr instead of reading past the table.
    if (index < 0 || index >= kCount) return nullptr;
    return kGlyphs[index].xpm;
}

std::size_t MainGlyphLines(int index) {
    // Same bounds rule as MainGlyph, with 0 as the out-of-range answer.
    if (index < 0 || index >= kCount) return 0;
    return kGlyphs[index].lines;
}

int MainGlyphCount() { return kCount; }

void FillMainImageList(ui::TImageList& list) {
    // Clearing first keeps image index i equal to glyph i even when the list already held
    // pictures.
    list.Clear();
    list.SetWidth(16);
    list.SetHeight(16);
    // Each glyph is added in table order, so list position and table index match.
    for (const Glyph& g : kGlyphs) list.AddXpm(g.xpm, g.lines);
}

}  // namespace forms
