#pragma once
// The GTK 2 widget set: peers for the controls and the real dialogs behind
// the interaction seam. The program's main installs it; nothing else in the
// program sees GTK.

#include <string>

namespace ui::gtk {

// Opens the display and installs the widget set and its interaction.
// Returns false, installing nothing, when there is no display to open.
// Once it is installed, a display that goes away ends the process from
// wherever that is noticed: Application.DisplayLost runs, and the process
// exits with its status at once, running nothing else (no destructor, no
// exit handler), since all of that would talk to the dead connection.
bool Install(int* argc, char*** argv);
// The display Install opens or tried to open: the --display argument when
// one was given, else the DISPLAY variable; empty when neither names one.
std::string DisplayName();
// Removes them again; the forms with peers must be freed before.
void Uninstall();

}  // namespace ui::gtk
