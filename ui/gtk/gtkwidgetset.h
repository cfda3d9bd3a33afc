#pragma once
// The GTK 2 widget set: peers for the controls and the real dialogs behind
// the interaction seam. The program's main installs it; nothing else in the
// program sees GTK.

namespace ui::gtk {

// Opens the display and installs the widget set and its interaction.
// Returns false, installing nothing, when there is no display to open.
bool Install(int* argc, char*** argv);
// Removes them again; the forms with peers must be freed before.
void Uninstall();

}  // namespace ui::gtk
