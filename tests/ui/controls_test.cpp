// State rules of the controls, checked without a display.

#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <fstream>

#include "runtime/textconv.h"
#include "ui/testing.h"
#include "ui/ui.h"

using namespace ui;

namespace {

class Controls : public ui::testing::UiTest {};

// Each case sets the limits, then a value outside or inside them, and the value read back is the
// nearest limit or the value itself: 20000 in 10..10000 reads 10000, and 0 in 1..10000000 reads 1.
TEST_F(Controls, SpinEditShowsAndReadsBackTheNearestLimit) {
    // The smallest int32 is written as -2147483647 - 1 because 2147483648 is not an int literal,
    // so negating it would give a wider type.
    struct Case {
        int32_t min, max, set, want;
    } cases[] = {
        {10, 10000, 20000, 10000},  // points per page from a settings file
        {1, 10000000, 0, 1},        // polling interval 0
        {6, 100, 4, 6},             // font size 4
        {0, 7, 5, 5},
        {0, 1000, -2147483647 - 1, 0},
        {0, 1000, 2147483647, 1000},
    };
    for (const Case& c : cases) {
        // A fresh control for each case keeps the limits of one case from clamping the value of
        // the next.
        TSpinEdit s(nullptr);
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetValue(c.set);
        EXPECT_EQ(s.Value(), c.want) << c.min << ".." << c.max << " set " << c.set;
        // The shown text follows the clamped value, not the requested one.
        EXPECT_EQ(s.Text(), rt::IntToStr(c.want));
    }
}

// Moving a limit past the value drags the value along, and each real move fires OnChange.
TEST_F(Controls, SpinEditLimitsMoveTheValueAndTypedJunkKeepsIt) {
    TSpinEdit s(nullptr);
    int changes = 0;
    s.OnChange = [&](TObject*) { ++changes; };
    s.SetMaxValue(1000);
    s.SetValue(500);
    // Three changes in all: the set to 500, the pull down to 300, and the push up to 2000 once the
    // max no longer sits below the min.
    s.SetMaxValue(300);  // the value follows the new limit
    EXPECT_EQ(s.Value(), 300);
    // On the way to new limits (min above max) nothing is limited.
    s.SetMinValue(2000);
    EXPECT_EQ(s.Value(), 300);
    s.SetMaxValue(5000);
    EXPECT_EQ(s.Value(), 2000);
    EXPECT_EQ(changes, 3);

    // Typed text that is no number leaves the value alone, while SetText with the same kind of
    // text throws EConvertError and also keeps the value.
    s.TypeText("abc");
    EXPECT_EQ(s.Value(), 2000);
    s.TypeText("4000");
    EXPECT_EQ(s.Value(), 4000);
    EXPECT_THROW(s.SetText("1.5"), rt::EConvertError);
    EXPECT_EQ(s.Value(), 4000);
}

// The item index tracks the text by an exact, case-sensitive match, and becomes -1 when no item
// matches.
TEST_F(Controls, ComboBoxIndexFollowsTheText) {
    TComboBox c(nullptr);
    for (const char* s : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) c.Items().Add(s);
    EXPECT_EQ(c.ItemIndex(), -1);
    c.SetItemIndex(1);
    EXPECT_EQ(c.Text(), "Канал 2");

    // The handler is attached after SetItemIndex(1), so the count covers only the three typed
    // texts and the Select below.
    int changes = 0;
    c.OnChange = [&](TObject*) { ++changes; };
    c.TypeText("Канал 4");
    EXPECT_EQ(c.ItemIndex(), 3);
    c.TypeText("Канал 5");  // names no item
    EXPECT_EQ(c.ItemIndex(), -1);
    EXPECT_EQ(c.Text(), "Канал 5");
    c.TypeText("канал 1");  // the match is exact
    EXPECT_EQ(c.ItemIndex(), -1);
    EXPECT_EQ(changes, 3);

    c.Select(0);
    EXPECT_EQ(c.Text(), "Канал 1");
    EXPECT_EQ(changes, 4);
    // With four items only 0..3 and -1 are valid; a refused index leaves the current choice as it
    // was.
    EXPECT_THROW(c.SetItemIndex(4), EListError);
    EXPECT_THROW(c.SetItemIndex(-2), EListError);
    EXPECT_EQ(c.ItemIndex(), 0);

    // The chosen item going away leaves no item chosen.
    c.Items().Delete(0);
    EXPECT_EQ(c.ItemIndex(), -1);
    c.SetItemIndex(-1);
    EXPECT_EQ(c.Text(), "");
}

// In the drop-down-list style only item names can stand as text: a name that is not in the list
// clears both the text and the index.
TEST_F(Controls, DropDownListHoldsOnlyItsItems) {
    TComboBox c(nullptr);
    c.Items().Add("Нет");
    c.Items().Add("Гаусса");
    c.SetStyle(csDropDownList);
    c.SetText("Гаусса");
    EXPECT_EQ(c.ItemIndex(), 1);
    c.TypeText("Полосовой");
    EXPECT_EQ(c.ItemIndex(), -1);
    EXPECT_EQ(c.Text(), "");
}

// Selected keeps any colour, but ItemIndex is -1 whenever that colour is not in the current list.
TEST_F(Controls, ColorBoxKeepsAColourItDoesNotList) {
    TColorBox b(nullptr);
    b.SetSelected(clRed);
    EXPECT_EQ(b.Items()[b.ItemIndex()], "clRed");
    b.SetSelected(0x123456);
    EXPECT_EQ(b.ItemIndex(), -1);
    EXPECT_EQ(b.Selected(), 0x123456u);
    b.Select(b.Items().IndexOf("clNavy"));
    EXPECT_EQ(b.Selected(), clNavy);
    b.SetSelected(clBtnFace);  // system colours are listed too
    EXPECT_GE(b.ItemIndex(), 0);
    // With only the 16 standard colours listed, clBtnFace drops out of the list: the index goes to
    // -1 while Selected still holds it.
    b.SetColorStyle({cbStandardColors});
    EXPECT_EQ(b.Items().Count(), 16);
    EXPECT_EQ(b.ItemIndex(), -1);
    EXPECT_EQ(b.Selected(), clBtnFace);
}

// A real change of Checked fires OnChange, then OnClick. Setting true twice logs once, and Click
// toggles back to false, logging the second pair.
TEST_F(Controls, CheckBoxAndButtons) {
    TForm f(nullptr);
    TCheckBox cb(&f);
    std::string log;
    cb.OnChange = [&](TObject*) { log += "change "; };
    cb.OnClick = [&](TObject*) { log += "click "; };
    cb.SetChecked(true);
    cb.SetChecked(true);
    cb.Click();
    EXPECT_FALSE(cb.Checked());
    EXPECT_EQ(log, "change click change click ");

    // The click writes the button's ModalResult into the form, the button's parent, and only an
    // enabled button does so.
    TButton ok(&f);
    ok.SetParent(&f);
    ok.SetModalResult(mrOk);
    TModalResult seen = -1;
    ok.OnClick = [&](TObject*) { seen = f.ModalResult(); };
    ok.Click();
    EXPECT_EQ(seen, mrOk) << "the result is given before OnClick runs";
    ok.SetEnabled(false);
    f.SetModalResult(mrNone);
    ok.Click();
    EXPECT_EQ(f.ModalResult(), mrNone);
}

// \n, \r\n and a lone \r each end a line. A final break adds no empty line, so "\n\n" gives
// exactly two empty lines.
TEST_F(Controls, StringsTextAndFiles) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"\n\n", {"", ""}},
    };
    for (const Case& c : cases) {
        TStrings s;
        s.SetText(c.text);
        EXPECT_EQ(s.Lines(), c.lines) << c.text;
    }
    TStrings s{"x", "y"};
    // Text ends every line, the last one too, with \n.
    EXPECT_EQ(s.Text(), "x\ny\n");
    EXPECT_THROW(s[2], EListError);
    EXPECT_THROW(s.Insert(3, "z"), EListError);

    // The files go into a folder under the build directory, made here if needed.
    auto dir = std::filesystem::path(VARDELO_BUILD_DIR) / "test-ui-files";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "lines.txt").string();
    s.SaveToFile(path);
    TStrings back;
    back.LoadFromFile(path);
    EXPECT_EQ(back, s);
    // An empty list saves a file of zero bytes, with no lone line break.
    TStrings empty;
    empty.SaveToFile(path);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_THROW(s.SaveToFile((dir / "no/such/dir/x.txt").string()), std::runtime_error);
    EXPECT_THROW(back.LoadFromFile((dir / "missing.txt").string()), std::runtime_error);
    EXPECT_EQ(back, s) << "a failed load changes nothing";
}

