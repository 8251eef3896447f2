// on_MnuMist_activate.cpp: the "Clean-up" entry: list deprecated callback files and offer to
// delete each one.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_MnuMist_activate(GtkMenuItem *, gpointer) { APP.AUSMISTEN(0); }
