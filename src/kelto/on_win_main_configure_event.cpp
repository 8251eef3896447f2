// on_win_main_configure_event.cpp: the main window moved or was resized: keep its size for the
// next save of the settings.
#include "kelto/Kestrelgen_kelto_Gtk.h"

gboolean on_win_main_configure_event(GtkWidget *widget, GdkEventConfigure *, gpointer) {
  gint w = 0, h = 0;
  gtk_window_get_size(GTK_WINDOW(widget), &w, &h);
  APP.WINW = w;
  APP.WINH = h;
  return FALSE; // the window handles the event as well
}
