#pragma once
// The 23 pictures of the main window's image list, shared by its tool bar
// buttons and menu items through their image indices.

#include <cstddef>

#include "ui/menus.h"

namespace forms {

// Index -> picture:
//   0 open a recording        8 calibration            16 show the description
//   1 start                   9 go to the marker       17 settings
//   2 stop                   10 save (every save and   18 pause
//   3 about                     the event mark)        19 interval selection
//   4 back one page          11 event editor           20 smooth replay
//   5 forward one page       12 fragment plot          21 export to a spreadsheet
//   6 export                 13 spectral analysis      22 combined plot
//   7 go to a time           14 histogram
//                            15 rhythmogram

// The glyph in XPM form (header, colours, 16 rows of 16 pixels; "None" marks
// the background, and the bottom-left pixel is always background so the image
// list's corner rule makes it transparent). nullptr for an index outside
// 0..MainGlyphCount()-1.
const char* const* MainGlyph(int index);
// The number of strings in MainGlyph(index); 0 outside the range.
std::size_t MainGlyphLines(int index);
int MainGlyphCount();

// Empties the list, sets it to 16 x 16 and adds the glyphs in index order,
// so that image index i is glyph i whatever the list held before.
void FillMainImageList(ui::TImageList& list);

}  // namespace forms
