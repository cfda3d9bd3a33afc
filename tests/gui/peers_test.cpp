// The GTK peers on a real display (the X server ctest gives the test
// program): the screen mirrors the controls and the person's input reaches
// them; modal forms and message boxes run nested GTK loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "runtime/clock.h"
#include "tests/gui/display.h"
#include "ui/gtk/gtkpeers.h"
#include "ui/testing.h"
#include "ui/ui.h"

using namespace ui;
using display::Drain;
using display::Later;
using display::MessageBoxShown;
using display::SettleUntil;
using display::W;

namespace {

::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new gtkloop::GtkEnvironment);

class Peers : public ui::testing::UiTest {};

// What the window of an image shows in the given part, read back from the
// display.
TBitmap Shown(TImage& img, int x, int y, int w, int h) {
    // Copies the requested rectangle of the image's GDK window into a new bitmap of the same size;
    // if GDK gives back no pixbuf, a failure is recorded and the bitmap is returned unfilled.
    TBitmap b(w, h);
    GdkPixbuf* pb = gdk_pixbuf_get_from_drawable(nullptr, W(img)->window, nullptr, x, y, 0, 0, w, h);
    EXPECT_NE(pb, nullptr);
    if (!pb) return b;
    // Rows may be padded, so each pixel is found by row times stride plus column times channel
    // count. For example, in a three-channel pixbuf with a stride of 184, row 2, column 3 starts
    // at byte 2*184 + 9 = 377. With an alpha channel n is 4 and the fourth byte is ignored.
    const int stride = gdk_pixbuf_get_rowstride(pb), n = gdk_pixbuf_get_n_channels(pb);
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const guchar* p = px + row * stride + col * n;
            b.Canvas().Pixels(col, row) = RGBToColor(p[0], p[1], p[2]);
        }
    // The pixbuf is a new object owned here, so it is released once its pixels are copied.
    g_object_unref(pb);
    return b;
}

// The pixels where the window of an image shows something else than its
// bitmap, the first three of them described in `where`; -1 while the window
// is not on the screen.
int Differences(TImage& img, std::string* where = nullptr) {
    // Returns -1 instead of a count while there is no widget, no GDK window, or the window is not
    // viewable. Callers polling through SettleUntil then keep waiting rather than reading a window
    // that is not mapped.
    if (!W(img) || !W(img)->window || !gdk_window_is_viewable(W(img)->window)) return -1;
    const TBitmap& bitmap = img.Picture().Bitmap();
    // Only the bitmap's own area is compared; whatever the window shows beyond it is not checked
    // here.
    const TBitmap screen = Shown(img, 0, 0, bitmap.Width(), bitmap.Height());
    int differ = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor shown = screen.Canvas().Pixels(x, y), drawn = bitmap.Canvas().Pixels(x, y);
            if (shown == drawn) continue;
            // Every differing pixel is counted, but only the first three get a line in `where`,
            // which keeps a failure message short; both colours are written in hex.
            if (++differ <= 3 && where) {
                std::ostringstream o;
                o << "at " << x << "," << y << std::hex << " the screen shows " << shown << ", the bitmap holds "
                  << drawn << "\n";
                *where += o.str();
            }
        }
    return differ;
}

// Waits until the screen shows the image's bitmap: a picture reaches it at
// the next refresh.
bool ShowsItsBitmap(TImage& img) {
    // Neither -1 (not yet viewable) nor a positive count ends the wait; only a full match of the
    // bitmap area does.
    return SettleUntil([&] { return Differences(img) == 0; });
}

// A form on the screen holding one image filled with one colour.
struct ImageOnScreen {
    // The form is declared first so that it exists before the image that takes it as owner.
    TForm form{nullptr};
    TImage image{&form};
    ImageOnScreen(const TRect& formBounds, const TRect& imageBounds, TColor fill) {
        form.SetBounds(formBounds.Left, formBounds.Top, formBounds.Width(), formBounds.Height());
        image.SetParent(&form);
        image.SetBounds(imageBounds.Left, imageBounds.Top, imageBounds.Width(), imageBounds.Height());
        image.Canvas().Brush.Color = fill;
        image.Canvas().FillRect(0, 0, imageBounds.Width(), imageBounds.Height());
        form.Show();
        // The constructor waits until the fill is on the screen, so each test starts from a known
        // picture.
        EXPECT_TRUE(ShowsItsBitmap(image)) << "the picture did not reach the screen";
    }
};

