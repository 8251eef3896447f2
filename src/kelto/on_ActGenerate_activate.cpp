// on_ActGenerate_activate.cpp: the "Generate FB files" action: write the sources of the loaded project.
#include "Kestrelgen.h"

void on_ActGenerate_activate(GtkAction *, gpointer) { APP.GENBAS(); }
