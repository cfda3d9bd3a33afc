// The main window's description: tool bar, main menu, pages and charts,
// pop-up menus, timers and file dialogs, each bound to its handler by name.
// The description is built on a bare form whose handlers only note their
// names, so every binding can be checked by firing it.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/glyphs.h"
#include "forms/mainform.h"
#include "ui/testing.h"

namespace {

const char* const kClickHandlers[] = {
    "FormCreate", "FormShow", "ExitClick", "OpenClick", "SaveClick", "SaveMsg", "SaveInfo", "ShowInfo",
    "LeftClick", "RigthClick", "GoToTimeClick", "GoToMarkerClick", "BtnGoSmoothlyClick", "StartClick",
    "PauseClick", "StopClick", "MsgSaveClick", "CutClick", "SvedClick", "PaintClick", "FurieClick", "HistClick",
    "RitmClick", "ToExcelClick", "CalibrateClick", "MsgEditClick", "ParamClick", "AboutClick", "ItemSaveClick",
    "ItemCoord1Click", "ItemCoord2Click", "ItemCoord4Click", "ItemCoord5Click"};
const char* const kMouseHandlers[] = {"LeftMouseDown", "LeftMouseUp", "RigthMouseDown", "RigthMouseUp",
                                      "Image3MouseDown", "Image3MouseUp"};
const char* const kMoveHandlers[] = {"Image1MouseMove", "Image2MouseMove", "Image4MouseMove", "Image5MouseMove",
                                     "Image3MouseMove"};

class MainFormTest : public ui::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::THandlers h;
        for (const char* n : kClickHandlers)
            h.Add(n, ui::TNotifyEvent([this, n](ui::TObject*) { calls_.push_back(n); }));
        for (const char* n : kMouseHandlers)
            h.Add(n, ui::TMouseEvent([this, n](ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
                      calls_.push_back(n);
                  }));
        for (const char* n : kMoveHandlers)
            h.Add(n, ui::TMouseMoveEvent(
                         [this, n](ui::TObject*, ui::TShiftState, int32_t, int32_t) { calls_.push_back(n); }));
        h.Add("FormClose", ui::TCloseEvent([this](ui::TObject*, ui::TCloseAction&) { calls_.push_back("FormClose"); }));
        form_ = std::make_unique<ui::TForm>(nullptr);
        forms::BuildForm1(*form_, h, c_);
    }

    // The handlers that ran since the last call.
    std::vector<std::string> Calls() { return std::exchange(calls_, {}); }

    std::unique_ptr<ui::TForm> form_;
    forms::TForm1Components c_;
    std::vector<std::string> calls_;
};

}  // namespace

