// What a person does with the mouse and the keyboard, sent through the X
// server to the real widgets of the program's own windows, and what the
// controls and the screen show afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/frame.h"
#include "tests/gui/display.h"
#include "tests/support/fresh_folder.h"
#include "ui/gtk/filechooser.h"
#include "ui/testing.h"
#include "ui/ui.h"
#include "workstation/dlgcalibr.h"
#include "workstation/dlgtimeline.h"
#include "workstation/paramdlg.h"

using namespace ui;
using namespace display;

namespace {

class RealInput : public ui::testing::UiTest {};

// The event editor with two events: number, minutes, seconds, text.
struct EventEditor {
    TDlgTimeLine dlg{nullptr};
    TStringGrid& grid = *dlg.StringGrid;
    EventEditor() {
        grid.SetRowCount(2);
        const char* rows[2][4] = {{"1", "0", "5", "Start"}, {"2", "1", "0", "Drug"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c) grid.SetCells(c, r, rows[r][c]);
    }
};

TEST_F(RealInput, TypedCellsReachTheGridWhicheverWayTheEditEnds) {
    EventEditor e;
    TStringGrid& g = e.grid;
    Later steps(300, [&] {
        Drain();
        // A key on a selected cell starts editing it with that key; a click
        // on another cell leaves the edit.
        ClickCell(g, 3, 0);
        Type("Drip");
        ClickCell(g, 3, 1);
        EXPECT_EQ(g.Cells(3, 0), "Drip");
        // Escape in the cell editor drops that edit only.
        Type("9");
        Key("Escape");
        EXPECT_EQ(g.Cells(3, 1), "Drug");
        EXPECT_TRUE(gtk_widget_get_visible(W(e.dlg))) << "Escape in a cell closed the dialog";
        // Enter commits.
        Type("42");
        Key("Return");
        EXPECT_EQ(g.Cells(3, 1), "42");
        // Typed, then left by clicking OK.
        ClickCell(g, 1, 0);
        Type("7");
        ClickOn(W(*e.dlg.BitBtn1));
    });
    EXPECT_EQ(e.dlg.ShowModal(), mrOk);
    EXPECT_EQ(g.Cells(1, 0), "7");
}

TEST_F(RealInput, TabWalksTheCellsAndCommitsTheEdit) {
    EventEditor e;
    TStringGrid& g = e.grid;
    std::string walk;
    auto at = [&] { walk += std::to_string(g.Col()) + "," + std::to_string(g.Row()) + " "; };
    Later steps(300, [&] {
        Drain();
        ClickCell(g, 1, 0);
        at();
        for (const char* key : {"Tab", "Tab", "Tab", "shift+Tab"}) {
            Key(key);
            at();
        }
        // Editing the last cell of the first row: Tab takes the text and goes
        // on to the first cell of the next row that is not fixed.
        Type("Stop");
        Key("Tab");
        at();
        Type("3");
        Key("shift+Tab");
        at();
        // Past the last cell Tab takes the text and leaves the grid.
        ClickCell(g, 3, 1);
        Type("End");
        Key("Tab");
        GtkWidget* view = gtk_bin_get_child(GTK_BIN(W(g)));
        EXPECT_FALSE(gtk_widget_has_focus(view)) << "Tab past the last cell stayed in the grid";
        Key("Escape");
    });
    EXPECT_EQ(e.dlg.ShowModal(), mrCancel);
    EXPECT_EQ(walk, "1,0 2,0 3,0 1,1 3,0 1,1 3,0 ");
    EXPECT_EQ(g.Cells(3, 0), "Stop");
    EXPECT_EQ(g.Cells(1, 1), "3");
    EXPECT_EQ(g.Cells(3, 1), "End");
}

TEST_F(RealInput, InEveryEditableGridTabTakesTheTypedValueAndMovesOn) {
    // The calibration points are laid out without goTabs; the volume table
    // and the events with it.
    TDlgCalibr calibration(nullptr);
    calibration.StringGrid1->SetRowCount(2);
    TParamDlg settings(nullptr);
    settings.PageControl1->SetActivePageIndex(1);
    EventEditor events;
    const struct {
        const char* name;
        TForm& dlg;
        TStringGrid& grid;
    } grids[] = {
        {"calibration points", calibration, *calibration.StringGrid1},
        {"volume table", settings, *settings.StringGrid},
        {"events", events.dlg, events.grid},
    };
    for (const auto& t : grids) {
        TStringGrid& g = t.grid;
        const int last = g.ColCount() - 1;
        bool leftTheGrid = false;
        Later steps(300, [&] {
            Drain();
            ClickCell(g, 1, 0);
            Type("10");
            Key("Tab");
            Type("100");
            Key("Return");
            // Past the last cell Tab takes the text and leaves the grid.
            ClickCell(g, last, g.RowCount() - 1);
            Type("7");
            Key("Tab");
            leftTheGrid = !GridHasFocus(g);
            Key("Escape");
        });
        t.dlg.ShowModal();
        EXPECT_EQ(g.Cells(1, 0), "10") << t.name;
        EXPECT_EQ(g.Cells(2, 0), "100") << t.name;
        EXPECT_EQ(g.Cells(last, g.RowCount() - 1), "7") << t.name;
        EXPECT_TRUE(leftTheGrid) << t.name;
    }
}

TEST_F(RealInput, F2AndADoubleClickOpenACellsEditorAndCtrlFOpensNoSearch) {
    EventEditor e;
    TStringGrid& g = e.grid;
    int popups = -1;
    std::string editorFont;
    Later steps(300, [&] {
        Drain();
        // On a chosen cell, the tree view's search box would open and take
        // the next key.
        ClickCell(g, 1, 1);
        Key("ctrl+f");
        popups = 0;
        GList* tops = gtk_window_list_toplevels();
        for (GList* l = tops; l; l = l->next)
            if (gtk_widget_get_visible(GTK_WIDGET(l->data)) && GTK_WINDOW(l->data)->type == GTK_WINDOW_POPUP) ++popups;
        g_list_free(tops);
        Type("9");
        Key("Return");
        // The editor opens with the cell's text and the caret after it.
        ClickCell(g, 3, 0);
        Key("F2");
        GtkWidget* editor = gtk_window_get_focus(GTK_WINDOW(W(e.dlg)));
        ASSERT_TRUE(editor && GTK_IS_ENTRY(editor));
        editorFont = pango_font_description_get_family(editor->style->font_desc);
        Type("er");
        Key("Return");
        int sx = 0, sy = 0;
        CellPoint(g, 3, 1, sx, sy);
        PointAt(sx, sy);
        Xdo("click --repeat 2 --delay 80 1");
        Drain();
        Type("s");
        Key("Return");
        Key("Escape");
    });
    e.dlg.ShowModal();
    EXPECT_EQ(popups, 0) << "a window opened over the grid";
    EXPECT_EQ(g.Cells(1, 1), "9");
    EXPECT_EQ(g.Cells(3, 0), "Starter");
    EXPECT_EQ(g.Cells(3, 1), "Drugs");
    EXPECT_EQ(editorFont, ui::FontFace(g.Font().Name)) << "the cell editor shows the grid's font";
}

// The face and the size in pixels of the font a menu item's caption shows.
std::string CaptionFont(TMenuItem& item) {
    auto* peer = dynamic_cast<ui::gtk::MenuItemPeer*>(item.Peer());
    if (!peer) return "no peer";
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(peer->Widget()));
    if (!label || !GTK_IS_LABEL(label)) return "no caption";
    const PangoFontDescription* d = label->style->font_desc;
    return std::string(pango_font_description_get_family(d)) + " " +
           std::to_string(pango_font_description_get_size(d) / PANGO_SCALE);
}

TEST_F(RealInput, OneClickRunsAMenuBarCommandAndMenusShowTheWindowFont) {
    TForm main(nullptr);
    main.SetFont(forms::kWindowFont);
    main.SetBounds(40, 40, 400, 200);
    TMainMenu menu(&main);
    TPopupMenu charts(&main);
    // Items after their menus, which would free them first.
    TMenuItem file(&main), exit(&main), about(&main), copy(&main);
    file.SetCaption("Файл");
    exit.SetCaption("Выход");
    file.Add(&exit);
    about.SetCaption("О Программе");
    menu.Items().Add(&file);
    menu.Items().Add(&about);
    main.SetMenu(&menu);
    TImage chart(&main);
    chart.SetParent(&main);
    chart.SetBounds(0, 0, 400, 150);
    copy.SetCaption("Копировать");
    charts.Items().Add(&copy);
    chart.SetPopupMenu(&charts);
    // The command opens a modal window, as the about box is.
    TForm box(nullptr);
    box.SetBounds(100, 100, 200, 80);
    TButton ok(&box);
    ok.SetParent(&box);
    ok.SetBounds(60, 30, 75, 25);
    ok.SetModalResult(mrOk);
    int runs = 0;
    about.OnClick = [&](TObject*) {
        ++runs;
        Later press(400, [&] { ClickOn(W(ok)); });
        box.ShowModal();
    };
    main.Show();
    Drain();

    // The command's modal window is answered from inside its own loop: the
    // click returns once it has closed.
    auto* aboutPeer = dynamic_cast<ui::gtk::MenuItemPeer*>(about.Peer());
    ASSERT_NE(aboutPeer, nullptr);
    ClickOn(aboutPeer->Widget());
    EXPECT_EQ(runs, 1) << "one click on the bar's command";
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    // The keyboard's way runs it as well (the pointer first leaves the
    // place it will be moved to).
    PointAt(W(chart), 10, 10);
    Key("F10");
    Key("Right");
    Key("Return");
    EXPECT_EQ(runs, 2) << "F10, Right, Enter";

    const std::string window = ui::FontFace(forms::kWindowFont.Name) + " " +
                               std::to_string(int(ui::FontPixels(forms::kWindowFont.Size)));
    EXPECT_EQ(CaptionFont(file), window);
    EXPECT_EQ(CaptionFont(about), window);
    EXPECT_EQ(CaptionFont(exit), window);
    ClickAt(W(chart), 200, 75, 3);
    EXPECT_EQ(CaptionFont(copy), window);
    Key("Escape");
}

// Whether a hint is on the screen.
bool HintShown() {
    bool shown = false;
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l; l = l->next)
        if (GTK_WINDOW(l->data)->type == GTK_WINDOW_POPUP && gtk_widget_get_visible(GTK_WIDGET(l->data)) &&
            std::string(gtk_widget_get_name(GTK_WIDGET(l->data))) == "gtk-tooltip")
            shown = true;
    g_list_free(tops);
    return shown;
}

