#pragma once
// What the file dialogs find inside GTK's file chooser (internal to this
// folder; the display tests find it with the same search).

#include "ui/gtk/gtkinc.h"

namespace ui::gtk {

// The chooser's list of files, the one tree view in it with more than one
// column (name, size, date; the places beside it have one); nullptr when
// there is none.
GtkTreeView* FileList(GtkWidget* chooser);

}  // namespace ui::gtk