// Each row stands for one tool-bar control, at the same index as ToolBar1's children, so row order
// has to follow the bar's left-to-right order.
TEST_F(MainFormTest, ToolBarHoldsEveryButtonWithItsGlyphHintAndHandler) {
    struct Row {
        // A separator row also carries Glyph -1 and empty Hint and Handler, but the loop never
        // reads those fields for it.
        const char* Name;  // "-" for a separator
        // This is the index into ImageList1, or -1 when the control shows no image.
        int Glyph;
        const char* Hint;
        const char* Handler;
    };
    // There are 33 rows: 26 buttons, 6 separators and the EditMsg field. BtnExport and BtnToExcel
    // both fire ToExcelClick and have no hint.
    const Row rows[] = {
        {"BtnOpen", 0, "Открыть", "OpenClick"},
        {"BtnSave", 10, "Сохранить текущий участок", "SaveClick"},
        {"BtnSaveMsg", 10, "Сохранить события", "SaveMsg"},
        {"BtnSaveInfo", 10, "Сохранить информацию", "SaveInfo"},
        {"-", -1, "", ""},
        {"BtnLeft", 4, "Назад", "LeftClick"},
        {"BtnRigth", 5, "Вперед", "RigthClick"},
        {"BtnGoToTime", 7, "Перейти по времени", "GoToTimeClick"},
        {"BtnGoToMarker", 9, "Перейти по маркеру", "GoToMarkerClick"},
        {"BtnGoSmoothly", 20, "Плавная прокрутка", "BtnGoSmoothlyClick"},
        {"-", -1, "", ""},
        {"BtnStart", 1, "Старт", "StartClick"},
        {"BtnPause", 18, "Пауза", "PauseClick"},
        {"BtnStop", 2, "Стоп", "StopClick"},
        {"-", -1, "", ""},
        {"BtnCut", 19, "Выбор интервала", "CutClick"},
        {"btnSved", 22, "Сведение", "SvedClick"},
        {"BtnPaint", 12, "График фрагмента", "PaintClick"},
        {"BtnFurie", 13, "Спектральный анализ", "FurieClick"},
        {"BtnHist", 14, "Построение гистограммы", "HistClick"},
        {"BtnRitm", 15, "Построение ритмограммы", "RitmClick"},
        {"BtnExport", 6, "", "ToExcelClick"},
        {"BtnToExcel", 21, "", "ToExcelClick"},
        {"-", -1, "", ""},
        {"BtnCalibrate", 8, "Калибровка", "CalibrateClick"},
        {"BtnMsgEdit", 11, "Редактор событий", "MsgEditClick"},
        {"BtnInfo", 16, "Показать информацию", "ShowInfo"},
        {"BtnParam", 17, "Параметры", "ParamClick"},
        {"-", -1, "", ""},
        {"BtnHelp", 3, "О программе", "AboutClick"},
        {"-", -1, "", ""},
        {"EditMsg", -1, "", ""},
        {"BtnMsgSave", 10, "Отметить событие", "MsgSaveClick"},
    };
    ui::TToolBar* bar = c_.ToolBar1;
    // ASSERT rather than EXPECT, because the loop indexes rows by control index and a count
    // mismatch would read past the array.
    ASSERT_EQ(bar->ControlCount(), int(std::size(rows)));
    EXPECT_EQ(bar->Height(), 28);
    EXPECT_EQ(bar->Images(), c_.ImageList1);
    // 23 images cover glyph indices 0 to 22, the highest of which is btnSved's 22.
    EXPECT_EQ(c_.ImageList1->Count(), 23);

    // Running right edge: the controls are packed with no gaps, so each Left is the sum of the
    // widths before it, e.g. BtnOpen at 0, then BtnSave at BtnOpen's width.
    int32_t x = 0;
    for (int i = 0; i < bar->ControlCount(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.Name);
        ui::TControl* ctl = bar->Controls(i);
        EXPECT_EQ(ctl->Left(), x);
        x += ctl->Width();
        // EditMsg is not a TToolButton, so it is handled before the dynamic_cast that every other
        // control must pass.
        if (std::string(r.Name) == "EditMsg") {
            ASSERT_EQ(ctl, c_.EditMsg);
            EXPECT_EQ(ctl->Width(), 153);
            EXPECT_EQ(ctl->Text(), "None");
            continue;
        }
        auto* b = dynamic_cast<ui::TToolButton*>(ctl);
        ASSERT_NE(b, nullptr);
        if (std::string(r.Name) == "-") {
            EXPECT_TRUE(b->IsSeparator());
            EXPECT_EQ(b->Width(), 8);
            // A separator is still clickable as a button; clicking it must record no handler at
            // all.
            b->Click();
            EXPECT_TRUE(Calls().empty());
            continue;
        }
        EXPECT_EQ(b->Name(), r.Name);
        EXPECT_FALSE(b->IsSeparator());
        EXPECT_EQ(b->ImageIndex(), r.Glyph);
        EXPECT_EQ(b->Hint(), r.Hint);
        b->Click();
        // Calls() drains the log, so exactly one entry proves the button is bound to that one
        // handler and nothing else.
        EXPECT_EQ(Calls(), std::vector<std::string>{r.Handler});
    }
    // The packed controls, 8-pixel separators and the 153-pixel field included, must fit within
    // the window's client width.
    EXPECT_LE(x, form_->ClientWidth());

    // The paging buttons also report press and release, for auto-repeat.
    c_.BtnLeft->MouseDown(ui::mbLeft, {}, 3, 3);
    c_.BtnLeft->MouseUp(ui::mbLeft, {}, 3, 3);
    c_.BtnRigth->MouseDown(ui::mbLeft, {}, 3, 3);
    c_.BtnRigth->MouseUp(ui::mbLeft, {}, 3, 3);
    // The order matters: each press is recorded before its release, and Left before Rigth, as
    // fired.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"LeftMouseDown", "LeftMouseUp", "RigthMouseDown", "RigthMouseUp"}));
}

