// Every caption of every window description, measured in its control's font
// as the screen draws it, fits the box the description lays out for it and
// does not run into the control beside it; every edit, spin edit and combo
// box is as high as GTK needs to show its text, and stands inside its frame
// and clear of its neighbours. The screen's own additions are those of
// GTK 2's default theme (tests/support/gtk_room.h).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "forms/setupdlg.h"
#include "tests/mainwindow/program.h"
#include "tests/support/gtk_room.h"
#include "ui/comctrls.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"
#include "workstation/xywindow.h"

namespace {

using namespace ui;
using namespace gtkroom;

// A caption closer than this to the next control reads as running into it.
constexpr int kGap = 2;

std::string WithoutMnemonic(const std::string& caption) {
    std::string r;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        r += caption[i];
    }
    return r;
}

TSize Extent(const TControl& c, const std::string& text) {
    static TBitmap raster(1, 1);
    raster.Canvas().Font = c.Font();
    return raster.Canvas().TextExtent(text);
}

std::string Where(const TControl& c) {
    std::string path = c.Name();
    for (const TControl* p = c.Parent(); p; p = p->Parent()) path = p->Name() + "." + path;
    return path;
}

struct Box {
    int32_t left, top, right, bottom;
    bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

Box Bounds(const TControl& c) { return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()}; }

// The line height of a control's font.
int Line(const TControl& c) { return Extent(c, "Xy").cy; }

// Where the screen puts the children of a container, in their coordinates:
// a group box's frame and a page control's tabs take their room on the
// screen, which may differ from the class library's client area.
struct Inside {
    int32_t width, height;
    bool framed;  // drawn inside a frame line, which a child must not touch
};

Inside InsideOf(const TWinControl& p) {
    if (auto* g = dynamic_cast<const TGroupBox*>(&p)) {
        const int top = g->Caption().empty() ? kFrameLine : std::max(Extent(*g, g->Caption()).cy, kFrameLine);
        return {g->Width() - 2 * kFrameLine, g->Height() - top - kFrameLine, true};
    }
    if (auto* t = dynamic_cast<const TTabSheet*>(&p))
        if (const TPageControl* pc = t->PageControl())
            return {pc->Width() - 2 * kFrameLine, pc->Height() - (Line(*pc) + kTabStripRoom) - kFrameLine, true};
    return {p.ClientWidth(), p.ClientHeight(), false};
}

class CaptionChecker {
public:
    // Checks the controls of `parent` and, inside them, theirs.
    void Check(const TWinControl& parent) {
        for (int i = 0; i < parent.ControlCount(); ++i) {
            const TControl& c = *parent.Controls(i);
            if (!c.Visible()) continue;
            CheckOne(c);
            if (auto* w = dynamic_cast<const TWinControl*>(&c)) Check(*w);
        }
    }
    // A caption the program writes into a label while it runs.
    void CheckRunTimeText(const TLabel& label, const std::string& text) { CheckLabel(label, text); }
    std::string Faults() const { return faults_.str(); }

private:
    void CheckOne(const TControl& c) {
        if (auto* e = dynamic_cast<const TEdit*>(&c)) {
            CheckField(*e, EntryHeight(Line(*e)));
        } else if (auto* s = dynamic_cast<const TSpinEdit*>(&c)) {
            CheckField(*s, EntryHeight(Line(*s)));
        } else if (auto* cb = dynamic_cast<const TComboBox*>(&c)) {
            CheckField(*cb, cb->Style() == csDropDownList ? ListHeight(Line(*cb)) : ComboEntryHeight(Line(*cb)));
        }
        if (auto* l = dynamic_cast<const TLabel*>(&c)) {
            CheckLabel(*l, l->Caption());
        } else if (auto* b = dynamic_cast<const TCheckBox*>(&c)) {
            CheckInside(*b, WithoutMnemonic(b->Caption()), kCheckRoom, 0);
        } else if (auto* b = dynamic_cast<const TButton*>(&c)) {
            int room = b->Default() ? kDefaultButtonRoom : kButtonRoom;
            if (auto* bb = dynamic_cast<const TBitBtn*>(b); bb && !bb->Glyph().Empty())
                room += bb->Glyph().Width() / std::max(bb->NumGlyphs(), 1) + kGlyphSpacing;
            CheckInside(*b, WithoutMnemonic(b->Caption()), room, kButtonRoom);
        } else if (auto* g = dynamic_cast<const TGroupBox*>(&c)) {
            if (!g->Caption().empty()) CheckInside(*g, g->Caption(), kGroupTitleRoom, 0);
        } else if (auto* pc = dynamic_cast<const TPageControl*>(&c)) {
            for (int i = 0; i < pc->PageCount(); ++i) {
                const TTabSheet& page = *pc->Pages(i);
                int need = Extent(*pc, page.Caption()).cx + kTabRoom;
                if (need > pc->Width() - kTabArrows)
                    Fault(page, page.Caption(), "tab needs " + std::to_string(need) + " of " +
                                                    std::to_string(pc->Width() - kTabArrows));
            }
        } else if (auto* grid = dynamic_cast<const TStringGrid*>(&c)) {
            for (int r = 0; r < grid->FixedRows(); ++r)
                for (int col = 0; col < grid->ColCount(); ++col) {
                    const std::string text = grid->Cells(col, r);
                    int need = Extent(*grid, text).cx + 4;
                    if (!text.empty() && need > grid->ColWidths(col))
                        Fault(*grid, text, "header needs " + std::to_string(need) + " of " +
                                               std::to_string(grid->ColWidths(col)));
                }
        }
    }

