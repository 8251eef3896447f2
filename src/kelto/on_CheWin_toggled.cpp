// on_CheWin_toggled.cpp: the resource-script switch: the icon switch is offered only
// while the resource script is to be written.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_CheWin_toggled(GtkToggleButton *button, gpointer) {
  if (GUI.CheRc)
    gtk_widget_set_sensitive(GTK_WIDGET(GUI.CheRc), gtk_toggle_button_get_active(button));
}
