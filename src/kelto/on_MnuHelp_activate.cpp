// on_MnuHelp_activate.cpp: the help entry: show the readme file and the
// command-line help on the "Outputs" page.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void on_MnuHelp_activate(GtkMenuItem *, gpointer) { APP.SHOWHELP(); }