TEST_F(MainFormTest, MainMenuHoldsEveryCommandWithItsToolBarGlyph) {
    // Glyph is -1 for items without an image, e.g. Exit and the separators.
    struct Item {
        const char* Caption;
        const char* Handler;  // nullptr for a separator
        int Glyph;
    };
    struct Menu {
        const char* Caption;
        std::vector<Item> Items;
    };
    // Every item with a tool-bar counterpart uses the same glyph as that button, e.g. Open 0 and
    // Save 10; the last top-level menu has no sub-items and is clicked itself below.
    const std::vector<Menu> menus = {
        {"Файл",
         {{"Открыть", "OpenClick", 0},
          {"Сохранить текущий участок", "SaveClick", 10},
          {"Сохранить события", "SaveMsg", 10},
          {"Сохранить информацию", "SaveInfo", 10},
          {"-", nullptr, -1},
          {"Выход", "ExitClick", -1}}},
        {"Навигация",
         {{"Назад", "LeftClick", 4},
          {"Вперед", "RigthClick", 5},
          {"Перейти по времени", "GoToTimeClick", 7},
          {"Перейти по маркеру", "GoToMarkerClick", 9}}},
        {"Прием информации", {{"Старт", "StartClick", 1}, {"Пауза", "PauseClick", 18}, {"Стоп", "StopClick", 2}}},
        {"Инструменты",
         {{"Выбор интервала", "CutClick", 19},
          {"Сведение", "SvedClick", 22},
          {"График фрагмента", "PaintClick", 12},
          {"Спектральный анализ", "FurieClick", 13},
          {"Построение гистограммы", "HistClick", 14},
          {"Построение ритмограммы", "RitmClick", 15},
          {"-", nullptr, -1},
          {"Калибровка", "CalibrateClick", 8},
          {"Редактор событий", "MsgEditClick", 11},
          {"Показать информацию", "ShowInfo", 16},
          {"Параметры", "ParamClick", 17}}},
        {"О Программе", {}},
    };
    EXPECT_EQ(form_->Menu(), c_.MainMenu1);
    // The menu shares ImageList1 with the tool bar, which is why the glyph indices match button
    // for button.
    EXPECT_EQ(c_.MainMenu1->Images(), c_.ImageList1);
    const ui::TMenuItem& root = c_.MainMenu1->Items();
    // The count is asserted so that menus[m] can be indexed safely inside the loop.
    ASSERT_EQ(root.Count(), int(menus.size()));
    for (int m = 0; m < root.Count(); ++m) {
        ui::TMenuItem* top = root.Items(m);
        SCOPED_TRACE(menus[m].Caption);
        EXPECT_EQ(top->Caption(), menus[m].Caption);
        ASSERT_EQ(top->Count(), int(menus[m].Items.size()));
        for (int i = 0; i < top->Count(); ++i) {
            const Item& want = menus[m].Items[i];
            ui::TMenuItem* item = top->Items(i);
            SCOPED_TRACE(want.Caption);
            EXPECT_EQ(item->Caption(), want.Caption);
            EXPECT_EQ(item->ImageIndex(), want.Glyph);
            item->Click();
            // A separator, with a null Handler, must fire nothing when clicked.
            if (want.Handler) EXPECT_EQ(Calls(), std::vector<std::string>{want.Handler});
            else EXPECT_TRUE(Calls().empty());
        }
    }
    // Index 4 is the childless last top-level menu; clicking the item itself fires AboutClick.
    root.Items(4)->Click();
    EXPECT_EQ(Calls(), std::vector<std::string>{"AboutClick"});
}