TEST_F(Peers, EditsMirrorBothWays) {
    TForm f(nullptr);
    f.SetBounds(10, 10, 300, 200);
    TEdit e(&f);
    e.SetParent(&f);
    e.SetBounds(4, 4, 153, 23);
    e.SetText("None");
    int changes = 0;
    e.OnChange = [&](TObject*) { ++changes; };
    f.Show();
    Drain();
    ASSERT_NE(W(e), nullptr);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(W(e))), "None");
    e.SetText("Event1");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(W(e))), "Event1");
    // Changes are counted from zero only here, so the expectation covers just the change made
    // through GTK and not those caused by SetText.
    changes = 0;
    gtk_entry_set_text(GTK_ENTRY(W(e)), "Event7");  // as typing does
    EXPECT_EQ(e.Text(), "Event7");
    EXPECT_EQ(changes, 1);
}

TEST_F(Peers, ATabCaptionChangedOnScreenKeepsThePageControlsFont) {
    TForm f(nullptr);
    f.SetBounds(10, 10, 300, 200);
    TPageControl pc(&f);
    pc.SetParent(&f);
    pc.SetBounds(0, 0, 300, 180);
    TFont big = pc.Font();
    // The size must differ from the theme's default, or the last check could not tell the page
    // control's font from the theme's.
    big.Size = 14;
    pc.SetFont(big);
    TTabSheet t1(&f), t2(&f);
    t1.SetCaption("Канал 1");
    t2.SetCaption("Канал 3");
    t1.SetPageControl(&pc);
    t2.SetPageControl(&pc);
    f.Show();
    Drain();
    ASSERT_NE(W(pc), nullptr);
    GtkWidget* label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(W(pc)), W(t2));
    ASSERT_TRUE(label && GTK_IS_LABEL(label));
    // The tab label's font size before the caption changes, kept to compare with afterwards.
    const gint size = pango_font_description_get_size(label->style->font_desc);

    t2.SetCaption("Канал 4");
    Drain();
    // The label is fetched again rather than reused, so the checks hold whether the peer edits the
    // label or replaces it.
    label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(W(pc)), W(t2));
    ASSERT_TRUE(label && GTK_IS_LABEL(label));
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "Канал 4");
    EXPECT_EQ(pango_font_description_get_size(label->style->font_desc), size);
    EXPECT_NE(size, pango_font_description_get_size(gtk_widget_get_default_style()->font_desc))
        << "the tab shows the page control's own font, not the theme's";
}