// Add and Clear each fire OnChange. The two Adds between BeginUpdate and EndUpdate fire it once in
// all, which makes three.
TEST_F(Controls, MemoLinesReachOnChange) {
    TMemo m(nullptr);
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    m.Lines().Add("SVLF = 0.000 ms^2");
    m.Lines().Clear();
    m.Lines().BeginUpdate();
    m.Lines().Add("a");
    m.Lines().Add("b");
    m.Lines().EndUpdate();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(m.Text(), "a\nb\n");
}

// Cells are addressed as (column, row). Reads outside the grid give an empty string, but writes
// outside it throw.
TEST_F(Controls, StringGridGrowsShrinksAndEmpties) {
    TStringGrid g(nullptr);
    g.SetColCount(4);
    g.SetFixedCols(1);
    g.SetFixedRows(0);
    g.SetRowCount(2);
    // EditCell below needs goEditing, and it refuses cells in fixed columns.
    g.SetOptions(g.Options() + goEditing);
    g.SetCells(3, 1, "None");
    g.SetRowCount(3);
    EXPECT_EQ(g.Cells(3, 1), "None");
    EXPECT_EQ(g.Cells(3, 2), "");
    EXPECT_EQ(g.Cells(9, 9), "") << "outside reads as empty";
    EXPECT_THROW(g.SetCells(4, 0, "x"), EListError);

    EXPECT_THROW(g.EditCell(0, 0, "x"), EInvalidOperation) << "fixed column";
    g.EditCell(2, 2, "17");
    EXPECT_EQ(g.Cells(2, 2), "17");

    // Shrinking to one row moves the current row from 2 to 0 and drops the contents of row 1.
    g.SelectCell(1, 2);
    g.SetRowCount(1);  // the current row follows
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Cells(3, 1), "");

    // Taking the last row leaves neither rows nor columns.
    g.SetRowCount(0);
    EXPECT_EQ(g.ColCount(), 0);
    EXPECT_EQ(g.Row(), -1);
    EXPECT_THROW(g.SetRowCount(-1), EInvalidOperation);
    // Growing again: the fixed column is back.
    g.SetRowCount(1);
    g.SetColCount(4);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Cells(3, 0), "");
}