TEST_F(MainFormTest, PagesChartsAndMemosStandWhereTheDescriptionPutsThem) {
    EXPECT_EQ(form_->Name(), "Form1");
    EXPECT_EQ(form_->Font().Name, "MS Sans Serif");
    EXPECT_EQ(form_->Font().Size, 8);

    // Top to bottom across the full width.
    struct Band {
        ui::TControl* Control;
        int32_t Top, Height;
    };
    // The bands stack with no gaps, each Top being the previous Top plus Height: 0+28=28,
    // 28+180=208, 208+180=388.
    for (const Band& b : {Band{c_.ToolBar1, 0, 28}, Band{c_.PageControl1, 28, 180}, Band{c_.PageControl2, 208, 180},
                          Band{c_.GroupBox1, 388, 175}}) {
        SCOPED_TRACE(b.Control->Name());
        EXPECT_EQ(b.Control->Parent(), form_.get());
        EXPECT_EQ(b.Control->Left(), 0);
        EXPECT_EQ(b.Control->Top(), b.Top);
        EXPECT_EQ(b.Control->Width(), 817);
        EXPECT_EQ(b.Control->Height(), b.Height);
    }
    EXPECT_EQ(c_.GroupBox1->Caption(), "Полный график");

    struct Tab {
        ui::TPageControl* Pages;
        int Index;
        const char* Caption;
        ui::TImage* Image;
        ui::TMemo* Memo;
        ui::TPopupMenu* Popup;
        const char* Move;
    };
    // PageControl1 holds Image1 and Image4, and PageControl2 holds Image2 and Image5. Each image
    // comes with its own memo, pop-up menu and move handler.
    const Tab tabs[] = {
        {c_.PageControl1, 0, "Канал 1", c_.Image1, c_.Memo1, c_.PopupMenu1, "Image1MouseMove"},
        {c_.PageControl1, 1, "Канал 3", c_.Image4, c_.Memo3, c_.PopupMenu4, "Image4MouseMove"},
        {c_.PageControl2, 0, "Канал 2", c_.Image2, c_.Memo2, c_.PopupMenu2, "Image2MouseMove"},
        {c_.PageControl2, 1, "Канал 4", c_.Image5, c_.Memo4, c_.PopupMenu5, "Image5MouseMove"},
    };
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.Caption);
        ASSERT_EQ(t.Pages->PageCount(), 2);
        // Both page controls start on their first page, whichever tab is being checked.
        EXPECT_EQ(t.Pages->ActivePageIndex(), 0);
        ui::TTabSheet* sheet = t.Pages->Pages(t.Index);
        EXPECT_EQ(sheet->Caption(), t.Caption);
        EXPECT_EQ(t.Image->Parent(), sheet);
        // The image spans x 4 to 604 and the memo starts at 612, leaving an 8-pixel gap. The memo
        // is 193 wide, so it ends at 805.
        EXPECT_EQ(t.Image->BoundsRect(), ui::Bounds(4, 1, 600, 150));
        EXPECT_EQ(t.Memo->Parent(), sheet);
        EXPECT_EQ(t.Memo->BoundsRect(), ui::Bounds(612, 1, 193, 150));
        EXPECT_EQ(t.Image->PopupMenu(), t.Popup);
        // The coordinates are arbitrary; only the handler binding is checked.
        t.Image->MouseMove({}, 10, 10);
        EXPECT_EQ(Calls(), std::vector<std::string>{t.Move});
    }
    // Image3 sits in GroupBox1, below both page controls. It is 800 wide, against 600 for the
    // paged charts.
    EXPECT_EQ(c_.Image3->Parent(), c_.GroupBox1);
    EXPECT_EQ(c_.Image3->BoundsRect(), ui::Bounds(6, 1, 800, 150));
    EXPECT_EQ(c_.Image3->PopupMenu(), c_.PopupMenu3);
    // Press, move and release go through three differently typed handlers, and all three must be
    // recorded in that order.
    c_.Image3->MouseDown(ui::mbLeft, {}, 400, 50);
    c_.Image3->MouseMove({}, 401, 50);
    c_.Image3->MouseUp(ui::mbLeft, {}, 401, 50);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Image3MouseDown", "Image3MouseMove", "Image3MouseUp"}));
}

