/*
 * Builds the settings dialog's seven pages and their controls onto a form and stores the named
 * ones in TParamDlgComponents. BuildParamDlg frames the form, creates the page control and its tab
 * sheets, then calls one page builder per sheet, and finally adds the dialog buttons and the
 * coefficient file dialogs. Each page builder reads its sheet from the components struct, so the
 * sheets must exist before the builders run. Every control is created through one shared Builder,
 * whose counters give group boxes and labels their names GroupBox1.., Label1.. in creation order
 * across all pages. Fields are filled through arrays of pointers to the struct's members, so one
 * loop can serve all four channels.
 */
#include "forms/paramdlg.h"

#include <string>

#include "forms/frame.h"

namespace forms {

namespace {

// Builds the components of one window and numbers the unnamed-in-code ones
// (groups and labels) in creation order.
class Builder {
public:
    // Each component made here has the form as its owner, so the form, not the struct, holds them.
    explicit Builder(ui::TForm& form) : form_(form) {}

    // Creates a T owned by the form, then names it, puts it in `parent` and sets its bounds in
    // window coordinates relative to that parent.
    template <class T>
    T* Make(ui::TWinControl* parent, const std::string& name, int32_t left, int32_t top, int32_t width,
            int32_t height) {
        T* c = new T(&form_);
        c->SetName(name);
        c->SetParent(parent);
        c->SetBounds(left, top, width, height);
        return c;
    }

    ui::TGroupBox* Group(ui::TWinControl* parent, const std::string& caption, int32_t left, int32_t top,
                         int32_t width, int32_t height) {
        // The counter is pre-incremented, so the first group is GroupBox1. It is shared across all
        // pages, so adding a group on an earlier page renumbers every later one: on "АЦП",
        // "Соединение" is GroupBox1, "Таймер" GroupBox2 and "Точки" GroupBox3.
        auto* g = Make<ui::TGroupBox>(parent, "GroupBox" + std::to_string(++groups_), left, top, width, height);
        g->SetCaption(caption);
        return g;
    }

    ui::TLabel* Label(ui::TWinControl* parent, const std::string& caption, int32_t left, int32_t top,
                      int32_t width) {
        // Every label is 13 high and numbered like the groups; the first one made, "Канал 1" in
        // "Соединение", is Label1.
        auto* l = Make<ui::TLabel>(parent, "Label" + std::to_string(++labels_), left, top, width, 13);
        l->SetCaption(caption);
        return l;
    }

    // A tab sheet takes no bounds. SetPageControl adds it to `pc`, and tabs appear in the order of
    // these calls.
    ui::TTabSheet* Page(ui::TPageControl* pc, const std::string& name, const std::string& caption) {
        auto* p = new ui::TTabSheet(&form_);
        p->SetName(name);
        p->SetPageControl(pc);
        p->SetCaption(caption);
        return p;
    }

    // A choice list that accepts only its items.
    template <std::size_t N>
    ui::TComboBox* Choice(ui::TWinControl* parent, const std::string& name, int32_t left, int32_t top,
                          int32_t width, const char* const (&items)[N]) {
        // csDropDownList allows only a pick from the list. Items are added in array order, so an
        // item's index is its position in `items`. N is deduced from the array's size, so a real
        // array must be passed, not a pointer.
        auto* c = Make<ui::TComboBox>(parent, name, left, top, width, 25);
        c->SetStyle(ui::csDropDownList);
        for (const char* item : items) c->Items().Add(item);
        return c;
    }

    ui::TSpinEdit* Spin(ui::TWinControl* parent, const std::string& name, int32_t left, int32_t top, int32_t width,
                        int32_t minValue, int32_t maxValue) {
        auto* s = Make<ui::TSpinEdit>(parent, name, left, top, width, 23);
        s->SetMaxValue(maxValue);
        s->SetMinValue(minValue);
        return s;
    }

    ui::TEdit* Edit(ui::TWinControl* parent, const std::string& name, int32_t left, int32_t top, int32_t width) {
        return Make<ui::TEdit>(parent, name, left, top, width, 21);
    }

