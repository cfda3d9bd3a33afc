#pragma once
// What GTK 2's default theme puts around text in each kind of control, in
// pixels, for the layout tests that run without a display.
//
// How these were measured: each control's peer was made on a form in the
// window font (the mapped "MS Sans Serif", 8 points) under Xvfb, and GTK
// asked for the size it wants (gtk_widget_size_request with the control's
// own size request unset), and for the area a frame and a notebook give
// their children. A "line" is the height of one line of text in the
// control's font as TextExtent gives it (13 pixels in the window font).
// tests/gui (LayoutRoom) measures them again on a display and fails when
// GTK no longer agrees.

#include <algorithm>

namespace gtkroom {

// Check boxes: the indicator (13) with its spacing (3 x 2) and the focus line
// with its padding (1 + 1) before the text, line and padding after it.
constexpr int kCheckRoom = 23;
// Buttons: border, focus line, focus padding and inner border on each side;
// a default button has one more pixel of frame on each side; a glyph stands
// 2 pixels before its caption.
constexpr int kButtonRoom = 10;
constexpr int kDefaultButtonRoom = 12;
constexpr int kGlyphSpacing = 2;
// Group titles: frame thickness and title padding.
constexpr int kGroupTitleRoom = 10;
// Tabs: border, frame and focus on each side of the caption; the strip
// keeps room for its two scroll arrows.
constexpr int kTabRoom = 12;
constexpr int kTabArrows = 2 * 16;

// Heights GTK needs to show a line of text whole.
// An entry or a spin button: the line, inner border 2 and frame 2 above and
// below.
constexpr int kEntryRoom = 8;
// A drop-down list (also a colour box): the line inside a button with its
// own frame and focus line.
constexpr int kListRoom = 12;
// A combo box one can type into: its entry and a border, and never lower
// than its arrow button.
constexpr int kComboEntryRoom = 10;
constexpr int kComboEntryLeast = 25;

inline int EntryHeight(int line) { return line + kEntryRoom; }
inline int ListHeight(int line) { return line + kListRoom; }
inline int ComboEntryHeight(int line) { return std::max(line + kComboEntryRoom, kComboEntryLeast); }

// Frames. A group box's children stand below its title's line (or its frame
// line when it has no title) and the frame line's width in from the other
// sides; a page control's pages stand below the tab strip, which is the tab
// caption's line and kTabStripRoom high, and the frame line in from the other
// sides.
constexpr int kFrameLine = 2;
constexpr int kTabStripRoom = 12;

}  // namespace gtkroom
