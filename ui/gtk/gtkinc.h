#pragma once
// GTK 2 as this folder includes it. Its headers use GLib declarations that
// newer GLib marks deprecated; those warnings are GTK's, not ours.
#pragma GCC system_header

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

// G_CALLBACK for a lambda, whose commas would split the macro's argument.
#define CB(...) G_CALLBACK((__VA_ARGS__))