    ui::TCheckBox* Check(ui::TWinControl* parent, const std::string& name, const std::string& caption,
                         int32_t left, int32_t top, int32_t width) {
        auto* c = Make<ui::TCheckBox>(parent, name, left, top, width, 19);
        c->SetCaption(caption);
        return c;
    }

private:
    ui::TForm& form_;
    int groups_ = 0;
    int labels_ = 0;
};

// For example, Channel(3) gives "Канал 3".
std::string Channel(int i) { return "Канал " + std::to_string(i); }

// Groups and controls are placed in the area under each group's caption.
void BuildAdcPage(Builder& b, const ui::THandlers& h, TParamDlgComponents& c) {
    ui::TTabSheet* page = c.TabSheet1;
    ui::TGroupBox* link = b.Group(page, "Соединение", 8, 4, 269, 128);
    ui::TSpinEdit** spins[] = {&c.SpinCh1, &c.SpinCh2, &c.SpinCh3, &c.SpinCh4};
    for (int i = 0; i < 4; ++i) {
        // Lays out a 2 x 2 grid with 130 between columns and 28 between rows: i = 0 at (8, 2), 1
        // at (138, 2), 2 at (8, 30), 3 at (138, 30). Each label sits 4 lower than its spin, and
        // the spin sits 56 to the right of its label.
        const int32_t x = 8 + (i % 2) * 130, y = 2 + (i / 2) * 28;
        b.Label(link, Channel(i + 1), x, y + 4, 50);
        *spins[i] = b.Spin(link, "SpinCh" + std::to_string(i + 1), x + 56, y, 56, 0, 7);
    }
    c.CheckBoxDiff1 = b.Check(link, "CheckBoxDiff1", "Производная канала 1", 8, 60, 250);
    c.CheckBoxDiff2 = b.Check(link, "CheckBoxDiff2", "Производная канала 2", 8, 84, 250);

    ui::TGroupBox* timer = b.Group(page, "Таймер", 8, 138, 269, 50);
    b.Label(timer, "Интервал опроса, мс", 8, 6, 150);
    // The interval may range from 1 to 10000000.
    c.SpinTimer = b.Spin(timer, "SpinTimer", 168, 2, 90, 1, 10000000);

    ui::TGroupBox* points = b.Group(page, "Точки", 8, 194, 269, 50);
    b.Label(points, "Количество отображаемых точек", 8, 6, 176);
    // Shown points may range from 10 to 10000.
    c.SpinN = b.Spin(points, "SpinN", 188, 2, 70, 10, 10000);

    c.Button1 = b.Make<ui::TButton>(page, "Button1", 8, 254, 100, 25);
    c.Button1->SetCaption("DAQ Setup");
    // The click is bound to the handler the window class offers under "Button1Click".
    c.Button1->OnClick = h.Notify("Button1Click");
}

void BuildCalibrationPage(Builder& b, const ui::THandlers& h, TParamDlgComponents& c) {
    ui::TTabSheet* page = c.TabSheet2;
    ui::TGroupBox* coef = b.Group(page, "Коэффициенты", 8, 4, 269, 172);
    b.Label(coef, "Y = a + b X", 8, 0, 120);
    b.Label(coef, "a", 104, 16, 20);
    b.Label(coef, "b", 196, 16, 20);
    ui::TEdit** a[] = {&c.EditCH1A, &c.EditCH2A, &c.EditCH3A, &c.EditCH4A};
    ui::TEdit** bb[] = {&c.EditCH1B, &c.EditCH2B, &c.EditCH3B, &c.EditCH4B};
    for (int i = 0; i < 4; ++i) {
        // Rows are 24 apart at y = 32, 56, 80 and 104, which leaves the buttons at 128 below the
        // last row.
        const int32_t y = 32 + i * 24;
        const std::string n = std::to_string(i + 1);
        b.Label(coef, Channel(i + 1), 8, y + 4, 56);
        *a[i] = b.Edit(coef, "EditCH" + n + "A", 70, y, 88);
        *bb[i] = b.Edit(coef, "EditCH" + n + "B", 166, y, 88);
    }
    c.BitBtn3 = b.Make<ui::TBitBtn>(coef, "BitBtn3", 70, 128, 88, 25);
    c.BitBtn3->SetCaption("Открыть");
    c.BitBtn3->OnClick = h.Notify("BitBtn3Click");
    c.BitBtn4 = b.Make<ui::TBitBtn>(coef, "BitBtn4", 166, 128, 88, 25);
    c.BitBtn4->SetCaption("Сохранить");
    c.BitBtn4->OnClick = h.Notify("BitBtn4Click");

    ui::TGroupBox* pd = b.Group(page, "Калибровка ПД", 8, 182, 269, 148);
    b.Label(pd, "V = a + b ЧППН", 8, 0, 120);
    b.Label(pd, "ПД", 12, 16, 30);
    b.Label(pd, "a", 96, 16, 20);
    b.Label(pd, "b", 186, 16, 20);
    // Ten rows of 18 make 180, more than the grid's height of 94. Only about five rows show at
    // once, and the vertical scroll bar reaches the others.
    c.StringGrid = b.Make<ui::TStringGrid>(pd, "StringGrid", 8, 32, 253, 94);
    ui::TStringGrid& g = *c.StringGrid;
    g.SetColCount(3);
    g.SetRowCount(10);
    // Column 0 is fixed, so it cannot be edited and holds the row captions. With no fixed rows,
    // all ten rows are data rows.
    g.SetFixedCols(1);
    g.SetFixedRows(0);
    g.SetDefaultRowHeight(18);
    g.SetColWidths(0, 48);
    g.SetColWidths(1, 90);
    g.SetColWidths(2, 90);
    g.SetScrollBars(ui::ssVertical);
    // goEditing lets the a and b cells be typed in place, and goTabs makes Tab move from cell to
    // cell.
    g.SetOptions({ui::goFixedVertLine, ui::goFixedHorzLine, ui::goVertLine, ui::goHorzLine, ui::goEditing,
                  ui::goTabs});
}

void BuildDisplayPage(Builder& b, TParamDlgComponents& c) {
    ui::TTabSheet* page = c.TabSheet3;
    ui::TEdit** mins[] = {&c.EditMin1, &c.EditMin2, &c.EditMin3, &c.EditMin4};
    ui::TEdit** maxs[] = {&c.EditMax1, &c.EditMax2, &c.EditMax3, &c.EditMax4};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        // Places the four groups in a 2 x 2 grid 139 across and 74 down: (8, 4), (147, 4), (8,
        // 78), (147, 78).
        ui::TGroupBox* g = b.Group(page, Channel(i + 1), 8 + (i % 2) * 139, 4 + (i / 2) * 74, 130, 70);
        b.Label(g, "Min", 8, 4, 26);
        *mins[i] = b.Edit(g, "EditMin" + n, 38, 0, 84);
        b.Label(g, "Max", 8, 28, 26);
        *maxs[i] = b.Edit(g, "EditMax" + n, 38, 24, 84);
    }

