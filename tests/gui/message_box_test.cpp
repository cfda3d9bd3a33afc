// Message boxes on the screen: a short text must not make a box so narrow
// that a window manager cuts its caption in the title bar ("Var... anti"),
// and a long text is shown whole however wide the caption makes the box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/display.h"
#include "ui/testing.h"
#include "ui/ui.h"

using namespace ui;
using namespace display;

namespace {

::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new gtkloop::GtkEnvironment);

class MessageBoxes : public ui::testing::UiTest {};

void Labels(GtkWidget* w, std::vector<GtkLabel*>& found) {
    if (GTK_IS_LABEL(w)) found.push_back(GTK_LABEL(w));
    if (GTK_IS_CONTAINER(w))
        gtk_container_forall(GTK_CONTAINER(w), +[](GtkWidget* c, gpointer f) {
            Labels(c, *static_cast<std::vector<GtkLabel*>*>(f));
        }, &found);
}

TEST_F(MessageBoxes, BoxHoldsItsCaptionBesideTheFrameButtonsAndItsWholeText) {
    const std::string caption = "Vardelo Sorvanti";
    for (const std::string text :
         {"Cannot Open Port!", "Invalid parameter!",
          "The recording \"/home/operator/recordings/2011/august/13-8-11_09.05.03.dat\" could not be given its stop "
          "time; it is completed when it is opened."}) {
        SCOPED_TRACE(text);
        bool seen = false;
        Later look(10, [&] {
            // The box on the screen, the size the server gave it taken.
            GtkWidget* box = nullptr;
            seen = SettleUntil([&] { return (box = MessageBoxShown(true)) != nullptr; });
            if (!box) return;
            // The caption in the box's own font, with room for an icon and
            // three buttons of at least 25 pixels each.
            PangoLayout* title = gtk_widget_create_pango_layout(box, caption.c_str());
            int width = 0, height = 0;
            pango_layout_get_pixel_size(title, &width, &height);
            g_object_unref(title);
            EXPECT_GE(box->allocation.width, width + 100);
            std::vector<GtkLabel*> labels;
            Labels(box, labels);
            bool shown = false;
            for (GtkLabel* label : labels) {
                if (gtk_label_get_text(label) != text) continue;
                shown = true;
                GtkRequisition needs{};
                gtk_widget_size_request(GTK_WIDGET(label), &needs);
                EXPECT_GE(GTK_WIDGET(label)->allocation.width, needs.width) << "the text is cut";
            }
            EXPECT_TRUE(shown) << "the box does not show the text";
            gtk_dialog_response(GTK_DIALOG(box), mrOk);
        });
        MessageDlg(caption, text, mtError, {mbOK});
        EXPECT_TRUE(seen);
    }
}

}  // namespace