// The default extension is added with or without its leading dot, and only when the chosen name
// has none. A dot in a folder name does not count, and a trailing dot does.
TEST_F(Controls, SaveDialogAddsTheDefaultExtension) {
    struct Case {
        const char* ext;
        const char* chosen;
        const char* want;
    } cases[] = {
        {".dat", "/tmp/x/a", "/tmp/x/a.dat"},
        {"dat", "/tmp/x/a", "/tmp/x/a.dat"},
        {".dat", "/tmp/x/a.txt", "/tmp/x/a.txt"},
        {".klb", "/tmp/x.d/coef", "/tmp/x.d/coef.klb"},  // the dot of a folder is no extension
        {"", "/tmp/x/a", "/tmp/x/a"},
        {".dat", "/tmp/x/a.", "/tmp/x/a."},
    };
    for (const Case& c : cases) {
        // The script queues the answers the dialogs will get: a path means the user chose it, and
        // std::nullopt means cancel.
        ui::testing::Script script;
        TSaveDialog d(nullptr);
        d.DefaultExt = c.ext;
        script.ExpectSaveDialog(std::string(c.chosen));
        ASSERT_TRUE(d.Execute());
        EXPECT_EQ(d.FileName, c.want) << c.ext << " " << c.chosen;
    }
}

