// The dialogs keep what was typed into them between showings; what is typed
// at a later showing replaces it, as at the first: every time a dialog is
// shown the edit or editable box that has the focus has its text selected
// whole, and so has one reached with Tab or Shift+Tab. A click places the
// caret. Keys and clicks go through the X server.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/dlgcasebrush.h"
#include "analysis/dlgcasechans.h"
#include "analysis/dlgfurieparam.h"
#include "analysis/dlghistparam.h"
#include "analysis/dlgritmparam.h"
#include "device/daqsetup.h"
#include "tests/gui/display.h"
#include "ui/testing.h"
#include "ui/ui.h"
#include "workstation/gototimedlg.h"

using namespace ui;
using namespace display;

namespace {

class DialogText : public ui::testing::UiTest {};

// The control of `form` whose widget has the keyboard focus, or holds the
// entry that has it; nullptr for none.
TControl* FocusedControl(TForm& form) {
    for (GtkWidget* w = gtk_window_get_focus(GTK_WINDOW(W(form))); w; w = gtk_widget_get_parent(w))
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TControl*>(form.Components(i)); c && W(*c) == w) return c;
    return nullptr;
}

// Whether the focus is in an entry with all of its text selected.
bool FocusTextSelectedWhole(TForm& form) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(W(form)));
    if (!focus || !GTK_IS_ENTRY(focus)) return false;
    int start = 0, end = 0;
    gtk_editable_get_selection_bounds(GTK_EDITABLE(focus), &start, &end);
    return start == 0 && end == gtk_entry_get_text_length(GTK_ENTRY(focus));
}

TEST_F(DialogText, WhatIsTypedAtEveryShowingReplacesWhatTheFocusedBoxKept) {
    TGoToTimeDlg goTo(nullptr);
    TDlgCaseBrush fragment(nullptr);
    TDlgFurieParam spectrum(nullptr);
    TDlgHistParam histogram(nullptr);
    TDlgRitmParam rhythmogram(nullptr);
    TDlgCaseChans chans(nullptr);
    TSetupDlg setup(nullptr);
    // Every dialog whose focus is in an edit or an editable box as it is
    // shown (the combined plot's is on a check box). The spectrum and the
    // histogram are set to "Канал 2" before each showing, as their commands
    // do.
    const struct {
        TForm& dlg;
        std::function<void()> beforeShowing;
    } dialogs[] = {
        {goTo, {}},
        {fragment, {}},
        {spectrum, [&] { spectrum.ComboCH->SetItemIndex(1); }},
        {histogram, [&] { histogram.ComboCH->SetItemIndex(1); }},
        {rhythmogram, {}},
        {chans, {}},
        {setup, {}},
    };
    for (const auto& d : dialogs) {
        for (int showing = 1; showing <= 3; ++showing) {
            SCOPED_TRACE(d.dlg.Name() + " showing " + std::to_string(showing));
            if (d.beforeShowing) d.beforeShowing();
            const std::string typed = std::to_string(showing + 4);
            TControl* focused = nullptr;
            bool selected = false;
            std::string kept;
            bool typing = false;
            Later steps(10, [&] {
                typing = SettleUntil([&] { return HasKeyboard(d.dlg); });
                focused = FocusedControl(d.dlg);
                selected = FocusTextSelectedWhole(d.dlg);
                if (focused) kept = focused->Text();
                Type(typed);
                // A spin edit takes its text when it is left.
                GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(W(d.dlg)));
                if (focus && GTK_IS_ENTRY(focus)) {
                    EXPECT_EQ(gtk_entry_get_text(GTK_ENTRY(focus)), typed) << focused->Name() << " held " << kept;
                }
                if (focused && !dynamic_cast<TSpinEdit*>(focused)) {
                    EXPECT_EQ(focused->Text(), typed) << focused->Name() << " held " << kept;
                }
                d.dlg.Close();
            });
            d.dlg.ShowModal();
            ASSERT_TRUE(typing) << "the dialog did not take the keyboard";
            ASSERT_NE(focused, nullptr) << "no edit has the focus";
            EXPECT_TRUE(selected) << focused->Name() << " shown with \"" << kept << "\" not selected whole";
        }
    }
}

// The Go to time: 01:30, then at the next showings one box typed
// over, then both with Shift+Tab and Tab; a click places the caret where it
// falls.
TEST_F(DialogText, GoToTimeTakesWhatIsTypedOverWhatItKept) {
    // A user's GTK settings may have entries keep the caret as Tab reaches
    // them: the dialogs select all the same.
    GtkSettings* settings = gtk_settings_get_default();
    gboolean selectOnFocus = TRUE;
    g_object_get(settings, "gtk-entry-select-on-focus", &selectOnFocus, nullptr);
    g_object_set(settings, "gtk-entry-select-on-focus", FALSE, nullptr);
    TGoToTimeDlg dlg(nullptr);
    TEdit& minutes = *dlg.Edit1;
    TEdit& seconds = *dlg.Edit2;
    const struct {
        const char* name;
        std::function<void()> keys;
        const char* minutes;
        const char* seconds;
    } showings[] = {
        {"01, Tab, 30", [] { Type("01"); Key("Tab"); Type("30"); }, "01", "30"},
        {"2", [] { Type("2"); }, "01", "2"},
        {"Shift+Tab 3, Tab 4", [] { Type("5"); Key("shift+Tab"); Type("3"); Key("Tab"); Type("4"); }, "3", "4"},
        {"a click after the minutes", [&] {
             ClickAt(W(minutes), W(minutes)->allocation.width - 3, W(minutes)->allocation.height / 2);
             Type("7");
         },
         "37", "4"},
    };
    for (const auto& s : showings) {
        SCOPED_TRACE(s.name);
        bool typing = false;
        Later steps(10, [&] {
            typing = SettleUntil([&] { return HasKeyboard(dlg); });
            s.keys();
            Key("Return");
        });
        EXPECT_EQ(dlg.ShowModal(), mrOk);
        ASSERT_TRUE(typing) << "the dialog did not take the keyboard";
        EXPECT_EQ(minutes.Text(), s.minutes);
        EXPECT_EQ(seconds.Text(), s.seconds);
    }
    g_object_set(settings, "gtk-entry-select-on-focus", selectOnFocus, nullptr);
}

}  // namespace
