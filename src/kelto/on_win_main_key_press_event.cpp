// on_win_main_key_press_event.cpp: a key pressed in the main window. While an
// entry or a text view has the focus, it gets the key before the menus'
// accelerators and the mnemonics: Ctrl+A selects its text, Ctrl+C copies,
// Home goes to its start, and no such key starts a command. Keys it does not
// take go on to the accelerators as ever (Ctrl+Q still quits).
#include "kelto/Kestrelgen_kelto_Gtk.h"

gboolean on_win_main_key_press_event(GtkWidget *widget, GdkEventKey *event, gpointer) {
  GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(widget));
  if (!focus || !(GTK_IS_EDITABLE(focus) || GTK_IS_TEXT_VIEW(focus))) return FALSE;
  return gtk_window_propagate_key_event(GTK_WINDOW(widget), event);
}