// A chosen name without extension is kept as it is when that file exists; otherwise DefaultExt is
// added.
TEST_F(Controls, OpenDialogKeepsAnExistingNameWithoutExtension) {
    auto dir = std::filesystem::path(VARDELO_BUILD_DIR) / "test-ui-files";
    std::filesystem::create_directories(dir);
    std::string existing = (dir / "recording").string();
    std::ofstream(existing) << "x";
    // No recording.dat may exist, so the bare name can only be kept because "recording" itself
    // exists.
    std::filesystem::remove(dir / "recording.dat");

    ui::testing::Script script;
    TOpenDialog d(nullptr);
    d.DefaultExt = ".dat";
    d.FileName = "proposed";
    script.ExpectOpenDialog(existing)
        .ExpectOpenDialog((dir / "other").string())
        .ExpectOpenDialog(std::nullopt);
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, existing);
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, (dir / "other.dat").string());
    // A cancelled Execute returns false and leaves FileName as the last choice set it.
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FileName, (dir / "other.dat").string()) << "cancel keeps the name";
}

TEST_F(Controls, FileDialogsOpenWhereTheLastChoiceLeftOff) {
    // Each call builds a fresh dialog, so the start folder seen here comes from state shared by
    // all dialogs, not from one dialog's fields.
    auto start = [](const std::string& fileName, const std::string& initialDir) {
        TSaveDialog d(nullptr);
        d.FileName = fileName;
        d.InitialDir = initialDir;
        return d.StartFolder();
    };
    // Before any choice: the folder the program was started in.
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(start("", ""), here);
    EXPECT_EQ(start("", "./"), here);
    EXPECT_EQ(start("13-8-11_09.05.03.dat", ""), here);

    ui::testing::Script script;
    TOpenDialog open(nullptr);
    TSaveDialog save(nullptr);
    open.InitialDir = "./";
    // After the open chooses /tmp/x/other/rec2.dat, that file's folder becomes the start. An empty
    // or "./" InitialDir, or a FileName with another folder, does not move it.
    script.ExpectOpenDialog("/tmp/x/other/rec2.dat")
        .ExpectSaveDialog(std::nullopt)
        .ExpectSaveDialog("/tmp/y/page.txt")
        .ExpectOpenDialog("/tmp/z/kept.dat");
    ASSERT_TRUE(open.Execute());
    const struct {
        const char* fileName;
        const char* initialDir;
        // An absolute InitialDir wins, without its trailing slash, while ".." is taken from the
        // last folder: /tmp/x/other gives /tmp/x.
        const char* want;
    } cases[] = {
        {"", "", "/tmp/x/other"},
        {"", "./", "/tmp/x/other"},
        {"13-8-11_09.05.03.dat", "", "/tmp/x/other"},
        {"/tmp/x/a.dat", "./", "/tmp/x/other"},  // a name kept from an earlier choice
        {"", "/srv/", "/srv"},
        {"", "..", "/tmp/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(start(c.fileName, c.initialDir), c.want) << c.fileName << " " << c.initialDir;

    // A cancelled dialog moves nothing; a save moves the folder as an open does.
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(open.StartFolder(), "/tmp/x/other");
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(open.StartFolder(), "/tmp/y");
    // A dialog told not to change the folder leaves it.
    open.Options.Include(ofNoChangeDir);
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(DialogFolder(), "/tmp/y");
}

// The filter alternates descriptions and patterns at '|', and splits patterns at ';'. A final
// description with no patterns ("Odd") is dropped.
TEST_F(Controls, FilterParsing) {
    EXPECT_EQ(ParseFilter("Data Files (*.dat)|*.dat|All Files (*.*)|*.*"),
              (std::vector<TFilterEntry>{{"Data Files (*.dat)", {"*.dat"}}, {"All Files (*.*)", {"*.*"}}}));
    EXPECT_EQ(ParseFilter("Pictures|*.png;*.xpm|Odd"), (std::vector<TFilterEntry>{{"Pictures", {"*.png", "*.xpm"}}}));
    EXPECT_TRUE(ParseFilter("").empty());
}

// Controls are laid left to right from 0. A button takes 23 pixels and a separator 8, so left sits
// at 23 + 8 = 31 and msg at 31 + 23 = 54. The edit keeps its own width.
TEST_F(Controls, ToolBarLaysButtonsSeparatorsAndEdits) {
    TForm f(nullptr);
    TToolBar bar(&f);
    bar.SetParent(&f);
    bar.SetBounds(0, 0, 817, 28);
    TToolButton open(&f), sep(&f), left(&f);
    TEdit msg(&f);
    sep.SetStyle(tbsSeparator);
    msg.SetWidth(153);
    for (TControl* c : std::initializer_list<TControl*>{&open, &sep, &left, &msg}) c->SetParent(&bar);
    EXPECT_EQ(open.Left(), 0);
    EXPECT_EQ(sep.Left(), 23);
    EXPECT_EQ(sep.Width(), 8);
    EXPECT_EQ(left.Left(), 31);
    EXPECT_EQ(msg.Left(), 54);
    EXPECT_EQ(msg.Width(), 153);
    // A hidden control gives up its place, so left moves to 23.
    sep.Hide();
    EXPECT_EQ(left.Left(), 23);

    // Press, release and click reach their handlers; a check button toggles.
    std::string log;
    left.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log += "down "; };
    left.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log += "up "; };
    left.OnClick = [&](TObject*) { log += "click "; };
    left.MouseDown(mbLeft, {ssLeft}, 3, 3);
    left.MouseUp(mbLeft, {}, 3, 3);
    left.Click();
    EXPECT_EQ(log, "down up click ");
    // A check-style button toggles Down on each Click.
    left.SetStyle(tbsCheck);
    left.Click();
    EXPECT_TRUE(left.Down());
}

