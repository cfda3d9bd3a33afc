/*
 * Builds the touch panel window. It sets the frame, creates fifteen speed buttons in a
 * three-column grid from a table of field pointers, names and glyphs, then stacks the event edit,
 * two wide bitmap buttons and two title labels below. Each glyph comes from an XPM picture held in
 * this file and turned into a bitmap by Picture. Every click handler is fetched from the handlers
 * object by the control's name plus "Click", so those names must match what it holds. Each control
 * is written into its field of the components struct as soon as it is made.
 */
#include "forms/touchpanelwnd.h"

#include <string>

#include "forms/frame.h"
#include "ui/menus.h"

namespace forms {

namespace {

// The buttons' pictures: 16 colours, "None" for the background, which the
// bottom-left pixel always shows so the glyph rule makes it transparent.
// document with rays around it
const char* const open_xpm[] = {
    "16 16 4 1",
    ". c None",
    "k c #000000",
    "y c #FFFF00",
    "w c #FFFFFF",
    "................",
    ".y......y.....y.",
    "..y.....y....y..",
    "...y..kkkkk.y...",
    "......kwwwkk....",
    "yy....kwwwkwk.yy",
    "......kwwwkkkk..",
    "......kwkkkkwk..",
    "......kwwwwwwk..",
    "yy....kwkkkkwk.y",
    "......kwwwwwwk..",
    "......kwkkkkwk..",
    "...y..kwwwwwwk..",
    "..y...kkkkkkkky.",
    ".y......y......y",
    "................"
};

// an arrow to the left
const char* const back_xpm[] = {
    "16 16 3 1",
    ". c None",
    "n c #000080",
    "b c #0000FF",
    "................",
    "................",
    "................",
    "......n.........",
    ".....nn.........",
    "....nbn.........",
    "...nbbnnnnnnnn..",
    "..nbbbbbbbbbbn..",
    ".nbbbbbbbbbbbn..",
    "..nbbbbbbbbbbn..",
    "...nbbnnnnnnnn..",
    "....nbn.........",
    ".....nn.........",
    "......n.........",
    "................",
    "................"
};

// an arrow to the right
const char* const forward_xpm[] = {
    "16 16 3 1",
    ". c None",
    "n c #000080",
    "b c #0000FF",
    "................",
    "................",
    "................",
    ".........n......",
    ".........nn.....",
    ".........nbn....",
    "..nnnnnnnnbbn...",
    "..nbbbbbbbbbbn..",
    "..nbbbbbbbbbbbn.",
    "..nbbbbbbbbbbn..",
    "..nnnnnnnnbbn...",
    ".........nbn....",
    ".........nn.....",
    ".........n......",
    "................",
    "................"
};

// an arrow to the right reaching a curved vertical line
const char* const gototime_xpm[] = {
    "16 16 4 1",
    ". c None",
    "m c #800000",
    "n c #000080",
    "b c #0000FF",
    "................",
    "............mm..",
    "...........mm...",
    "..........mm....",
    "......n...mm....",
    "......nn..mm....",
    "..nnnnnbn.mm....",
    "..nbbbbbbnmm....",
    "..nbbbbbbnmm....",
    "..nnnnnbn.mm....",
    "......nn..mm....",
    "......n...mm....",
    "..........mm....",
    "...........mm...",
    "............mm..",
    "................"
};

// an arrow to the right reaching a dashed vertical line
const char* const gotomarker_xpm[] = {
    "16 16 4 1",
    ". c None",
    "k c #000000",
    "n c #000080",
    "b c #0000FF",
    "................",
    "...........k....",
    "...........k....",
    "................",
    "......n....k....",
    "......nn...k....",
    "..nnnnnbn.......",
    "..nbbbbbbn.k....",
    "..nbbbbbbn.k....",
    "..nnnnnbn.......",
    "......nn...k....",
    "......n....k....",
    "................",
    "...........k....",
    "...........k....",
    "................"
};

// an arrow to the right over a dashed line
const char* const smooth_xpm[] = {
    "16 16 4 1",
    ". c None",
    "k c #000000",
    "n c #000080",
    "b c #0000FF",
    "................",
    "................",
    "................",
    "........n.......",
    "........nn......",
    "..nnnnnnnbn.....",
    "..nbbbbbbbbn....",
    "..nbbbbbbbbbn...",
    "..nbbbbbbbbn....",
    "..nnnnnnnbn.....",
    "........nn......",
    "........n.......",
    "................",
    ".kkk.kkk.kkk.kk.",
    "................",
    "................"
};

// a computer with its screen and keyboard
const char* const start_xpm[] = {
    "16 16 5 1",
    ". c None",
    "k c #000000",
    "t c #008080",
    "s c #C0C0C0",
    "w c #FFFFFF",
    "................",
    "..kkkkkkkkkkkk..",
    "..kssssssssssk..",
    "..ksttttttttsk..",
    "..ksttttttttsk..",
    "..ksttttttttsk..",
    "..ksttttttttsk..",
    "..ksttttttttsk..",
    "..kssssssssssk..",
    "..kkkkkkkkkkkk..",
    "......kssk......",
    ".kkkkkkkkkkkkkk.",
    ".kswswswswswswk.",
    ".kswswswswswswk.",
    ".kkkkkkkkkkkkkk.",
    "................"
};

// a letter P in a circle
const char* const pause_xpm[] = {
    "16 16 3 1",
    ". c None",
    "n c #000080",
    "b c #0000FF",
    "................",
    ".....nnnnnn.....",
    "...nn......nn...",
    "..n..........n..",
    "..n..bbbbbb..n..",
    ".n...bb...bb..n.",
    ".n...bb...bb..n.",
    ".n...bbbbbb...n.",
    ".n...bb.......n.",
    ".n...bb.......n.",
    "..n..bb......n..",
    "..n..bb......n..",
    "...nn......nn...",
    ".....nnnnnn.....",
    "................",
    "................"
};

// a tick mark
const char* const stop_xpm[] = {
    "16 16 2 1",
    ". c None",
    "g c #008000",
    "................",
    "................",
    "..............g.",
    ".............gg.",
    "............ggg.",
    "...........ggg..",
    "..........ggg...",
    ".g.......ggg....",
    ".gg.....ggg.....",
    ".ggg...ggg......",
    "..ggg.ggg.......",
    "...ggggg........",
    "....ggg.........",
    ".....g..........",
    "................",
    "................"
};

// scissors beside a document
const char* const interval_xpm[] = {
    "16 16 4 1",
    ". c None",
    "k c #000000",
    "r c #FF0000",
    "w c #FFFFFF",
    "................",
    ".k...k...kkkkk..",
    ".k...k...kwwwkk.",
    "..k.k....kwwwwk.",
    "..k.k....kwkkwk.",
    "...k.....kwwwwk.",
    "...k.....kwkkwk.",
    "..k.k....kwwwwk.",
    ".rr.rr...kwkkwk.",
    "r..r..r..kwwwwk.",
    "r..r..r..kwkkwk.",
    ".rr.rr...kwwwwk.",
    ".........kwwwwk.",
    ".........kkkkkk.",
    "................",
    "................"
};

// a wave between two vertical bars
const char* const fragment_xpm[] = {
    "16 16 3 1",
    ". c None",
    "k c #000000",
    "r c #FF0000",
    "................",
    ".kk..........kk.",
    ".kk..........kk.",
    ".kk....r.....kk.",
    ".kk...r.r....kk.",
    ".kk...r.r....kk.",
    ".kk..r...r...kk.",
    ".kkrr....r...kk.",
    ".kk.......r..kk.",
    ".kk.......r.rkk.",
    ".kk........r.kk.",
    ".kk..........kk.",
    ".kk..........kk.",
    ".kk..........kk.",
    ".kk..........kk.",
    "................"
};

// a rising curve in axes marked P and U
const char* const calibrate_xpm[] = {
    "16 16 3 1",
    ". c None",
    "k c #000000",
    "r c #FF0000",
    "................",
    "kk..............",
    "k.k.............",
    "kk.k............",
    "k..k.........r..",
    "k..k........r...",
    "...k.......r....",
    "...k......r.....",
    "...k.....r......",
    "...k...rr.......",
    "...k.rr.........",
    "...krr..........",
    "...kkkkkkkkkkkk.",
    "..........k..k..",
    "..........k..k..",
    "...........kk..."
};

// the letters A= and B= beside coloured blocks
const char* const settings_xpm[] = {
    "16 16 6 1",
    ". c None",
    "k c #000000",
    "g c #008000",
    "r c #FF0000",
    "y c #FFFF00",
    "b c #0000FF",
    "................",
    "..k.........rrr.",
    ".k.k.kkk....rrr.",
    "kkkk........rrr.",
    "k..k.kkk........",
    ".k..k.......bbb.",
    "............bbb.",
    "............ggg.",
    "kkk.........ggg.",
    "k..k.kkk....ggg.",
    "kkk.............",
    "k..k.kkk....yyy.",
    "kkk.........yyy.",
    "............yyy.",
    "................",
    "................"
};

// a cross in a square frame
const char* const export18_xpm[] = {
    "18 18 3 1",
    ". c None",
    "k c #000000",
    "r c #FF0000",
    "..................",
    ".kkkkkkkkkkkkkkkk.",
    ".k..............k.",
    ".k.rr........rr.k.",
    ".k..rr......rr..k.",
    ".k...rr....rr...k.",
    ".k....rr..rr....k.",
    ".k.....rrrr.....k.",
    ".k......rr......k.",
    ".k.....rrrr.....k.",
    ".k....rr..rr....k.",
    ".k...rr....rr...k.",
    ".k..rr......rr..k.",
    ".k.rr........rr.k.",
    ".k..............k.",
    ".k..............k.",
    ".kkkkkkkkkkkkkkkk.",
    ".................."
};

// a wave crossed by a vertical mark with a dot
const char* const events18_xpm[] = {
    "18 18 4 1",
    ". c None",
    "m c #800000",
    "n c #000080",
    "r c #FF0000",
    "..................",
    ".........rr.......",
    "........rrrr......",
    "........rrrr......",
    ".........rr.......",
    ".........mm.......",
    ".........mm..n....",
    "...n.....mm.n.n...",
    "..n.n....mmn...n..",
    ".n...n...mn.....n.",
    "n.....n..mm......n",
    ".......n.mm.......",
    "........nmm.......",
    ".........mm.......",
    ".........mm.......",
    ".........mm.......",
    ".........mm.......",
    ".................."
};

// a document and a diskette with a downward arrow
const char* const savemsg_xpm[] = {
    "32 16 7 1",
    ". c None",
    "k c #000000",
    "n c #000080",
    "s c #C0C0C0",
    "d c #808080",
    "b c #0000FF",
    "w c #FFFFFF",
    "................................",
    ".kkkkkk.............nnnnnnnnnn..",
    ".kwwwwkk............nbsssssbbn..",
    ".kwkkwkwk...bbb.....nbssskbbbn..",
    ".kwwwwkkkk..bbb.....nbssskbbbn..",
    ".kwkkkkkwk..bbb.....nbsssssbbn..",
    ".kwwwwwwwk..bbb.....nbbbbbbbbn..",
    ".kwkkkkkwk.bbbbb....nbbbbbbbbn..",
    ".kwwwwwwwk..bbb.....nbwwwwwwbn..",
    ".kwkkkkkwk...b......nbwddddwbn..",
    ".kwwwwwwwk..........nbwwwwwwbn..",
    ".kwkkkkkwk..........nbwddddwbn..",
    ".kwwwwwwwk..........nbwwwwwwbn..",
    ".kkkkkkkkk..........nnnnnnnnnn..",
    "................................",
    "................................"
};

// a red cross over an exclamation mark; the disabled picture in grey beside it
const char* const exit_xpm[] = {
    "32 16 6 1",
    ". c None",
    "k c #000000",
    "s c #C0C0C0",
    "d c #808080",
    "r c #FF0000",
    "y c #FFFF00",
    "................................",
    "r.....kkk.....r.d.....ddd.....d.",
    ".r...kyyyk...r...d...dsssd...d..",
    "..r..kyyyk..r.....d..dsssd..d...",
    "...r.kyyyk.r.......d.dsssd.d....",
    "....rkyyykr.........ddsssdd.....",
    ".....ryyyr...........dsssd......",
    "......ryr.............dsd.......",
    ".....rkykr...........ddsdd......",
    "....r.kyk.r.........d.dsd.d.....",
    "...r..kkk..r.......d..ddd..d....",
    "..r...kkk...r.....d...ddd...d...",
    ".r...kyyyk...r...d...dsssd...d..",
    "r....kyyyk....r.d....dsssd....d.",
    "......kkk.............ddd.......",
    "................................"
};

// Takes the picture by reference to a whole array, so any of the tables above fits whatever its
// row count, and hands it to ui::ReadXpm to make the bitmap.
template <std::size_t N>
ui::TBitmap Picture(const char* const (&xpm)[N]) {
    return ui::ReadXpm(xpm);
}


}  // namespace

// Controls run top to bottom: the button grid ends at 330, the edit spans 332 to 388, the save
// button 391 to 433, the exit button 433 to 475, and the labels 488 to 557, all inside the
// 576-pixel client height.
void BuildTouchPanelWnd(ui::TForm& form, const ui::THandlers& handlers, TTouchPanelWndComponents& c) {
    // Width 198 equals three 66-pixel grid columns, and height 576 leaves room for the last label,
    // which ends at 557.
    ApplyFrame(form, {"TouchPanelWnd", "Сенсорная панель", 198, 576, true, ui::bsSingle, {ui::biSystemMenu},
                      ui::poDesigned, ui::fsStayOnTop});

    using C = TTouchPanelWndComponents;
    // One row per grid button, in grid order. The member pointer names the field of the components
    // struct that receives the button, and the name serves both as the control name and as the
    // prefix of its handler's name.
    const struct {
        ui::TSpeedButton* C::*Field;
        const char* Name;
        // Each row's glyph is decoded from its XPM when the table is initialised, so all fifteen
        // pictures exist before the first button is created.
        ui::TBitmap Glyph;
    } buttons[] = {
        {&C::SpeedButton1, "SpeedButton1", Picture(open_xpm)},
        {&C::SpeedButton2, "SpeedButton2", Picture(back_xpm)},
        {&C::SpeedButton3, "SpeedButton3", Picture(forward_xpm)},
        {&C::SpeedButton4, "SpeedButton4", Picture(gototime_xpm)},
        {&C::SpeedButton5, "SpeedButton5", Picture(gotomarker_xpm)},
        {&C::SpeedButton6, "SpeedButton6", Picture(smooth_xpm)},
        {&C::SpeedButton7, "SpeedButton7", Picture(start_xpm)},
        {&C::SpeedButton8, "SpeedButton8", Picture(pause_xpm)},
        {&C::SpeedButton9, "SpeedButton9", Picture(stop_xpm)},
        {&C::SpeedButton12, "SpeedButton12", Picture(interval_xpm)},
        {&C::SpeedButton13, "SpeedButton13", Picture(fragment_xpm)},
        {&C::SpeedButton14, "SpeedButton14", Picture(export18_xpm)},
        {&C::SpeedButton15, "SpeedButton15", Picture(calibrate_xpm)},
        {&C::SpeedButton16, "SpeedButton16", Picture(events18_xpm)},
        {&C::SpeedButton17, "SpeedButton17", Picture(settings_xpm)},
    };
    // i counts the buttons in table order and alone decides each one's cell.
    int i = 0;
    for (const auto& b : buttons) {
        // Column is i mod 3 and row is i div 3, each 66 pixels. The fifth entry, i = 4, lands at
        // left 66, top 66; the last, i = 14, at left 132, top 264. So the fifteen buttons fill
        // five rows, and the three columns span the full 198-pixel width.
        auto* button = Make<ui::TSpeedButton>(form, b.Name, 66 * (i % 3), 66 * (i / 3), 66, 66);
        // Grid buttons get no caption, so this picture is all they show.
        button->SetGlyph(b.Glyph);
        // Binds the click to the handler named after the button, e.g. "SpeedButton12Click" for the
        // interval button; renaming a table row therefore changes which handler it needs.
        button->OnClick = handlers.Notify(std::string(b.Name) + "Click");
        // Stores the button through the member pointer, so the table row alone ties each picture
        // and handler to its field.
        c.*b.Field = button;
        ++i;
    }

    // Starts two pixels below the last grid row, whose bottom is 66 * 5 = 330.
    c.EditMsg = Make<ui::TEdit>(form, "EditMsg", 0, 332, 197, 56);
    // Keeps the family of the shared window font but sets its own size and text colour, with no
    // style.
    c.EditMsg->SetFont(ui::TFont{kWindowFont.Name, 28, ui::clWindowText, {}});  // 37 pixels high
    c.EditMsg->SetText("None");

    // Full width, three pixels below the edit's bottom at 332 + 56 = 388.
    c.ButtonSaveMsg = Make<ui::TBitBtn>(form, "ButtonSaveMsg", 0, 391, 198, 42);
    // An empty caption leaves only the picture on the button.
    c.ButtonSaveMsg->SetCaption("");
    c.ButtonSaveMsg->SetGlyph(Picture(savemsg_xpm));
    // This handler name is written out in full rather than derived from a table row as the grid
    // buttons' names are.
    c.ButtonSaveMsg->OnClick = handlers.Notify("ButtonSaveMsgClick");

    // Top 433 is exactly the save button's bottom, 391 + 42, so the two buttons touch with no gap.
    c.ButtonExit = Make<ui::TBitBtn>(form, "ButtonExit", 0, 433, 198, 42);
    c.ButtonExit->SetCaption("");
    c.ButtonExit->SetGlyph(Picture(exit_xpm));
    // Declares the 32-pixel-wide picture as two 16-pixel glyphs, matching the colour and grey
    // halves drawn in it.
    c.ButtonExit->SetNumGlyphs(2);
    c.ButtonExit->OnClick = handlers.Notify("ButtonExitClick");

    // Blue, bold italic, 24 pixels high (18 points).
    const ui::TFont title{kWindowFont.Name, 18, ui::clBlue, {ui::fsBold, ui::fsItalic}};
    // Left 36 plus width 126 leaves 36 pixels on the right of the 198-pixel window, so the text is
    // centred; Label2 does the same with 12 + 174 + 12.
    c.Label1 = Make<ui::TLabel>(form, "Label1", 36, 488, 126, 29);
    // Both labels use the one title font value built above.
    c.Label1->SetFont(title);
    c.Label1->SetCaption("Vardelo");
    // Top 528 leaves eleven pixels under Label1, which ends at 488 + 29 = 517.
    c.Label2 = Make<ui::TLabel>(form, "Label2", 12, 528, 174, 29);
    c.Label2->SetFont(title);
    c.Label2->SetCaption("Touch Panel");
}

}  // namespace forms