TEST_F(RealInput, AToolButtonsHintGoesWhenTheWindowItOpensComesOverIt) {
    // The main window's place, menu bar and tool bar.
    TForm main(nullptr);
    main.SetFont(forms::kWindowFont);
    TMainMenu menu(&main);
    TMenuItem file(&main);
    file.SetCaption("Файл");
    menu.Items().Add(&file);
    main.SetMenu(&menu);
    main.SetBounds(204, 0, 817, 300);
    Application.SetMainForm(&main);
    TImageList images(&main);
    images.Add(TBitmap(16, 16));
    TToolBar bar(&main);
    bar.SetParent(&main);
    bar.SetBounds(0, 0, 400, 28);
    bar.SetImages(&images);
    TToolButton open(&main), param(&main);
    open.SetParent(&bar);
    open.SetImageIndex(0);
    open.SetHint("Открыть");
    param.SetParent(&bar);
    param.SetImageIndex(0);
    param.SetHint("Параметры");
    TOpenDialog files(&main);
    // A modal window over the tool bar from the second button on, as the
    // settings dialog may stand.
    TForm dlg(nullptr);
    dlg.SetPosition(poDesigned);
    // A hint comes GTK's hint time (half a second) after the pointer came to
    // rest: none came when there is none three times that long after what
    // the window has heard so far.
    auto hintComes = [] {
        Drain();
        return SettleUntil(HintShown, 1500);
    };
    bool hintOverWindow = true, hintOverDialog = true, hintBehind = true;
    open.OnClick = [&](TObject*) {
        Later look(300, [&] {
            hintOverDialog = hintComes();
            Key("Escape");
        });
        files.Execute();
    };
    param.OnClick = [&](TObject*) {
        Later look(300, [&] {
            hintOverWindow = hintComes();
            // Resting on a button of the window behind shows no hint either.
            PointAt(W(open), 8, 8);
            hintBehind = hintComes();
            dlg.Close();
        });
        int x = 0, y = 0;
        ScreenPoint(W(open), W(open)->allocation.width + 2, 0, x, y);
        dlg.SetBounds(x, y - 20, 300, 200);
        dlg.ShowModal();
    };
    main.Show();
    Drain();
    for (TToolButton* b : {&open, &param}) {
        PointAt(W(*b), 8, 8);
        ASSERT_TRUE(SettleUntil(HintShown)) << b->Hint() << ": no hint while the pointer rests";
        Click();
    }
    EXPECT_FALSE(hintOverDialog) << "over the file dialog";
    EXPECT_FALSE(hintOverWindow) << "over the modal window";
    EXPECT_FALSE(hintBehind) << "from the window behind the modal one";
}