// The menu takes 23 pixels of the 583 total height, leaving 560. Setting the client height to 500
// therefore gives a total height of 523.
TEST_F(Controls, FormClientAreaAlignAndPages) {
    TForm f(nullptr);
    f.SetBounds(204, 0, 817, 583);
    EXPECT_EQ(f.ClientHeight(), 583);
    TMainMenu menu(&f);
    TMenuItem file(&f);
    file.SetCaption("Файл");
    menu.Items().Add(&file);
    f.SetMenu(&menu);
    EXPECT_EQ(f.Height(), 583);
    EXPECT_EQ(f.ClientHeight(), 560);
    EXPECT_EQ(f.ClientWidth(), 817);
    f.SetClientHeight(500);
    EXPECT_EQ(f.Height(), 523);

    TGroupBox g(&f);
    g.SetParent(&f);
    g.SetBounds(0, 0, 569, 250);
    TImage img(&f);
    img.SetParent(&g);
    // An alClient child fills its group box less 4 pixels of width and 19 of height: 569 by 250
    // gives 565 by 231, and 300 wide gives 296.
    img.SetAlign(alClient);
    EXPECT_EQ(img.Width(), 565);
    EXPECT_EQ(img.Height(), 231);
    g.SetWidth(300);
    EXPECT_EQ(img.Width(), 296);

    TPageControl pc(&f);
    pc.SetParent(&f);
    pc.SetBounds(0, 28, 817, 180);
    TTabSheet t1(&f), t3(&f);
    t1.SetCaption("Канал 1");
    t3.SetCaption("Канал 3");
    // Joining a page control reparents each sheet, and the first sheet becomes active.
    t1.SetPageControl(&pc);
    t3.SetPageControl(&pc);
    EXPECT_EQ(pc.ActivePageIndex(), 0) << "starts on its first tab";
    EXPECT_EQ(t1.Parent(), &pc);
    int changes = 0;
    pc.OnChange = [&](TObject*) { ++changes; };
    pc.SelectPage(1);
    EXPECT_EQ(pc.ActivePage(), &t3);
    EXPECT_EQ(changes, 1);
    // Taking the active sheet away makes the first remaining sheet active.
    t3.SetPageControl(nullptr);
    EXPECT_EQ(pc.ActivePageIndex(), 0);
}