TEST_F(Peers, SpinComboCheckMemoAndGridMirror) {
    TForm f(nullptr);
    f.SetBounds(10, 10, 400, 400);
    TSpinEdit spin(&f);
    spin.SetParent(&f);
    spin.SetMinValue(10);
    spin.SetMaxValue(10000);
    TComboBox combo(&f);
    combo.SetParent(&f);
    combo.SetTop(30);
    for (const char* s : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) combo.Items().Add(s);
    TCheckBox check(&f);
    check.SetParent(&f);
    check.SetTop(60);
    TMemo memo(&f);
    memo.SetParent(&f);
    memo.SetBounds(0, 90, 193, 100);
    TStringGrid grid(&f);
    grid.SetParent(&f);
    grid.SetBounds(0, 200, 281, 161);
    grid.SetColCount(3);
    grid.SetRowCount(10);
    grid.SetFixedRows(0);
    grid.SetOptions(grid.Options() + goEditing);
    f.Show();
    Drain();

    // 20000 lies above the maximum of 10000, so the widget must end at 10000; a value set in GTK
    // must read back unchanged through Value().
    spin.SetValue(20000);
    EXPECT_EQ(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(W(spin))), 10000);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(W(spin)), 42);
    EXPECT_EQ(spin.Value(), 42);

    combo.SetItemIndex(2);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(W(combo))), 2);
    gtk_combo_box_set_active(GTK_COMBO_BOX(W(combo)), 1);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "Канал 2");
    // Text typed into the entry that matches no item leaves ItemIndex at -1, while Text carries
    // the typed string.
    gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(W(combo)))), "Канал 9");
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "Канал 9");

    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(W(check)), TRUE);
    EXPECT_TRUE(check.Checked());
    check.SetChecked(false);
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(W(check))));

    // Lines reach the buffer joined by newlines with no trailing newline; setting the buffer text
    // splits it back into three lines.
    memo.Lines().Add("SVLF = 1.000 ms^2");
    memo.Lines().Add("SLF = 2.000 ms^2");
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(W(memo)));
    GtkTextBuffer* buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter a, b;
    gtk_text_buffer_get_bounds(buf, &a, &b);
    gchar* text = gtk_text_buffer_get_text(buf, &a, &b, FALSE);
    EXPECT_STREQ(text, "SVLF = 1.000 ms^2\nSLF = 2.000 ms^2");
    g_free(text);
    gtk_text_buffer_set_text(buf, "one\ntwo\nthree", -1);
    EXPECT_EQ(memo.Lines().Count(), 3);
    EXPECT_EQ(memo.Lines()[2], "three");

    // Cells take column then row, so (1, 3) is read back from model row 3, model column 1.
    grid.SetCells(1, 3, "0.5");
    GtkTreeView* tv = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(W(grid))));
    GtkTreeModel* model = gtk_tree_view_get_model(tv);
    EXPECT_EQ(gtk_tree_model_iter_n_children(model, nullptr), 10);
    GtkTreeIter it;
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &it, nullptr, 3));
    gchar* cell = nullptr;
    gtk_tree_model_get(model, &it, 1, &cell, -1);
    EXPECT_STREQ(cell, "0.5");
    g_free(cell);
    // An edit in place, as the cell editor reports it.
    GtkTreeViewColumn* col2 = gtk_tree_view_get_column(tv, 2);
    GList* renderers = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(col2));
    // The edited signal carries the row as a path string, so "4" is row 4 and the renderer of view
    // column 2 fixes the column, which makes the grid store the text at Cells(2, 4).
    g_signal_emit_by_name(renderers->data, "edited", "4", "7.25");
    g_list_free(renderers);
    EXPECT_EQ(grid.Cells(2, 4), "7.25");
}

TEST_F(Peers, FormWindowHasTheDescribedSizeWithItsMenuBar) {
    TForm f(nullptr);
    f.SetCaption("Vardelo Sorvanti");
    f.SetBorderStyle(bsSingle);
    f.SetBorderIcons({biSystemMenu});
    f.SetBounds(204, 0, 817, 583);
    TMainMenu menu(&f);
    TMenuItem file(&f), exit(&f);
    file.SetCaption("Файл");
    exit.SetCaption("Выход");
    file.Add(&exit);
    menu.Items().Add(&file);
    f.SetMenu(&menu);
    f.Show();
    Drain();
    GtkWidget* win = W(f);
    int w = 0, h = 0;
    // The drawable must match the form's outer bounds of 817 by 583 with the menu bar inside it; a
    // ClientHeight of 560 leaves 23 pixels to the menu bar.
    gdk_drawable_get_size(win->window, &w, &h);
    EXPECT_EQ(w, 817);
    EXPECT_EQ(h, 583);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(win)), "Vardelo Sorvanti");
    EXPECT_EQ(f.ClientHeight(), 560);
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(win), &x, &y);
    EXPECT_EQ(x, 204);
    EXPECT_EQ(y, 0);
    // Moving the form moves the window; the form reads its place back.
    f.SetLeft(300);
    Drain();
    gtk_window_get_position(GTK_WINDOW(win), &x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(f.Left(), 300);
}