    ui::TGroupBox* full = b.Group(page, "Полный график", 8, 154, 269, 76);
    b.Label(full, "Назначение", 8, 8, 70);
    // Item index 0..3 of ComboFullCH stands for channel 1..4.
    const char* const channels[] = {"Канал 1", "Канал 2", "Канал 3", "Канал 4"};
    c.ComboFullCH = b.Choice(full, "ComboFullCH", 84, 2, 120, channels);
    b.Label(full, "Min", 8, 34, 26);
    c.EditMin5 = b.Edit(full, "EditMin5", 38, 30, 84);
    b.Label(full, "Max", 138, 34, 26);
    c.EditMax5 = b.Edit(full, "EditMax5", 168, 30, 84);

    // This check box is placed on the page itself, below the "Полный график" group at 154 + 76 =
    // 230.
    c.CheckBoxShowSignal =
        b.Check(page, "CheckBoxShowSignal", "Отображать значение сигнала на графике", 8, 238, 269);
}

void BuildAxesPage(Builder& b, TParamDlgComponents& c) {
    ui::TTabSheet* page = c.TabSheet4;
    ui::TGroupBox* titles = b.Group(page, "Названия", 8, 4, 269, 264);
    // Five rows: indices 0..3 are the channels and index 4 is the full chart.
    ui::TEdit** xs[] = {&c.EditAxCH1X, &c.EditAxCH2X, &c.EditAxCH3X, &c.EditAxCH4X, &c.EditAxFullX};
    ui::TEdit** ys[] = {&c.EditAxCH1Y, &c.EditAxCH2Y, &c.EditAxCH3Y, &c.EditAxCH4Y, &c.EditAxFullY};
    for (int i = 0; i < 5; ++i) {
        const bool full = i == 4;
        // i = 1 gives the names "EditAxCH2X" and "EditAxCH2Y"; i = 4 gives "EditAxFullX" and
        // "EditAxFullY".
        const std::string stem = full ? "EditAxFull" : "EditAxCH" + std::to_string(i + 1);
        // Groups are 130 across and 66 down. The full chart, i = 4, lands in the left column of
        // the third row at (4, 134) and ends at 198, above the check boxes at 204.
        ui::TGroupBox* g = b.Group(titles, full ? "Полный график" : Channel(i + 1), 4 + (i % 2) * 130,
                                   2 + (i / 2) * 66, 122, 64);
        b.Label(g, "X", 6, 4, 10);
        *xs[i] = b.Edit(g, stem + "X", 20, 0, 94);
        b.Label(g, "Y", 6, 28, 10);
        *ys[i] = b.Edit(g, stem + "Y", 20, 24, 94);
    }
    c.CheckBox4 = b.Check(titles, "CheckBox4", "Метки событий", 8, 204, 200);
    c.CheckBoxGrid = b.Check(titles, "CheckBoxGrid", "Сетка", 8, 226, 200);
}

void BuildAlgorithmsPage(Builder& b, TParamDlgComponents& c) {
    ui::TTabSheet* page = c.TabSheet5;
    ui::TGroupBox* filters = b.Group(page, "Предварительная фильтрация", 8, 4, 269, 124);
    ui::TComboBox** combos[] = {&c.ComboFiltrCh1, &c.ComboFiltrCh2, &c.ComboFiltrCh3, &c.ComboFiltrCh4};
    for (int i = 0; i < 4; ++i) {
        // Labels sit 6 lower than their lists; rows are 26 apart.
        b.Label(filters, Channel(i + 1), 8, 8 + i * 26, 56);
        *combos[i] = b.Choice(filters, "ComboFiltrCh" + std::to_string(i + 1), 70, 2 + i * 26, 186,
                              kNulFilterItems);
    }

    ui::TGroupBox* smooth = b.Group(page, "Окончательное сглаживание", 8, 132, 269, 118);
    ui::TCheckBox** checks[] = {&c.CheckSmooth1, &c.CheckSmooth2, &c.CheckSmooth3, &c.CheckSmooth4};
    ui::TEdit** ros[] = {&c.EditRo1, &c.EditRo2, &c.EditRo3, &c.EditRo4};
    for (int i = 0; i < 4; ++i) {
        // Each row pairs a smoothing check box with the edit beside it at the same index.
        const std::string n = std::to_string(i + 1);
        *checks[i] = b.Check(smooth, "CheckSmooth" + n, Channel(i + 1), 8, 3 + i * 24, 90);
        *ros[i] = b.Edit(smooth, "EditRo" + n, 110, 2 + i * 24, 146);
    }

    ui::TGroupBox* arrhythmia = b.Group(page, "Время аритмий", 8, 254, 269, 50);
    b.Label(arrhythmia, "Считать аритмией давление ниже", 8, 6, 186);
    // The threshold edit for arrhythmia pressure.
    c.Edit11 = b.Edit(arrhythmia, "Edit11", 198, 2, 60);
}

void BuildChannelsPage(Builder& b, TParamDlgComponents& c) {
    // The channel-kind lists get their item order from kChTypeItems, so each index is a position
    // in that array.
    ui::TGroupBox* kinds = b.Group(c.TabSheet6, "Назначение", 8, 4, 269, 124);
    ui::TComboBox** combos[] = {&c.ComboBox1, &c.ComboBox2, &c.ComboBox3, &c.ComboBox4};
    for (int i = 0; i < 4; ++i) {
        b.Label(kinds, Channel(i + 1), 8, 8 + i * 26, 56);
        *combos[i] = b.Choice(kinds, "ComboBox" + std::to_string(i + 1), 66, 2 + i * 26, 194, kChTypeItems);
    }
}

void BuildViewPage(Builder& b, TParamDlgComponents& c) {
    ui::TTabSheet* page = c.TabSheet7;
    ui::TGroupBox* touch = b.Group(page, "Сенсорная панель", 8, 4, 269, 44);
    c.CheckBoxTouchPanel = b.Check(touch, "CheckBoxTouchPanel", "Включить (большие кнопки)", 8, 2, 250);
    ui::TGroupBox* info = b.Group(page, "Окно информации", 8, 52, 269, 44);
    c.CheckBoxShowInfo = b.Check(info, "CheckBoxShowInfo", "Отображать при открытии / запуске", 8, 2, 250);

    ui::TGroupBox* look = b.Group(page, "Оформление", 8, 100, 269, 228);
    // These three arrays are read by the same index, so each must keep three entries in matching
    // order for the loop bound of 3.
    ui::TColorBox** colours[] = {&c.ColorBoxBrushGraph, &c.ColorBoxPenGraph, &c.ColorBoxAxisGraph};
    const char* const colourLabels[] = {"Фон графиков", "Перо графиков", "Оси, цифры"};
    const char* const colourNames[] = {"ColorBoxBrushGraph", "ColorBoxPenGraph", "ColorBoxAxisGraph"};
    for (int i = 0; i < 3; ++i) {
        b.Label(look, colourLabels[i], 8, 8 + i * 26, 96);
        *colours[i] = b.Make<ui::TColorBox>(look, colourNames[i], 110, 2 + i * 26, 150, 25);
    }

    // Ties each font group's caption and component names to the struct fields that receive the
    // created controls.
    struct FontRow {
        const char* Caption;
        const char* Box;
        const char* Size;
        ui::TComboBox** BoxField;
        ui::TSpinEdit** SizeField;
    };
    const FontRow fonts[] = {
        {"Шрифт текста", "TextFontBox", "EditTextSize", &c.TextFontBox, &c.EditTextSize},
        {"Шрифт на графиках", "GraphFontBox", "EditGraphSize", &c.GraphFontBox, &c.EditGraphSize},
    };
    // Puts the sub-groups at y = 84 and 146 inside "Оформление". The second ends at 202, within
    // that group's height of 228.
    for (int i = 0; i < 2; ++i) {
        ui::TGroupBox* g = b.Group(look, fonts[i].Caption, 4, 84 + i * 62, 257, 56);
        // The font name list is csDropDown, so a name may be typed as well as picked; the size
        // spin allows 6..100.
        b.Label(g, "Название", 6, 8, 56);
        *fonts[i].BoxField = b.Make<ui::TComboBox>(g, fonts[i].Box, 62, 2, 104, 25);
        (*fonts[i].BoxField)->SetStyle(ui::csDropDown);
        b.Label(g, "Размер", 170, 8, 40);
        *fonts[i].SizeField = b.Spin(g, fonts[i].Size, 210, 3, 41, 6, 100);
    }
}

}  // namespace

