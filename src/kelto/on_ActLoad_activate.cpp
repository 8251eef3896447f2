// on_ActLoad_activate.cpp: the "Load / analyse" action: choose a GUI-XML file
// and load it into the project model and the window.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_ActLoad_activate(GtkAction *, gpointer) { APP.LOADDIALOG(); }
