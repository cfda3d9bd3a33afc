// The message boxes and the colour dialog (their class-library side is
// ui/dialogs.cpp; the file dialogs are filechooser.cpp).

#include <algorithm>

#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

TModalResult GtkWidgetSet::Message(const TMessageRequest& request) {
    GtkMessageType type = GTK_MESSAGE_OTHER;
    switch (request.Type) {
    case mtWarning: type = GTK_MESSAGE_WARNING; break;
    case mtError: type = GTK_MESSAGE_ERROR; break;
    case mtInformation: type = GTK_MESSAGE_INFO; break;
    case mtConfirmation: type = GTK_MESSAGE_QUESTION; break;
    case mtCustom: type = GTK_MESSAGE_OTHER; break;
    }
    GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", request.Text.c_str());
    gtk_window_set_title(GTK_WINDOW(d), request.Caption.c_str());
    // A message box is a dialog with its close box only.
    gtk_widget_realize(d);
    ApplyWindowHints(GTK_WINDOW(d), bsDialog, TBorderIcons{biSystemMenu});
    static const struct {
        TMsgDlgBtn btn;
        const char* label;
    } labels[] = {
        {mbYes, GTK_STOCK_YES},        {mbNo, GTK_STOCK_NO},          {mbOK, GTK_STOCK_OK},
        {mbCancel, GTK_STOCK_CANCEL},  {mbAbort, "_Abort"},           {mbRetry, "_Retry"},
        {mbIgnore, "_Ignore"},         {mbAll, "_All"},               {mbNoToAll, "N_o to All"},
        {mbYesToAll, "Yes to A_ll"},   {mbClose, GTK_STOCK_CLOSE},
    };
    int buttons = 0;
    TModalResult only = mrOk, first = mrNone;
    for (const auto& l : labels) {
        if (!request.Buttons.Contains(l.btn)) continue;
        TModalResult r = ButtonResult(l.btn);
        gtk_dialog_add_button(GTK_DIALOG(d), l.label, r);
        // Enter answers OK, else Yes, else the first button.
        if (first == mrNone || ((r == mrOk || r == mrYes) && first != mrOk)) first = r;
        only = r;
        ++buttons;
    }
    if (buttons == 0) {
        gtk_dialog_add_button(GTK_DIALOG(d), GTK_STOCK_OK, mrOk);
        buttons = 1;
        first = only = mrOk;
    }
    gtk_dialog_set_default_response(GTK_DIALOG(d), first);
    // A window manager cuts a title its title bar cannot hold ("Var...anti"
    // over a short text), so the box is at least as wide as its caption
    // needs. The title font is the window manager's, unknown here: the
    // caption is measured in the default font, bold and a fifth larger,
    // which holds for the common title fonts, with room beside it for the
    // frame's icon and buttons.
    if (!request.Caption.empty()) {
        constexpr int kFrameButtonsRoom = 128;
        PangoLayout* title = gtk_widget_create_pango_layout(d, request.Caption.c_str());
        PangoFontDescription* font = pango_font_description_copy(d->style->font_desc);
        pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
        pango_font_description_set_size(font, pango_font_description_get_size(font) * 6 / 5);
        pango_layout_set_font_description(title, font);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(title, &width, &height);
        pango_font_description_free(font);
        g_object_unref(title);
        // A size request replaces the box's own width, which its text needs.
        GtkRequisition own{};
        gtk_widget_size_request(d, &own);
        gtk_widget_set_size_request(d, std::max(own.width, width + kFrameButtonsRoom), -1);
    }
    int r = RunDialog(d);
    gtk_widget_destroy(d);
    if (r > 0) return r;
    // The close box: cancel when there is a cancel button, else the only
    // button's answer, else cancel.
    if (request.Buttons.Contains(mbCancel)) return mrCancel;
    return buttons == 1 ? only : mrCancel;
}

bool GtkWidgetSet::ChooseColor(TColorDialog& dialog) {
    GtkWidget* d = gtk_color_selection_dialog_new(dialog.Title.empty() ? "Color" : dialog.Title.c_str());
    GtkColorSelection* sel =
        GTK_COLOR_SELECTION(gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(d)));
    GdkColor c = ToGdkColor(dialog.Color);
    gtk_color_selection_set_current_color(sel, &c);
    int r = RunDialog(d);
    bool ok = r == GTK_RESPONSE_OK;
    if (ok) {
        gtk_color_selection_get_current_color(sel, &c);
        dialog.Color = RGBToColor(uint8_t(c.red >> 8), uint8_t(c.green >> 8), uint8_t(c.blue >> 8));
    }
    gtk_widget_destroy(d);
    return ok;
}

}  // namespace ui::gtk
