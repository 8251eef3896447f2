// on_ActI18N_activate.cpp: the "generate pot file" action: create the translation template.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_ActI18N_activate(GtkAction *, gpointer) { APP.GENI18N(); }