// A control uses its parent's font until it is given its own; after that, later parent fonts do
// not reach it.
TEST_F(Controls, FontsComeFromTheParentUntilSet) {
    TForm f(nullptr);
    TFont big;
    big.Name = "Liberation Sans";
    big.Size = 20;
    f.SetFont(big);
    TMemo m(&f);
    m.SetParent(&f);
    EXPECT_EQ(m.Font().Size, 20);
    TFont small = big;
    small.Size = 8;
    m.SetFont(small);
    big.Size = 30;
    f.SetFont(big);
    EXPECT_EQ(m.Font().Size, 8);
}

// An owner finds components by name. Asking for the wrong type or giving a second component the
// same name throws EInvalidOperation.
TEST_F(Controls, ComponentsAreNamedOwnedAndFreed) {
    auto* f = new TForm(nullptr);
    auto* b = new TButton(f);
    b->SetName("BtnOk");
    auto* e = new TEdit(f);
    e->SetName("Edit2");
    EXPECT_EQ(f->Component<TEdit>("Edit2"), e);
    EXPECT_EQ(f->FindComponent("Nothing"), nullptr);
    EXPECT_THROW(f->Component<TEdit>("BtnOk"), EInvalidOperation);
    EXPECT_THROW(e->SetName("BtnOk"), EInvalidOperation);
    bool freed = false;
    b->AddFreeNotification([&](TComponent*) { freed = true; });
    b->SetParent(f);
    // b and e are not deleted separately, because deleting their owner frees them and runs their
    // free notifications.
    delete f;  // frees its components
    EXPECT_TRUE(freed);
}

// Deleting a popup menu clears the reference held by the control that showed it.
TEST_F(Controls, PopupMenuFreedBeforeItsControl) {
    TForm f(nullptr);
    TImage img(&f);
    auto* menu = new TPopupMenu(nullptr);
    img.SetPopupMenu(menu);
    delete menu;
    EXPECT_EQ(img.PopupMenu(), nullptr);
}

TEST_F(Controls, MenuItemsChecksSeparatorsAndClicks) {
    TForm f(nullptr);
    TPopupMenu pm(&f);
    auto* copy = new TMenuItem(&f);
    copy->SetCaption("Копировать");
    auto* line = new TMenuItem(&f);
    // A caption of "-" makes the item a separator line.
    line->SetCaption("-");
    auto* coord = new TMenuItem(&f);
    coord->SetCaption("Измерения");
    pm.Items().Add(copy);
    pm.Items().Add(line);
    pm.Items().Add(coord);
    EXPECT_TRUE(line->IsLine());
    EXPECT_EQ(coord->Menu(), &pm);
    TObject* sender = nullptr;
    // OnClick gets the item as sender. Once the item is disabled, Click runs no handler, so
    // Checked stays true.
    coord->OnClick = [&](TObject* s) {
        sender = s;
        coord->SetChecked(!coord->Checked());
    };
    coord->Click();
    EXPECT_EQ(sender, coord);
    EXPECT_TRUE(coord->Checked());
    coord->SetEnabled(false);
    coord->Click();
    EXPECT_TRUE(coord->Checked());
    // Deleting an item also takes it out of its menu's list.
    delete line;
    EXPECT_EQ(pm.Items().Count(), 2);
}

TEST_F(Controls, ImageCanvasAndClipboard) {
    TImage img(nullptr);
    // The canvas takes the image's 600 by 150 size from its bounds.
    img.SetBounds(4, 1, 600, 150);
    TCanvas& c = img.Canvas();
    EXPECT_EQ(img.Picture().Width(), 600);
    c.SetPixel(10, 10, clRed);
    Clipboard.Assign(img.Picture());
    ASSERT_TRUE(Clipboard.HasPicture());
    EXPECT_EQ(Clipboard.Picture().Canvas().GetPixel(10, 10), clRed);
    c.SetPixel(10, 10, clBlue);
    EXPECT_EQ(Clipboard.Picture().Canvas().GetPixel(10, 10), clRed) << "the clipboard holds a copy";
}