TEST_F(Peers, ModalFormRunsANestedLoopUntilItsButtonIsPressed) {
    TForm main(nullptr);
    main.SetBounds(0, 0, 200, 100);
    main.Show();
    TForm dlg(nullptr);
    dlg.SetName("DlgFurieParam");
    dlg.SetBorderStyle(bsSingle);
    dlg.SetPosition(poScreenCenter);
    dlg.SetBounds(0, 0, 200, 100);
    TButton ok(&dlg);
    ok.SetParent(&dlg);
    ok.SetCaption("&ОК");
    ok.SetModalResult(mrOk);
    ok.SetDefault(true);
    bool visibleDuring = false;
    Later click(100, [&] {
        // Checked from inside the nested loop, before the click ends it: the dialog must already
        // be shown and modal.
        visibleDuring = gtk_widget_get_visible(W(dlg)) && gtk_window_get_modal(GTK_WINDOW(W(dlg)));
        gtk_button_clicked(GTK_BUTTON(W(ok)));
    });
    // ShowModal returns only after the button's ModalResult closes the dialog. poScreenCenter puts
    // its left edge at (Screen.Width() - 200) / 2, for example 860 on a 1920-pixel screen.
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_TRUE(visibleDuring);
    EXPECT_FALSE(gtk_widget_get_visible(W(dlg)));
    EXPECT_EQ(dlg.Left(), (Screen.Width() - 200) / 2);

    // The close box gives cancel.
    Later close(100, [&] {
        // A delete event like the one the window manager sends for the close box; the event holds
        // its own reference to the window, which gdk_event_free releases.
        GdkEvent* e = gdk_event_new(GDK_DELETE);
        e->any.window = GDK_WINDOW(g_object_ref(W(dlg)->window));
        gtk_main_do_event(e);
        gdk_event_free(e);
    });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
}

TEST_F(Peers, MessageBoxIsAnsweredOnScreen) {
    TForm main(nullptr);
    main.SetBounds(0, 0, 200, 100);
    Application.SetMainForm(&main);
    main.Show();
    std::string seen;
    Later answer(150, [&] {
        if (GtkWidget* box = MessageBoxShown()) {
            seen = gtk_window_get_title(GTK_WINDOW(box));
            // The answer is given as the dialog's response id, so mrNo is what MessageDlg must
            // hand back; the title is read first to check the caption given to MessageDlg.
            gtk_dialog_response(GTK_DIALOG(box), mrNo);
        }
    });
    Application.SetTitle("Vardelo Sorvanti");
    EXPECT_EQ(MessageDlg("Vardelo Sorvanti", "Заменить файл?", mtWarning, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(seen, "Vardelo Sorvanti");
}

TEST_F(Peers, ImageShowsItsBitmapAndRepaintsWhenItChanges) {
    ImageOnScreen shown(Bounds(50, 50, 120, 100), Bounds(4, 1, 60, 40), clRed);
    TImage& img = shown.image;
    TCanvas& c = img.Canvas();
    // Reads a single pixel straight from the window.
    auto pixel = [&](int x, int y) { return Shown(img, x, y, 1, 1).Canvas().GetPixel(0, 0); };
    EXPECT_EQ(pixel(10, 10), clRed);
    c.Brush.Color = clBlue;
    // Only the left 30 columns turn blue, so x 10 shows blue while x 40 keeps the red.
    c.FillRect(0, 0, 30, 40);
    EXPECT_TRUE(ShowsItsBitmap(img));
    EXPECT_EQ(pixel(10, 10), clBlue);
    EXPECT_EQ(pixel(40, 10), clRed);

    // A press on the picture reaches OnMouseDown with the image's own
    // coordinates.
    int gotX = -1, gotY = -1;
    img.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        if (b == mbLeft) gotX = x, gotY = y;
    };
    // The press is delivered straight to the widget with coordinates relative to its own window,
    // so 12,7 must reach the handler unchanged, with no offset for the image's place (4,1) in the
    // form.
    GdkEvent* e = gdk_event_new(GDK_BUTTON_PRESS);
    e->button.window = GDK_WINDOW(g_object_ref(W(img)->window));
    e->button.button = 1;
    e->button.x = 12;
    e->button.y = 7;
    gtk_widget_event(W(img), e);
    gdk_event_free(e);
    EXPECT_EQ(gotX, 12);
    EXPECT_EQ(gotY, 7);
}

TEST_F(Peers, ASweepDrawnInSmallStepsReachesTheScreenWholeAndAShrunkPictureLeavesNothingBehind) {
    // The screen is repainted only where the picture changed; whatever the
    // steps, what the window shows at the end is the bitmap, pixel for pixel.
    ImageOnScreen shown(Bounds(60, 60, 260, 120), Bounds(5, 5, 240, 80), clBlack);
    TImage& img = shown.image;
    TCanvas& c = img.Canvas();
    // A sweep as the live charts draw it: a segment and the erasing bar
    // ahead of it every 10 ms, the loop left to choose when to paint.
    c.Pen.Color = clLime;
    c.MoveTo(0, 40);
    // 119 steps, at x = 2, 4, …, 238; each bar erases from x + 1 up to x + 6, clipped at the width
    // 240, and HandleMessageUntil runs the loop for 10 ms so repaints fall between the steps.
    for (int x = 2; x < 240; x += 2) {
        c.LineTo(x, 40 + int(30 * std::sin(x / 9.0)));
        c.Brush.Color = clBlack;
        c.FillRect(x + 1, 0, std::min(x + 6, 240), 80);
        Application.HandleMessageUntil(rt::MonotonicUs() + 10000);
    }
    c.Font.Color = clYellow;
    c.Brush.Style = bsClear;
    c.TextOut(150, 2, "00:15");
    c.Pixels(239, 79) = clRed;  // a change of one pixel
    // The result is not checked here; if the wait runs out, the exact count below reports the
    // first differing pixels.
    ShowsItsBitmap(img);
    std::string where;
    EXPECT_EQ(Differences(img, &where), 0) << "pixels on the screen that are not the bitmap's:\n" << where;

    // A smaller picture: the part of the image it no longer covers shows the
    // background, not what the larger one left there.
    img.Picture().Bitmap().SetSize(120, 40);
    img.Picture().Bitmap().Canvas().Brush.Color = clBlack;
    img.Picture().Bitmap().Canvas().FillRect(0, 0, 120, 40);
    // Counts pixels outside the new 120 by 40 area that still show a colour of the old picture
    // (lime, black or yellow); the single red pixel is not among them.
    auto remnants = [&] {
        const TBitmap after = Shown(img, 0, 0, 240, 80);
        int n = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 240; ++x) {
                if (x < 120 && y < 40) continue;
                const TColor p = after.Canvas().Pixels(x, y);
                n += p == clLime || p == clBlack || p == clYellow;
            }
        return n;
    };
    // Drawn once the smaller picture is on the screen.
    ShowsItsBitmap(img);
    // Waits for the leftovers to clear before the final check, which then reports how many remain.
    SettleUntil([&] { return remnants() == 0; });
    EXPECT_EQ(remnants(), 0) << "pixels of the larger picture left beside the smaller one";
}