TEST_F(RealInput, EveryTabOfTheSettingsDialogShowsItsPageWhenClicked) {
    TParamDlg dlg(nullptr);
    dlg.Show();
    Drain();
    TPageControl& pc = *dlg.PageControl1;
    GtkNotebook* nb = GTK_NOTEBOOK(W(pc));
    auto label = [&](int i) { return gtk_notebook_get_tab_label(nb, gtk_notebook_get_nth_page(nb, i)); };
    GtkWidget* strip = nullptr;  // a tab label in sight: the strip's height
    for (int i = 0; i < pc.PageCount(); ++i) {
        // Tabs out of sight come into it through the arrow at the strip's end.
        for (int tries = 0; tries < pc.PageCount() && !gtk_widget_get_mapped(label(i)); ++tries) {
            int sx = 0, sy = 0;
            ScreenPoint(W(pc), W(pc)->allocation.width - 8, 0, sx, sy);
            int ly = 0, unused = 0;
            ScreenPoint(strip, 0, strip->allocation.height / 2, unused, ly);
            PointAt(sx, ly);
            Click();
        }
        ASSERT_TRUE(gtk_widget_get_mapped(label(i))) << pc.Pages(i)->Caption() << " cannot be brought in sight";
        // From another page in sight, then this tab.
        int other = i > 0 && gtk_widget_get_mapped(label(i - 1)) ? i - 1 : i + 1;
        ClickOn(label(other));
        EXPECT_EQ(pc.ActivePageIndex(), other);
        ClickOn(label(i));
        EXPECT_EQ(pc.ActivePageIndex(), i) << pc.Pages(i)->Caption();
        EXPECT_TRUE(gtk_widget_get_mapped(W(*pc.Pages(i)))) << pc.Pages(i)->Caption() << " not shown";
        strip = label(i);
    }
}