    // An edit, spin edit or combo box: as high as GTK needs, inside its
    // parent (off a frame line by kGap), and off every other control there.
    void CheckField(const TControl& c, int need) {
        const std::string what = "[" + c.Name() + "]";
        if (c.Height() < need)
            Fault(c, what, "is " + std::to_string(c.Height()) + " high, GTK needs " + std::to_string(need));
        const TWinControl* parent = c.Parent();
        if (!parent) return;
        const Inside in = InsideOf(*parent);
        const int margin = in.framed ? kGap : 0;
        const Box b = Bounds(c);
        if (b.left < margin || b.top < 0 || b.right > in.width - margin || b.bottom > in.height - margin)
            Fault(c, what, "at " + std::to_string(b.left) + "," + std::to_string(b.top) + ".." +
                               std::to_string(b.right) + "," + std::to_string(b.bottom) + " leaves " +
                               (in.framed ? "the inside of its frame, " : "its parent, ") +
                               std::to_string(in.width) + " x " + std::to_string(in.height));
        for (int i = 0; i < parent->ControlCount(); ++i) {
            const TControl& o = *parent->Controls(i);
            if (&o == &c || !o.Visible() || dynamic_cast<const TTabSheet*>(&o) || dynamic_cast<const TBevel*>(&o))
                continue;
            if (b.Meets(ShownBox(o))) Fault(c, what, "runs into " + o.Name());
        }
    }

    // The box a control takes on the screen: a left-justified one-line
    // label is as wide and high as its text.
    static Box ShownBox(const TControl& c) {
        if (auto* l = dynamic_cast<const TLabel*>(&c))
            if (l->Alignment() == taLeftJustify && !l->WordWrap() && !l->Caption().empty()) {
                const TSize t = Extent(*l, l->Caption());
                return {l->Left(), l->Top(), l->Left() + t.cx, l->Top() + t.cy};
            }
        return Bounds(c);
    }

    // A left-justified one-line label is as wide as its text; any other
    // label keeps its laid width.
    void CheckLabel(const TLabel& l, const std::string& text) {
        if (text.empty()) return;
        TSize t = Extent(l, text);
        bool sized = l.Alignment() == taLeftJustify && !l.WordWrap();
        if (!sized && !l.WordWrap() && t.cx > l.Width())
            Fault(l, text, "needs " + std::to_string(t.cx) + " of " + std::to_string(l.Width()));
        Box box{l.Left(), l.Top(), l.Left() + (sized ? t.cx : l.Width()), l.Top() + t.cy};
        CheckClear(l, text, box);
    }

    // A caption drawn inside its control with `room` pixels beside it and
    // `height` pixels above and below together.
    void CheckInside(const TControl& c, const std::string& text, int room, int height) {
        if (text.empty()) return;
        TSize t = Extent(c, text);
        if (t.cx + room > c.Width())
            Fault(c, text, "needs " + std::to_string(t.cx + room) + " of " + std::to_string(c.Width()));
        if (height && t.cy + height > c.Height())
            Fault(c, text, "needs " + std::to_string(t.cy + height) + " of " + std::to_string(c.Height()) + " high");
        CheckClear(c, text, Bounds(c));
    }

    // The caption's box stays inside its parent and off every other control
    // there.
    void CheckClear(const TControl& c, const std::string& text, const Box& box) {
        const TWinControl* parent = c.Parent();
        if (!parent) return;
        if (box.right > parent->ClientWidth())
            Fault(c, text, "ends at " + std::to_string(box.right) + ", outside its parent's " +
                               std::to_string(parent->ClientWidth()));
        for (int i = 0; i < parent->ControlCount(); ++i) {
            const TControl& o = *parent->Controls(i);
            if (&o == &c || !o.Visible() || dynamic_cast<const TTabSheet*>(&o)) continue;
            if (dynamic_cast<const TBevel*>(&o)) continue;  // a frame drawn beneath
            Box near = box;
            if (&o != &c) near.right += kGap;
            if (near.Meets(Bounds(o))) Fault(c, text, "runs into " + o.Name());
        }
    }

    void Fault(const TControl& c, const std::string& text, const std::string& what) {
        faults_ << Where(c) << " \"" << text << "\": " << what << "\n";
    }

    std::ostringstream faults_;
};

class Captions : public ProgramTest {};

TEST_F(Captions, FitTheirBoxesInEveryWindow) {
    Start();
    CaptionChecker check;
    int forms = 0;
    for (int i = 0; i < ui::Application.ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TForm*>(ui::Application.Components(i))) {
            check.Check(*f);
            ++forms;
        }
    EXPECT_EQ(forms, 24);
    // The device setup dialog is made on each use.
    TForm setup(nullptr);
    forms::TSetupDlgComponents sc;
    forms::BuildSetupDlg(setup, sc);
    check.Check(setup);

    // Captions the program writes while it runs, at their longest usual text:
    // the measurement windows' readouts with the default chart titles.
    for (TXYWindow* xy : {XYWINDOWCH1, XYWINDOWCH2, XYWINDOWCH4, XYWINDOWCH5}) {
        check.CheckRunTimeText(*xy->XCaption, "t, mm:ss=00:15");
        check.CheckRunTimeText(*xy->YCaption, "AD, mm=1024");
    }
    EXPECT_EQ(check.Faults(), "");
}

}  // namespace
