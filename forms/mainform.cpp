/*
 * Builds the main window from two tables and a fixed sequence of steps: image list and main menu,
 * frame, tool bar, menu tree, five copy pop-ups, two page controls of channel tabs, the
 * full-recording group, two timers and the file dialogs. Tool bar buttons and menu commands draw
 * from the same image list, so a command and its button show the same picture. Every event is
 * bound by handler name through h. Several controls share one name, so a single handler serves a
 * button, its menu item and a timer.
 */
#include "forms/mainform.h"

#include <string>
#include <vector>

#include "forms/frame.h"
#include "forms/glyphs.h"

namespace forms {

namespace {

using C = TForm1Components;

// One place on the tool bar, left to right. A separator is a gap of 8 pixels;
// the edit takes its own width.
enum class TSlot { Button, Separator, Edit };

// One tool bar slot, read by BuildForm1 to create and bind a control.
struct TToolSlot {
    TSlot Kind;
    // Points at the component field that receives the created button; the edit slot leaves it
    // null.
    ui::TToolButton* C::*Button;
    const char* Name;
    // Image index in the shared list, -1 for slots that show no picture.
    int Glyph;
    const char* Hint;
    const char* OnClick;
    // The mouse handler names are null unless the button also needs press and release events.
    const char* OnMouseDown;
    const char* OnMouseUp;
};

const std::vector<TToolSlot>& ToolBarSlots() {
    // Built once on the first call and returned by reference. Table order is the order in which
    // controls are parented onto the tool bar. Four buttons reuse glyph 10, and BtnExport and
    // BtnToExcel both bind "ToExcelClick".
    static const std::vector<TToolSlot> slots = {
        {TSlot::Button, &C::BtnOpen, "BtnOpen", 0, "Открыть", "OpenClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnSave, "BtnSave", 10, "Сохранить текущий участок", "SaveClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnSaveMsg, "BtnSaveMsg", 10, "Сохранить события", "SaveMsg", nullptr, nullptr},
        {TSlot::Button, &C::BtnSaveInfo, "BtnSaveInfo", 10, "Сохранить информацию", "SaveInfo", nullptr, nullptr},
        {TSlot::Separator, &C::ToolButton1, "ToolButton1", -1, "", nullptr, nullptr, nullptr},
        {TSlot::Button, &C::BtnLeft, "BtnLeft", 4, "Назад", "LeftClick", "LeftMouseDown", "LeftMouseUp"},
        {TSlot::Button, &C::BtnRigth, "BtnRigth", 5, "Вперед", "RigthClick", "RigthMouseDown", "RigthMouseUp"},
        {TSlot::Button, &C::BtnGoToTime, "BtnGoToTime", 7, "Перейти по времени", "GoToTimeClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnGoToMarker, "BtnGoToMarker", 9, "Перейти по маркеру", "GoToMarkerClick", nullptr,
         nullptr},
        {TSlot::Button, &C::BtnGoSmoothly, "BtnGoSmoothly", 20, "Плавная прокрутка", "BtnGoSmoothlyClick", nullptr,
         nullptr},
        {TSlot::Separator, &C::ToolButton2, "ToolButton2", -1, "", nullptr, nullptr, nullptr},
        {TSlot::Button, &C::BtnStart, "BtnStart", 1, "Старт", "StartClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnPause, "BtnPause", 18, "Пауза", "PauseClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnStop, "BtnStop", 2, "Стоп", "StopClick", nullptr, nullptr},
        {TSlot::Separator, &C::ToolButton3, "ToolButton3", -1, "", nullptr, nullptr, nullptr},
        {TSlot::Button, &C::BtnCut, "BtnCut", 19, "Выбор интервала", "CutClick", nullptr, nullptr},
        {TSlot::Button, &C::btnSved, "btnSved", 22, "Сведение", "SvedClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnPaint, "BtnPaint", 12, "График фрагмента", "PaintClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnFurie, "BtnFurie", 13, "Спектральный анализ", "FurieClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnHist, "BtnHist", 14, "Построение гистограммы", "HistClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnRitm, "BtnRitm", 15, "Построение ритмограммы", "RitmClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnExport, "BtnExport", 6, "", "ToExcelClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnToExcel, "BtnToExcel", 21, "", "ToExcelClick", nullptr, nullptr},
        {TSlot::Separator, &C::ToolButton4, "ToolButton4", -1, "", nullptr, nullptr, nullptr},
        {TSlot::Button, &C::BtnCalibrate, "BtnCalibrate", 8, "Калибровка", "CalibrateClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnMsgEdit, "BtnMsgEdit", 11, "Редактор событий", "MsgEditClick", nullptr, nullptr},
        {TSlot::Button, &C::BtnInfo, "BtnInfo", 16, "Показать информацию", "ShowInfo", nullptr, nullptr},
        {TSlot::Button, &C::BtnParam, "BtnParam", 17, "Параметры", "ParamClick", nullptr, nullptr},
        {TSlot::Separator, &C::ToolButton5, "ToolButton5", -1, "", nullptr, nullptr, nullptr},
        {TSlot::Button, &C::BtnHelp, "BtnHelp", 3, "О программе", "AboutClick", nullptr, nullptr},
        {TSlot::Separator, &C::ToolButton6, "ToolButton6", -1, "", nullptr, nullptr, nullptr},
        {TSlot::Edit, nullptr, "EditMsg", -1, "", nullptr, nullptr, nullptr},
        {TSlot::Button, &C::BtnMsgSave, "BtnMsgSave", 10, "Отметить событие", "MsgSaveClick", nullptr, nullptr},
    };
    return slots;
}

// One item of the main menu. A top-level entry opens the items that follow
// it up to the next top-level entry; "-" is a separator line. Each command
// shows the glyph of its tool bar button.
struct TMenuEntry {
    bool TopLevel;
    // Points at the component field that receives the created item.
    ui::TMenuItem* C::*Item;
    const char* Name;
    const char* Caption;
    const char* OnClick;
    // Image index in the shared list, -1 for headers, the separator and Выход.
    int Glyph;
};

const std::vector<TMenuEntry>& MenuEntries() {
    // The first entry has to be top-level: BuildForm1 adds each later item under the latest
    // top-level one, which is null until one appears. "О Программе" is a top-level entry with its
    // own click and glyph and no children.
    static const std::vector<TMenuEntry> entries = {
        {true, &C::ItemFile, "ItemFile", "Файл", nullptr, -1},
        {false, &C::ItemOpen, "ItemOpen", "Открыть", "OpenClick", 0},
        {false, &C::ItemSave, "ItemSave", "Сохранить текущий участок", "SaveClick", 10},
        {false, &C::ItemSaveMsg, "ItemSaveMsg", "Сохранить события", "SaveMsg", 10},
        {false, &C::ItemSaveInfo, "ItemSaveInfo", "Сохранить информацию", "SaveInfo", 10},
        {false, &C::N1, "N1", "-", nullptr, -1},
        {false, &C::ItemExit, "ItemExit", "Выход", "ExitClick", -1},
        {true, &C::ItemNavigation, "ItemNavigation", "Навигация", nullptr, -1},
        {false, &C::ItemLeft, "ItemLeft", "Назад", "LeftClick", 4},
        {false, &C::ItemRigth, "ItemRigth", "Вперед", "RigthClick", 5},
        {false, &C::ItemGoToTime, "ItemGoToTime", "Перейти по времени", "GoToTimeClick", 7},
        {false, &C::ItemGoToMarker, "ItemGoToMarker", "Перейти по маркеру", "GoToMarkerClick", 9},
        {true, &C::ItemReceive, "ItemReceive", "Прием информации", nullptr, -1},
        {false, &C::ItemStart, "ItemStart", "Старт", "StartClick", 1},
        {false, &C::ItemPause, "ItemPause", "Пауза", "PauseClick", 18},
        {false, &C::ItemStop, "ItemStop", "Стоп", "StopClick", 2},
        {true, &C::ItemTools, "ItemTools", "Инструменты", nullptr, -1},
        {false, &C::ItemCut, "ItemCut", "Выбор интервала", "CutClick", 19},
        {false, &C::ItemSved, "ItemSved", "Сведение", "SvedClick", 22},
        {false, &C::ItemPaint, "ItemPaint", "График фрагмента", "PaintClick", 12},
        {false, &C::ItemFurie, "ItemFurie", "Спектральный анализ", "FurieClick", 13},
        {false, &C::ItemHist, "ItemHist", "Построение гистограммы", "HistClick", 14},
        {false, &C::ItemRitm, "ItemRitm", "Построение ритмограммы", "RitmClick", 15},
        {false, &C::N2, "N2", "-", nullptr, -1},
        {false, &C::ItemCalibrate, "ItemCalibrate", "Калибровка", "CalibrateClick", 8},
        {false, &C::ItemMsgEdit, "ItemMsgEdit", "Редактор событий", "MsgEditClick", 11},
        {false, &C::ItemInfo, "ItemInfo", "Показать информацию", "ShowInfo", 16},
        {false, &C::ItemParam, "ItemParam", "Параметры", "ParamClick", 17},
        {true, &C::ItemAbout, "ItemAbout", "О Программе", "AboutClick", 3},
    };
    return entries;
}

// A tab of a page control: the channel chart at (4, 1) and its result memo
// beside it, the memo's font coming from the main window at creation.
void BuildChannelTab(ui::TForm& form, const ui::THandlers& h, ui::TPageControl* pc, const char* sheetName,
                     const char* caption, ui::TTabSheet*& sheet, const char* imageName, ui::TImage*& image,
                     const char* memoName, ui::TMemo*& memo, const char* moveHandler, ui::TPopupMenu* popup) {
    // Each sheet joins pc through SetPageControl, so tabs appear in the order BuildChannelTab is
    // called.
    sheet = Make<ui::TTabSheet>(form, sheetName);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pc);

    image = Make<ui::TImage>(form, imageName);
    image->SetParent(sheet);
    // The image spans 4 to 604, and the memo starts 8 pixels later at 612; being 193 wide, it ends
    // at 805.
    image->SetBounds(4, 1, 600, 150);
    // Channel images bind only pointer movement, each to its own handler name.
    image->OnMouseMove = h.MouseMove(moveHandler);
    // popup has to exist already, which is why BuildForm1 creates all pop-ups before any tab.
    image->SetPopupMenu(popup);

    memo = Make<ui::TMemo>(form, memoName);
    memo->SetParent(sheet);
    memo->SetBounds(612, 1, 193, 150);
    memo->SetScrollBars(ui::ssVertical);
}

ui::TMenuItem* PopupItem(ui::TForm& form, ui::TPopupMenu* menu, const char* name, const char* caption,
                         ui::TNotifyEvent onClick) {
    ui::TMenuItem* item = Make<ui::TMenuItem>(form, name);
    item->SetCaption(caption);
    // The handler object passed in is moved into the item.
    item->OnClick = std::move(onClick);
    menu->Items().Add(item);
    return item;
}

}  // namespace

void BuildForm1(ui::TForm& form, const ui::THandlers& h, TForm1Components& c) {
    // The menu and image list are set up before ApplyFrame, as frame.h asks. The list is filled
    // before the menu or tool bar refer to indices in it.
    c.MainMenu1 = Make<ui::TMainMenu>(form, "MainMenu1");
    c.ImageList1 = Make<ui::TImageList>(form, "ImageList1");
    FillMainImageList(*c.ImageList1);
    c.MainMenu1->SetImages(c.ImageList1);
    form.SetMenu(c.MainMenu1);

    // ClientSize is false, so 817 x 583 is the outer window size. poDesigned keeps the designed
    // position instead of centring as the dialogs do.
    ApplyFrame(form, {"Form1", "Vardelo Sorvanti", 817, 583, false, ui::bsSingle, {ui::biSystemMenu},
                      ui::poDesigned, ui::fsNormal});
    form.OnCreate = h.Notify("FormCreate");
    form.OnShow = h.Notify("FormShow");
    // FormCreate, FormShow and FormClose handle the window's own life cycle.
    form.OnClose = h.Close("FormClose");

    // Top to bottom, each across the whole width: tool bar, upper and lower
    // page control, full-recording group.
    c.ToolBar1 = Make<ui::TToolBar>(form, "ToolBar1");
    c.ToolBar1->SetParent(&form);
    c.ToolBar1->SetHeight(28);
    c.ToolBar1->SetAlign(ui::alTop);
    c.ToolBar1->SetImages(c.ImageList1);
    // Slots are parented in table order, which gives the left-to-right order on the bar.
    for (const TToolSlot& s : ToolBarSlots()) {
        // The edit slot has no Button member, so it has to be handled and skipped before
        // c.*s.Button is written.
        if (s.Kind == TSlot::Edit) {
            c.EditMsg = Make<ui::TEdit>(form, s.Name);
            c.EditMsg->SetWidth(153);
            // The message edit starts out showing "None".
            c.EditMsg->SetText("None");
            c.EditMsg->SetParent(c.ToolBar1);
            continue;
        }
        ui::TToolButton* b = Make<ui::TToolButton>(form, s.Name);
        // Stores the new button in the field the slot names: &C::BtnOpen makes c.BtnOpen point at
        // it.
        c.*s.Button = b;
        if (s.Kind == TSlot::Separator) {
            b->SetStyle(ui::tbsSeparator);
            // A separator takes no glyph, hint or handler; its width of 8 makes the gap.
            b->SetWidth(8);
        } else {
            b->SetImageIndex(s.Glyph);
            b->SetHint(s.Hint);
            // Every button slot names an OnClick, so it is bound without a check. Press and
            // release are bound only where named, which is just BtnLeft and BtnRigth.
            b->OnClick = h.Notify(s.OnClick);
            if (s.OnMouseDown) b->OnMouseDown = h.Mouse(s.OnMouseDown);
            if (s.OnMouseUp) b->OnMouseUp = h.Mouse(s.OnMouseUp);
        }
        b->SetParent(c.ToolBar1);
    }

    // top holds the latest top-level item, and table order alone defines the menu tree.
    ui::TMenuItem* top = nullptr;
    for (const TMenuEntry& e : MenuEntries()) {
        ui::TMenuItem* item = Make<ui::TMenuItem>(form, e.Name);
        c.*e.Item = item;
        item->SetCaption(e.Caption);
        // Entries with -1 show no picture.
        item->SetImageIndex(e.Glyph);
        // Headers and separators carry no click name and stay unbound.
        if (e.OnClick) item->OnClick = h.Notify(e.OnClick);
        if (e.TopLevel) {
            c.MainMenu1->Items().Add(item);
            top = item;
        } else {
            // For example, "Выход" goes under "Файл", the latest top-level entry before it.
            top->Add(item);
        }
    }

    c.PopupMenu1 = Make<ui::TPopupMenu>(form, "PopupMenu1");
    // Each Копировать item binds the one name "ItemSaveClick". The Измерения items bind one
    // handler per pop-up.
    c.ItemSave1 = PopupItem(form, c.PopupMenu1, "ItemSave1", "Копировать", h.Notify("ItemSaveClick"));
    c.ItemCoord1 = PopupItem(form, c.PopupMenu1, "ItemCoord1", "Измерения", h.Notify("ItemCoord1Click"));
    c.PopupMenu2 = Make<ui::TPopupMenu>(form, "PopupMenu2");
    c.ItemSave2 = PopupItem(form, c.PopupMenu2, "ItemSave2", "Копировать", h.Notify("ItemSaveClick"));
    c.ItemCoord2 = PopupItem(form, c.PopupMenu2, "ItemCoord2", "Измерения", h.Notify("ItemCoord2Click"));
    // PopupMenu3 goes to the full-recording picture and has no Измерения item.
    c.PopupMenu3 = Make<ui::TPopupMenu>(form, "PopupMenu3");
    c.ItemSave3 = PopupItem(form, c.PopupMenu3, "ItemSave3", "Копировать", h.Notify("ItemSaveClick"));
    c.PopupMenu4 = Make<ui::TPopupMenu>(form, "PopupMenu4");
    c.ItemSave4 = PopupItem(form, c.PopupMenu4, "ItemSave4", "Копировать", h.Notify("ItemSaveClick"));
    c.ItemCoord4 = PopupItem(form, c.PopupMenu4, "ItemCoord4", "Измерения", h.Notify("ItemCoord4Click"));
    c.PopupMenu5 = Make<ui::TPopupMenu>(form, "PopupMenu5");
    c.ItemSave5 = PopupItem(form, c.PopupMenu5, "ItemSave5", "Копировать", h.Notify("ItemSaveClick"));
    c.ItemCoord5 = PopupItem(form, c.PopupMenu5, "ItemCoord5", "Измерения", h.Notify("ItemCoord5Click"));

    c.PageControl1 = Make<ui::TPageControl>(form, "PageControl1");
    c.PageControl1->SetParent(&form);
    c.PageControl1->SetHeight(180);
    c.PageControl1->SetAlign(ui::alTop);
    // The upper page control holds channels 1 and 3. Channel 3 uses Image4, Memo3 and PopupMenu4,
    // so image and pop-up numbers do not follow the channel number.
    BuildChannelTab(form, h, c.PageControl1, "TabSheet1", "Канал 1", c.TabSheet1, "Image1", c.Image1, "Memo1",
                    c.Memo1, "Image1MouseMove", c.PopupMenu1);
    BuildChannelTab(form, h, c.PageControl1, "TabSheet3", "Канал 3", c.TabSheet3, "Image4", c.Image4, "Memo3",
                    c.Memo3, "Image4MouseMove", c.PopupMenu4);
    // Index 0 is the first tab added, so channel 1 shows at start.
    c.PageControl1->SetActivePageIndex(0);

    c.PageControl2 = Make<ui::TPageControl>(form, "PageControl2");
    c.PageControl2->SetParent(&form);
    c.PageControl2->SetHeight(180);
    c.PageControl2->SetAlign(ui::alTop);
    // The lower page control holds channels 2 and 4, with channel 4 on Image5, Memo4 and
    // PopupMenu5.
    BuildChannelTab(form, h, c.PageControl2, "TabSheet2", "Канал 2", c.TabSheet2, "Image2", c.Image2, "Memo2",
                    c.Memo2, "Image2MouseMove", c.PopupMenu2);
    BuildChannelTab(form, h, c.PageControl2, "TabSheet4", "Канал 4", c.TabSheet4, "Image5", c.Image5, "Memo4",
                    c.Memo4, "Image5MouseMove", c.PopupMenu5);
    // Channel 2, its first tab, shows at start.
    c.PageControl2->SetActivePageIndex(0);

    c.GroupBox1 = Make<ui::TGroupBox>(form, "GroupBox1");
    c.GroupBox1->SetCaption("Полный график");
    c.GroupBox1->SetParent(&form);
    // Top-aligned bands stack to 28 + 180 + 180 + 175 = 563 pixels.
    c.GroupBox1->SetHeight(175);
    c.GroupBox1->SetAlign(ui::alTop);
    c.Image3 = Make<ui::TImage>(form, "Image3");
    c.Image3->SetParent(c.GroupBox1);
    // At left 6 and 800 wide, it spans nearly the same width as the image and memo pairs above (4
    // to 805).
    c.Image3->SetBounds(6, 1, 800, 150);
    // Unlike the channel images, this picture binds press and release as well as movement.
    c.Image3->OnMouseDown = h.Mouse("Image3MouseDown");
    c.Image3->OnMouseMove = h.MouseMove("Image3MouseMove");
    c.Image3->OnMouseUp = h.Mouse("Image3MouseUp");
    c.Image3->SetPopupMenu(c.PopupMenu3);

    c.Timer1 = Make<ui::TTimer>(form, "Timer1");
    // Both timers start disabled. Once enabled, Timer1 runs the RigthClick handler and Timer2 the
    // LeftClick handler every 250 ms, the same handlers as the Вперед and Назад buttons.
    c.Timer1->SetEnabled(false);
    c.Timer1->SetInterval(250);
    c.Timer1->OnTimer = h.Notify("RigthClick");
    c.Timer2 = Make<ui::TTimer>(form, "Timer2");
    c.Timer2->SetEnabled(false);
    c.Timer2->SetInterval(250);
    c.Timer2->OnTimer = h.Notify("LeftClick");

    c.OpenDialog = Make<ui::TOpenDialog>(form, "OpenDialog");
    // DefaultExt adds .dat to a name typed without an extension.
    c.OpenDialog->DefaultExt = ".dat";
    // The filter is pairs of description and mask separated by "|"; *.dat is offered first, all
    // files second.
    c.OpenDialog->Filter = "Data Files (*.dat)|*.dat|All Files (*.*)|*.*";
    // "./" starts browsing in the process's current working directory.
    c.OpenDialog->InitialDir = "./";
    c.SaveDialog = Make<ui::TSaveDialog>(form, "SaveDialog");
    c.SaveDialog->DefaultExt = ".dat";
    // The save dialog adds a text-file choice between the data and all-files filters.
    c.SaveDialog->Filter = "Data Files(*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
}

}  // namespace forms