// The file dialogs, answered from the keyboard as they open.
class FileDialogs : public RealInput {
protected:
    void SetUp() override {
        RealInput::SetUp();
        dir_ = testsupport::FreshFolder("vardelo-dlg");
        ASSERT_FALSE(dir_.empty());
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        // GTK keeps what the last dialog showed (its "Location" entry or not):
        // every test starts from its defaults.
        std::error_code ec;
        std::filesystem::remove(Settings(), ec);
    }
    // The file dialogs' settings file of this test program.
    static std::filesystem::path Settings() {
        return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "gtk-2.0" / "gtkfilechooser.ini";
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        RealInput::TearDown();
    }
    // The file dialog on screen; nullptr when there is none.
    static GtkFileChooser* Shown() {
        GtkFileChooser* shown = nullptr;
        GList* tops = gtk_window_list_toplevels();
        for (GList* l = tops; l; l = l->next)
            if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
                shown = GTK_FILE_CHOOSER(l->data);
        g_list_free(tops);
        return shown;
    }
    // The folder it shows ("" for none, as in "Recently Used").
    static std::string ShownFolder() {
        std::string folder;
        if (GtkFileChooser* fc = Shown())
            if (gchar* f = gtk_file_chooser_get_current_folder(fc)) {
                folder = f;
                g_free(f);
            }
        return folder;
    }
    // Types a name (if any) into the dialog on screen and presses Return;
    // the dialog looks at the name before it answers, and one that gives no
    // answer is closed, so the test fails rather than waits.
    static void Answer(const std::string& typed) {
        GtkFileChooser* fc = Shown();
        ASSERT_NE(fc, nullptr);
        if (!typed.empty()) Type(typed);
        bool answered = false;
        gulong id = g_signal_connect(fc, "response", CB(+[](GtkDialog*, gint, gpointer done) {
                                         *static_cast<bool*>(done) = true;
                                     }),
                                     &answered);
        Key("Return");
        SettleUntil([&] { return answered; });
        g_signal_handler_disconnect(fc, id);
        if (!answered) Key("Escape");
    }
    std::filesystem::path dir_, old_;
};

