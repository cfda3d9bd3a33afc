#include "forms/frame.h"

namespace forms {

void ApplyFrame(ui::TForm& form, const TWindowFrame& frame) {
    form.SetName(frame.Name);
    form.SetCaption(frame.Caption);
    form.SetFont(kWindowFont);
    form.SetBorderStyle(frame.Border);
    form.SetBorderIcons(frame.Icons);
    form.SetPosition(frame.Position);
    form.SetFormStyle(frame.Style);
    if (frame.ClientSize) {
        form.SetClientWidth(frame.Width);
        form.SetClientHeight(frame.Height);
    } else {
        form.SetBounds(form.Left(), form.Top(), frame.Width, frame.Height);
    }
}

}  // namespace forms