TEST_F(Peers, ToolButtonsAndMenusReachTheirHandlers) {
    TForm f(nullptr);
    f.SetBounds(0, 0, 300, 100);
    TImageList images(&f);
    TBitmap glyph(16, 16);
    images.Add(glyph);
    TToolBar bar(&f);
    bar.SetParent(&f);
    bar.SetBounds(0, 0, 300, 28);
    bar.SetImages(&images);
    TToolButton left(&f);
    left.SetParent(&bar);
    left.SetImageIndex(0);
    left.SetHint("Назад");
    std::string log;
    left.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log += "down "; };
    left.OnClick = [&](TObject*) { log += "click "; };
    TMainMenu menu(&f);
    TMenuItem nav(&f), back(&f);
    nav.SetCaption("Навигация");
    back.SetCaption("Назад");
    back.OnClick = [&](TObject*) { log += "menu "; };
    nav.Add(&back);
    menu.Items().Add(&nav);
    f.SetMenu(&menu);
    f.Show();
    Drain();
    // A click through GTK calls OnClick but not OnMouseDown, so the log gains only "click ", and
    // the button's pressed look stays with Down rather than the click.
    gtk_button_clicked(GTK_BUTTON(W(left)));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(W(left)))) << "Down decides the look";
    left.SetDown(true);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(W(left))));
    auto* itemPeer = dynamic_cast<ui::gtk::MenuItemPeer*>(back.Peer());
    ASSERT_NE(itemPeer, nullptr);
    // Activating the GTK item calls the menu item's OnClick, and setting Checked afterwards must
    // show as the check item's active state.
    gtk_menu_item_activate(GTK_MENU_ITEM(itemPeer->Widget()));
    back.SetChecked(true);
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(itemPeer->Widget())));
    EXPECT_EQ(log, "click menu ");
}

}  // namespace