TEST_F(FileDialogs, SaveTakesTheProposedNameInTheCurrentFolderAndEscapeLeavesTheWindowsWorking) {
    TForm main(nullptr);
    main.SetBounds(40, 40, 300, 80);
    Application.SetMainForm(&main);
    TButton button(&main);
    button.SetParent(&main);
    button.SetBounds(10, 10, 100, 25);
    int clicks = 0;
    button.OnClick = [&](TObject*) { ++clicks; };
    main.Show();
    Drain();
    TerminalNoise noise;

    TSaveDialog save(&main);
    save.Filter = "Data Files(*.dat)|*.dat";
    save.FileName = "13-8-11_09.05.03.dat";
    std::string shown;
    Later accept(500, [&] {
        shown = ShownFolder();
        Answer("");
    });
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(shown, dir_.string());
    EXPECT_EQ(save.FileName, (dir_ / "13-8-11_09.05.03.dat").string());

    TOpenDialog open(&main);
    open.Filter = "Data Files(*.dat)|*.dat";
    Later cancel(500, [&] {
        shown = ShownFolder();
        Key("Escape");
    });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(shown, dir_.string());

    // Nothing holds the pointer, and the windows behind take clicks again.
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    EXPECT_FALSE(gdk_pointer_is_grabbed());
    ClickOn(W(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(noise.Text(), "");
}

// A name typed over the proposal replaces all of it, and each dialog opens in
// the folder of the file the last one returned.
TEST_F(FileDialogs, ATypedNameReplacesTheWholeProposalAndTheNextDialogOpensWhereTheLastLeftOff) {
    std::filesystem::create_directories(dir_ / "other");
    const std::filesystem::path rec2 = dir_ / "other" / "rec2.dat";
    std::ofstream(rec2) << "x";
    TerminalNoise noise;

    TOpenDialog open(nullptr);
    open.Filter = "Data Files (*.dat)|*.dat|All Files (*.*)|*.*";
    // A path is typed into "Location", which Ctrl+L shows.
    Later pick(500, [] {
        Key("ctrl+l");
        Answer("other/rec2.dat");
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, rec2.string());

    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"rat1.dat", "rat1.dat"},  // not rat1.dat.dat
        {"page.txt", "page.txt"},  // not page.txt.dat
        {"page", "page.dat"},      // the default extension where there is none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TSaveDialog save(nullptr);
        save.Filter = "Data Files(*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
        save.DefaultExt = ".dat";
        save.FileName = "13-8-11_09.05.03.dat";
        std::string shown;
        Later type(500, [&] {
            shown = ShownFolder();
            Answer(c.typed);
        });
        ASSERT_TRUE(save.Execute());
        EXPECT_EQ(shown, (dir_ / "other").string());
        EXPECT_EQ(save.FileName, (dir_ / "other" / c.chosen).string());
    }
    EXPECT_EQ(noise.Text(), "");
}

// Where the file dialogs show their "Location" entry at all times (a
// setting GTK keeps for the user), a file chosen in the list puts its name
// there: a name typed then replaces it, it is not typed in front of it.
TEST_F(FileDialogs, ANameTypedOverTheLocationOfAChosenFileReplacesIt) {
    std::filesystem::create_directories(Settings().parent_path());
    std::ofstream(Settings()) << "[Filechooser Settings]\nLocationMode=filename-entry\n";
    for (const char* name : {"a.dat", "big.dat"}) std::ofstream(dir_ / name) << "x";

    TOpenDialog open(nullptr);
    open.Filter = "Data Files (*.dat)|*.dat";
    std::string location;
    Later type(700, [&] {
        GtkFileChooser* fc = Shown();
        ASSERT_NE(fc, nullptr);
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(fc));
        if (focus && GTK_IS_ENTRY(focus)) location = gtk_entry_get_text(GTK_ENTRY(focus));
        Answer("big.dat");
    });
    const bool chosen = open.Execute();
    EXPECT_EQ(location, "a.dat") << "the first file is not shown as chosen: the case is not tried";
    ASSERT_TRUE(chosen);
    EXPECT_EQ(open.FileName, (dir_ / "big.dat").string());
}