// The header gives width, height, colour count and characters per pixel. "None" reads as
// clFuchsia, and short #00f reads as blue.
TEST_F(Controls, XpmGlyphs) {
    static const char* const xpm[] = {
        "3 2 3 1",
        ". c None",
        "r c #FF0000",
        "b c #00f",
        "r.b",
        ".br",
    };
    TImageList list(nullptr);
    int i = list.AddXpm(xpm);
    const TBitmap& bmp = list.Bitmap(i);
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Canvas().GetPixel(0, 0), clRed);
    EXPECT_EQ(bmp.Canvas().GetPixel(2, 0), clBlue);
    EXPECT_EQ(bmp.Canvas().GetPixel(0, 1), clFuchsia);
    // Only one glyph was added, so index 1 throws.
    EXPECT_THROW(list.Bitmap(1), EListError);

    // A pixel character with no colour entry, or fewer rows than the header gives, throws
    // invalid_argument.
    static const char* const bad[] = {"2 2 1 1", ". c #000000", "..", "x."};
    EXPECT_THROW(ReadXpm(bad), std::invalid_argument);
    static const char* const shortRows[] = {"2 2 1 1", ". c #000000", ".."};
    EXPECT_THROW(ReadXpm(shortRows), std::invalid_argument);
    // ReadXpmText parses the C-source form and accepts named colours such as white.
    TBitmap fromText = ReadXpmText("/* XPM */\nstatic char *x[] = {\n\"1 1 1 1\",\n\"a c white\",\n\"a\"};\n");
    EXPECT_EQ(fromText.Canvas().GetPixel(0, 0), clWhite);
}

TEST_F(Controls, HandlersBoundByName) {
    struct Window {
        int clicks = 0;
        TCloseAction closeWith = caFree;
        void StartClick(TObject*) { ++clicks; }
        void FormClose(TObject*, TCloseAction& a) { a = closeWith; }
    } w;
    // Handlers are bound to member functions by name. Notify and Close return callables of the
    // matching signature.
    THandlers h;
    h.Add("StartClick", &w, &Window::StartClick).Add("FormClose", &w, &Window::FormClose);
    TButton b(nullptr);
    b.OnClick = h.Notify("StartClick");
    b.Click();
    EXPECT_EQ(w.clicks, 1);
    TCloseAction a = caHide;
    h.Close("FormClose")(nullptr, a);
    EXPECT_EQ(a, caFree);
    // An unknown name, or a known one asked for with the wrong kind (Mouse for a notify handler),
    // throws EHandlerNotFound.
    EXPECT_THROW(h.Notify("StopClick"), EHandlerNotFound);
    EXPECT_THROW(h.Mouse("StartClick"), EHandlerNotFound);
}

}  // namespace

namespace {

TEST_F(Controls, ScreenFontsAndCursor) {
    const TStrings& fonts = Screen.Fonts();
    EXPECT_GE(fonts.IndexOf("Liberation Sans"), 0) << "fonts-liberation is installed by scripts/deps";
    // Strictly ascending, case-insensitive order also proves that no font name appears twice.
    for (int i = 1; i < fonts.Count(); ++i)
        EXPECT_LT(strcasecmp(fonts[i - 1].c_str(), fonts[i].c_str()), 0) << "sorted, each once";
    // The cursor starts as crDefault and is put back afterwards, since Screen is shared by all the
    // tests.
    EXPECT_EQ(Screen.Cursor(), crDefault);
    Screen.SetCursor(crHourGlass);
    EXPECT_EQ(Screen.Cursor(), crHourGlass);
    Screen.SetCursor(crDefault);
    EXPECT_EQ(Screen.Width(), 1024) << "no display";
}

}  // namespace
