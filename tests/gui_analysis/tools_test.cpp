// The analysis tools on a real display (the X server ctest gives the test
// program): the person types into a parameter dialog and presses its buttons
// with real X events (GDK's test functions), and answers the message boxes
// the tool shows on screen.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/dlghist.h"
#include "analysis/dlghistparam.h"
#include "app/program.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/gtkloop.h"
#include "tests/support/pictures.h"
#include "tests/support/shell.h"
#include "ui/gtk/gtkinc.h"
#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset.h"
#include "ui/ui.h"
#include "workstation/recording.h"
#include "workstation/unit1.h"

namespace {

namespace fs = std::filesystem;

::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new gtkloop::GtkEnvironment);
using gtkloop::W;

GdkWindow* ToplevelWindow(GtkWidget* w) { return gtk_widget_get_window(gtk_widget_get_toplevel(w)); }

// A press and release of the left button on the middle of a widget.
void Click(GtkWidget* w) {
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(w, gtk_widget_get_toplevel(w), a.width / 2, a.height / 2, &x, &y);
    GdkWindow* win = ToplevelWindow(w);
    gdk_test_simulate_button(win, x, y, 1, GdkModifierType(0), GDK_BUTTON_PRESS);
    gdk_test_simulate_button(win, x, y, 1, GdkModifierType(0), GDK_BUTTON_RELEASE);
}

void Key(GdkWindow* win, guint keyval, GdkModifierType mods = GdkModifierType(0)) {
    gdk_test_simulate_key(win, -1, -1, keyval, mods, GDK_KEY_PRESS);
    gdk_test_simulate_key(win, -1, -1, keyval, mods, GDK_KEY_RELEASE);
}

void Type(GdkWindow* win, const std::string& text) {
    for (char c : text) Key(win, gdk_unicode_to_keyval(static_cast<guint32>(c)));
}

std::string MessageText(GtkWidget* box) {
    gchar* text = nullptr;
    g_object_get(G_OBJECT(box), "text", &text, nullptr);
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

class ToolsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshFolder("vardelo-gui-tools");
        ASSERT_FALSE(dir_.empty());
        ui::Application.ResetForTesting();
        SetExeNameForTesting((dir_ / "vardelo").string());
        CreateProgramWindows();
        Form1->Show();
    }
    void TearDown() override {
        ui::Application.DestroyForms();
        ui::Application.ResetForTesting();
        SetExeNameForTesting("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A recording open in the main window whose fragment holds `n` samples
    // 5 ms apart, all flat: no channel has a beat.
    void OpenFlatRecording(int n) {
        const std::vector<SampleRecord> records(3);
        const std::string path = (dir_ / "flat.dat").string();
        rec::WriteRecordingFile(path, 0.25, records.data(), 3, 0.75);
        Form1->DataStream = rec::RecordingStream::Open(path);
        TData& f = Form1->Fragment;
        f.PointCount = n;
        for (int i = 0; i < n; ++i) {
            f.SampleTime[i] = i / 200.0;
            for (int c = 1; c <= 4; ++c) f.Channel(c)[i] = 37;
        }
    }

    fs::path dir_;
};

}  // namespace

TEST_F(ToolsOnScreen, HistogramRefusesTooManyBinsThenSaysThereAreTooFewBeats) {
    OpenFlatRecording(400);
    std::vector<std::string> messages;
    bool typed = false, resultShown = false;
    GtkWidget* answered = nullptr;
    // What the person does, step by step, as the windows appear.
    ui::TTimer person(nullptr);
    person.SetInterval(150);
    person.OnTimer = [&](ui::TObject*) {
        if (DlgHist && W(*DlgHist) && gtk_widget_get_visible(W(*DlgHist))) {
            resultShown = true;
            Click(W(*DlgHist->BitBtn1));
            return;
        }
        if (GtkWidget* box = gtkloop::MessageBoxShown()) {
            // The Return pressed is handled on the next round of the box's loop.
            if (box == answered) return;
            answered = box;
            messages.push_back(MessageText(box));
            if (messages.size() == 2) {
                const std::string png = (picturetest::PictureFolder() / "analysis-too-few-beats.png").string();
                testsupport::Shell("import -window root " + png + " 2>&1");
            }
            Key(gtk_widget_get_window(box), GDK_Return);
            return;
        }
        TDlgHistParam& d = *DlgHistParam;
        if (!typed && W(d) && gtk_widget_get_visible(W(d))) {
            typed = true;
            Click(W(*d.Edit4));
            Key(ToplevelWindow(W(*d.Edit4)), GDK_a, GDK_CONTROL_MASK);
            Type(ToplevelWindow(W(*d.Edit4)), "100001");
            Click(W(*d.BitBtn2));
        }
    };

    Form1->HistClick(nullptr);
    person.SetEnabled(false);

    EXPECT_TRUE(typed);
    EXPECT_EQ(DlgHistParam->Edit4->Text(), "100001");
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Invalid parameter!", "Too few beats in the fragment for this analysis!"}));
    EXPECT_FALSE(resultShown) << "no result window without beats";
}
