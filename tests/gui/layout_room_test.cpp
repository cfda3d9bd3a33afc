// The room GTK takes around text, which the display-free layout test
// (tests/captions) holds as facts, measured again from the peers on a real
// display in the window font.

#include <gtest/gtest.h>

#include <string>

#include "forms/frame.h"
#include "tests/gui/display.h"
#include "tests/support/gtk_room.h"
#include "ui/testing.h"
#include "ui/ui.h"

using namespace ui;
using display::Drain;
using display::W;

namespace {

class LayoutRoom : public ui::testing::UiTest {};

// The size GTK wants for a widget, whatever size the control asks for.
GtkRequisition Natural(GtkWidget* w) {
    gint width = 0, height = 0;
    gtk_widget_get_size_request(w, &width, &height);
    gtk_widget_set_size_request(w, -1, -1);
    GtkRequisition r{};
    gtk_widget_size_request(w, &r);
    gtk_widget_set_size_request(w, width, height);
    return r;
}

// Where a container's child area lies within its own box.
struct Inset {
    int left, top, right, bottom;
    bool operator==(const Inset&) const = default;
};

Inset InsetOf(GtkWidget* outer, GtkWidget* inner) {
    const GtkAllocation& o = outer->allocation;
    const GtkAllocation& i = inner->allocation;
    return {i.x - o.x, i.y - o.y, (o.x + o.width) - (i.x + i.width), (o.y + o.height) - (i.y + i.height)};
}

void PrintTo(const Inset& i, std::ostream* os) {
    *os << i.left << "," << i.top << "," << i.right << "," << i.bottom;
}

TEST_F(LayoutRoom, TheFactsOfTheLayoutTestHoldOnTheScreen) {
    TForm f(nullptr);
    f.SetFont(forms::kWindowFont);
    f.SetBounds(10, 10, 500, 400);
    TBitmap raster(1, 1);
    raster.Canvas().Font = f.Font();
    const int line = raster.Canvas().TextExtent("Xy").cy;
    auto place = [&f](TControl& c, int top) {
        c.SetParent(&f);
        c.SetBounds(4, top, 120, 17);  // lower than GTK wants: the size asked for must not count
    };
    TEdit edit(&f);
    place(edit, 0);
    TSpinEdit spin(&f);
    place(spin, 30);
    TComboBox list(&f);
    list.SetStyle(csDropDownList);
    list.Items().Add("Канал 1");
    place(list, 60);
    TComboBox typed(&f);
    typed.Items().Add("Канал 1");
    place(typed, 90);
    TColorBox colours(&f);
    place(colours, 120);
    TCheckBox check(&f);
    check.SetCaption("Сетка");
    place(check, 150);
    TButton button(&f);
    button.SetCaption("Отмена");
    place(button, 180);

    TGroupBox group(&f);
    group.SetCaption("Канал 1");
    group.SetParent(&f);
    group.SetBounds(200, 0, 122, 64);
    TGroupBox bare(&f);
    bare.SetParent(&f);
    bare.SetBounds(200, 70, 122, 64);
    TPageControl pages(&f);
    pages.SetParent(&f);
    pages.SetBounds(200, 140, 289, 200);
    TTabSheet sheet(&f);
    sheet.SetCaption("Оси");
    sheet.SetPageControl(&pages);
    f.Show();
    Drain();

    using namespace gtkroom;
    const struct {
        const char* what;
        TControl* control;
        int height;
    } heights[] = {
        {"edit", &edit, EntryHeight(line)},
        {"spin edit", &spin, EntryHeight(line)},
        {"drop-down list", &list, ListHeight(line)},
        {"combo box with an entry", &typed, ComboEntryHeight(line)},
        {"colour box", &colours, ListHeight(line)},
    };
    for (const auto& h : heights) EXPECT_EQ(Natural(W(*h.control)).height, h.height) << h.what;
    EXPECT_EQ(Natural(W(check)).width, raster.Canvas().TextExtent("Сетка").cx + kCheckRoom);
    EXPECT_EQ(Natural(W(button)).width, raster.Canvas().TextExtent("Отмена").cx + kButtonRoom);

    // The children of a group box and of a page stand in a fixed area of
    // their own inside the frame.
    auto inside = [](TWinControl& c) { return gtk_bin_get_child(GTK_BIN(W(c))); };
    EXPECT_EQ(InsetOf(W(group), inside(group)), (Inset{kFrameLine, line, kFrameLine, kFrameLine}));
    EXPECT_EQ(InsetOf(W(bare), inside(bare)), (Inset{kFrameLine, kFrameLine, kFrameLine, kFrameLine}));
    EXPECT_EQ(InsetOf(W(pages), W(sheet)), (Inset{kFrameLine, line + kTabStripRoom, kFrameLine, kFrameLine}));
}

}  // namespace