TEST_F(MainFormTest, PopupMenusTimersAndFileDialogs) {
    struct Popup {
        ui::TPopupMenu* Menu;
        std::vector<std::pair<std::string, std::string>> Items;  // caption, handler
    };
    // Every copy item shares ItemSaveClick, while each measurement item has a handler per chart.
    // PopupMenu3, on the full chart, has no measurement item.
    const Popup popups[] = {
        {c_.PopupMenu1, {{"Копировать", "ItemSaveClick"}, {"Измерения", "ItemCoord1Click"}}},
        {c_.PopupMenu2, {{"Копировать", "ItemSaveClick"}, {"Измерения", "ItemCoord2Click"}}},
        {c_.PopupMenu3, {{"Копировать", "ItemSaveClick"}}},
        {c_.PopupMenu4, {{"Копировать", "ItemSaveClick"}, {"Измерения", "ItemCoord4Click"}}},
        {c_.PopupMenu5, {{"Копировать", "ItemSaveClick"}, {"Измерения", "ItemCoord5Click"}}},
    };
    for (const Popup& p : popups) {
        SCOPED_TRACE(p.Menu->Name());
        ASSERT_EQ(p.Menu->Items().Count(), int(p.Items.size()));
        for (int i = 0; i < p.Menu->Items().Count(); ++i) {
            ui::TMenuItem* item = p.Menu->Items().Items(i);
            EXPECT_EQ(item->Caption(), p.Items[i].first);
            item->Click();
            EXPECT_EQ(Calls(), std::vector<std::string>{p.Items[i].second});
        }
    }
    // These check that the named component pointers in c_ are the very items at those menu
    // positions.
    EXPECT_EQ(c_.PopupMenu3->Items().Items(0), c_.ItemSave3);
    EXPECT_EQ(c_.PopupMenu5->Items().Items(1), c_.ItemCoord5);

    // Both timers wait, disabled, for a held paging button: 250 ms each.
    for (ui::TTimer* t : {c_.Timer1, c_.Timer2}) {
        EXPECT_FALSE(t->Enabled());
        EXPECT_EQ(t->Interval(), 250u);
    }
    // OnTimer is invoked directly instead of waiting 250 ms. Timer1 pages with RigthClick and
    // Timer2 with LeftClick.
    c_.Timer1->OnTimer(c_.Timer1);
    c_.Timer2->OnTimer(c_.Timer2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"RigthClick", "LeftClick"}));

    EXPECT_EQ(c_.OpenDialog->DefaultExt, ".dat");
    // Filter strings alternate description and mask, separated by '|'. The open dialog offers two
    // pairs, the save dialog three.
    EXPECT_EQ(c_.OpenDialog->Filter, "Data Files (*.dat)|*.dat|All Files (*.*)|*.*");
    EXPECT_EQ(c_.OpenDialog->InitialDir, "./");
    EXPECT_FALSE(c_.OpenDialog->IsSave());
    EXPECT_EQ(c_.SaveDialog->DefaultExt, ".dat");
    EXPECT_EQ(c_.SaveDialog->Filter, "Data Files(*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_TRUE(c_.SaveDialog->IsSave());
}

TEST_F(MainFormTest, WindowEventsAreBound) {
    form_->OnCreate(form_.get());
    form_->OnShow(form_.get());
    // The close action is passed by reference, so it must be an initialised variable.
    ui::TCloseAction a = ui::caHide;
    form_->OnClose(form_.get(), a);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FormCreate", "FormShow", "FormClose"}));
}

// This test uses no fixture: an empty handler set must make BuildForm1 throw at the first binding
// it cannot resolve.
TEST(MainFormDescription, MissingHandlerIsAnErrorAtCreation) {
    ui::TForm form(nullptr);
    forms::TForm1Components c;
    EXPECT_THROW(forms::BuildForm1(form, ui::THandlers{}, c), ui::EHandlerNotFound);
}
