// on_MnuSaPa_activate.cpp: the two save entries: "Save project parameters"
// writes the settings into the project folder, "Save default parameters"
// beside the program. The emitting entry tells them apart.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_MnuSaPa_activate(GtkMenuItem *item, gpointer) {
  APP.SAVEPARAMETERS(G_OBJECT(item) == GUI.MnuSave);
}
