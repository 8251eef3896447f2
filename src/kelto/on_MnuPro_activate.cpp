// on_MnuPro_activate.cpp: the "Generate project files" entry: write the project files that
// are switched on and still missing.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_MnuPro_activate(GtkMenuItem *, gpointer) { APP.GENPROJ(); }