// The file dialog's own ways of choosing a file, a double-click on it in the
// list and Return after a typed name, each answer the dialog once, with the
// file.
TEST_F(FileDialogs, ADoubleClickOrReturnAnswersOnceWithTheFile) {
    for (const char* name : {"a.dat", "b.dat"}) std::ofstream(dir_ / name) << "x";
    for (bool doubleClick : {true, false}) {
        SCOPED_TRACE(doubleClick ? "double-click" : "typed name and Return");
        TOpenDialog open(nullptr);
        open.Filter = "Data Files (*.dat)|*.dat";
        int answers = 0;
        Later choose(700, [&] {
            GtkFileChooser* fc = Shown();
            ASSERT_NE(fc, nullptr);
            g_signal_connect(fc, "response", CB(+[](GtkDialog*, gint, gpointer n) { ++*static_cast<int*>(n); }),
                             &answers);
            if (doubleClick) {
                GtkTreeView* list = ui::gtk::FileList(GTK_WIDGET(fc));
                ASSERT_NE(list, nullptr);
                // b.dat, the second row.
                GtkTreePath* path = gtk_tree_path_new_from_indices(1, -1);
                GdkRectangle r{};
                gtk_tree_view_get_cell_area(list, path, gtk_tree_view_get_column(list, 0), &r);
                gtk_tree_path_free(path);
                int sx = 0, sy = 0;
                gdk_window_get_origin(gtk_tree_view_get_bin_window(list), &sx, &sy);
                Xdo("mousemove 0 0");  // a move to where the pointer is would wait for it
                PointAt(sx + r.x + r.width / 2, sy + r.y + r.height / 2);
                Xdo("click --repeat 2 --delay 80 1");
            } else {
                Key("ctrl+l");
                Type("b.dat");
                Key("Return");
            }
            SettleUntil([&] { return answers > 0; });
            if (answers == 0) Key("Escape");
        });
        // A second answer would come before the dialog is gone, which
        // Execute waits for.
        ASSERT_TRUE(open.Execute());
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(open.FileName, (dir_ / "b.dat").string());
    }
}

// Whether the screen shows the image's bitmap, pixel for pixel.
bool ShowsItsBitmap(TImage& img) {
    const TBitmap& b = img.Picture().Bitmap();
    GdkPixbuf* shot = gdk_pixbuf_get_from_drawable(nullptr, W(img)->window, nullptr, 0, 0, 0, 0, b.Width(), b.Height());
    if (!shot) return false;
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    bool same = true;
    for (int y = 0; y < b.Height() && same; ++y)
        for (int x = 0; x < b.Width() && same; ++x) {
            const guchar* p = px + y * stride + x * channels;
            same = RGBToColor(p[0], p[1], p[2]) == TColor(b.Canvas().Pixels(x, y));
        }
    g_object_unref(shot);
    return same;
}

