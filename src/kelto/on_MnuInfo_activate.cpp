// on_MnuInfo_activate.cpp: the about entry: show the about dialog; it is hidden, not
// destroyed, so the same dialog serves every call.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_MnuInfo_activate(GtkMenuItem *, gpointer) {
  if (!GUI.WinAbout) return;
  gtk_dialog_run(GTK_DIALOG(GUI.WinAbout));
  gtk_widget_hide(GTK_WIDGET(GUI.WinAbout));
}