// The sheets are created before the page builders because each builder reads its TabSheetN from
// `c`.
void BuildParamDlg(ui::TForm& form, const ui::THandlers& h, TParamDlgComponents& c) {
    ApplyFrame(form, {"ParamDlg", "Параметры", 289, 401});
    form.OnCreate = h.Notify("FormCreate");

    Builder b(form);
    // The page control takes the full width and 360 of the height, which leaves the row of buttons
    // at y = 368 below it.
    c.PageControl1 = b.Make<ui::TPageControl>(&form, "PageControl1", 0, 0, 289, 360);
    c.TabSheet1 = b.Page(c.PageControl1, "TabSheet1", "АЦП");
    c.TabSheet2 = b.Page(c.PageControl1, "TabSheet2", "Калибровка");
    c.TabSheet3 = b.Page(c.PageControl1, "TabSheet3", "Отображение");
    c.TabSheet4 = b.Page(c.PageControl1, "TabSheet4", "Оси");
    c.TabSheet5 = b.Page(c.PageControl1, "TabSheet5", "Алгоритмы");
    c.TabSheet6 = b.Page(c.PageControl1, "TabSheet6", "Каналы");
    c.TabSheet7 = b.Page(c.PageControl1, "TabSheet7", "Вид");

    // This call order fixes the GroupBox and Label numbers, because all pages share the one
    // Builder.
    BuildAdcPage(b, h, c);
    BuildCalibrationPage(b, h, c);
    BuildDisplayPage(b, c);
    BuildAxesPage(b, c);
    BuildAlgorithmsPage(b, c);
    BuildChannelsPage(b, c);
    BuildViewPage(b, c);
    // Opens on the first page, "АЦП".
    c.PageControl1->SetActivePageIndex(0);

    c.BitBtn2 = b.Make<ui::TBitBtn>(&form, "BitBtn2", 118, 368, 80, 25);
    c.BitBtn2->SetCaption("Отмена");
    // Escape triggers this button, and it closes the modal dialog with mrCancel.
    c.BitBtn2->SetCancel(true);
    c.BitBtn2->SetModalResult(ui::mrCancel);
    c.BitBtn1 = b.Make<ui::TBitBtn>(&form, "BitBtn1", 204, 368, 80, 25);
    c.BitBtn1->SetCaption("&ОК");
    // Enter triggers this button, and it closes the dialog with mrOk.
    c.BitBtn1->SetDefault(true);
    c.BitBtn1->SetModalResult(ui::mrOk);

    c.OpenDialog1 = new ui::TOpenDialog(&form);
    c.OpenDialog1->SetName("OpenDialog1");
    c.SaveDialog1 = new ui::TSaveDialog(&form);
    c.SaveDialog1->SetName("SaveDialog1");
    // The cast gives the list one element type, so both dialogs get the same filter and the ".klb"
    // default extension.
    for (ui::TOpenDialog* d : {c.OpenDialog1, static_cast<ui::TOpenDialog*>(c.SaveDialog1)}) {
        d->Filter = kCoefFileFilter;
        d->DefaultExt = ".klb";
    }
    // The save dialog asks nothing before an existing file is updated.
    c.SaveDialog1->Options.Exclude(ui::ofOverwritePrompt);
}

}  // namespace forms