// A window that is one picture of w x h pixels in one colour, on screen.
struct PictureWindow {
    TForm main{nullptr};
    TImage img{&main};
    PictureWindow(int left, int top, int w, int h, TColor colour) {
        main.SetBounds(left, top, w, h);
        img.SetParent(&main);
        img.SetBounds(0, 0, w, h);
        img.Canvas().Brush.Color = colour;
        img.Canvas().FillRect(0, 0, w, h);
        main.Show();
        EXPECT_TRUE(SettleUntil([&] { return ShowsItsBitmap(img); })) << "the picture did not reach the screen";
    }
};

TEST_F(RealInput, APictureChangedAsADialogClosesOverItIsShownWhole) {
    PictureWindow w(100, 100, 400, 200, clRed);
    TForm& main = w.main;
    TImage& img = w.img;

    TForm dlg(nullptr);
    dlg.SetPosition(poDesigned);
    dlg.SetBounds(main.Left() + 150, main.Top() + 60, 200, 100);
    TButton ok(&dlg);
    ok.SetParent(&dlg);
    ok.SetBounds(60, 40, 75, 25);
    ok.SetModalResult(mrOk);
    Later press(400, [&] { ClickOn(W(ok)); });
    ASSERT_EQ(dlg.ShowModal(), mrOk);
    // As the handlers after a dialog's OK do: the chart is drawn anew at
    // once, before the screen has reported the area the dialog left.
    img.Canvas().Brush.Color = clBlue;
    img.Canvas().FillRect(0, 0, 400, 200);
    img.Canvas().Brush.Color = clYellow;
    img.Canvas().FillRect(0, 0, 100, 50);
    SettleUntil([&] { return ShowsItsBitmap(img); });

    GdkPixbuf* shot = gdk_pixbuf_get_from_drawable(nullptr, W(img)->window, nullptr, 0, 0, 0, 0, 400, 200);
    ASSERT_NE(shot, nullptr);
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    int differ = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const guchar* p = px + y * stride + x * channels;
            differ += RGBToColor(p[0], p[1], p[2]) != TColor(img.Canvas().Pixels(x, y));
        }
    g_object_unref(shot);
    EXPECT_EQ(differ, 0) << "pixels on screen that differ from the bitmap";
}

// The full chart's marker rule: a press of any button within 5 pixels grabs
// it, it follows the mouse between x = 50 and W - 50, and any release lets
// it go; a right press also opens the chart's pop-up menu.
TEST_F(RealInput, AMarkerGrabbedByTheRightButtonIsLetGoWhenTheMenuTakesTheRelease) {
    PictureWindow w(20, 20, 800, 150, clWhite);
    TForm& main = w.main;
    TImage& img = w.img;
    TPopupMenu menu(&main);
    TMenuItem copy(&main);
    copy.SetCaption("Копировать");
    menu.Items().Add(&copy);
    img.SetPopupMenu(&menu);
    int markerX = 400;
    bool dragging = false;
    img.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int) {
        if (std::abs(x - markerX) <= 5) dragging = true;
    };
    img.OnMouseMove = [&](TObject*, TShiftState, int x, int) {
        if (dragging && x >= 50 && x <= 750) markerX = x;
    };
    img.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { dragging = false; };

    // A drag with the left button moves it.
    PointAt(W(img), 402, 75);
    Xdo("mousedown 1");
    PointAt(W(img), 450, 75);
    Xdo("mouseup 1");
    PointAt(W(img), 500, 75);
    EXPECT_EQ(markerX, 450);

    // A right click on it opens the menu, which takes the release.
    PointAt(W(img), 452, 75);
    Click(3);
    Key("Escape");
    PointAt(W(img), 600, 75);
    PointAt(W(img), 620, 80);
    EXPECT_EQ(markerX, 450);
    EXPECT_FALSE(dragging);
}

}  // namespace
