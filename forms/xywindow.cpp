/*
 * Builds one coordinate window under a caller-chosen name: a frame bevel filling the form, two
 * labels from a small table, and a close handler looked up by name.
 */
#include "forms/xywindow.h"

#include "forms/frame.h"

namespace forms {

void BuildXYWindow(ui::TForm& form, const std::string& name, const ui::THandlers& handlers,
                   TXYWindowComponents& c) {
    ApplyFrame(form, {name, "Координаты", 104, 42, false, ui::bsToolWindow, {}, ui::poDesigned, ui::fsStayOnTop});

    c.Bevel1 = new ui::TBevel(&form);
    c.Bevel1->SetName("Bevel1");
    c.Bevel1->SetParent(&form);
    c.Bevel1->SetShape(ui::bsFrame);
    c.Bevel1->SetAlign(ui::alClient);

    const struct {
        ui::TLabel* TXYWindowComponents::*Field;
        const char* Name;
        int32_t Top;
    } labels[] = {{&TXYWindowComponents::XCaption, "XCaption", 6}, {&TXYWindowComponents::YCaption, "YCaption", 24}};
    for (const auto& l : labels) {
        auto* label = new ui::TLabel(&form);
        label->SetName(l.Name);
        label->SetParent(&form);
        label->SetBounds(12, l.Top, 84, 13);
        label->SetCaption(l.Name);
        c.*l.Field = label;
    }

    form.OnClose = handlers.Close("FormClose");
}

}  // namespace forms
