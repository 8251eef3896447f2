// on_ActGenerate_activate.cpp: the "Generate FB files" action: write the sources of the loaded project.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_ActGenerate_activate(GtkAction *, gpointer) { APP.GENBAS(); }
