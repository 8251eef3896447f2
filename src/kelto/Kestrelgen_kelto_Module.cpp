// Kestrelgen_kelto_Module.cpp: the window module's entry point: the table of
// what the module does for the program's core, with GTK's start on the
// display and the window run's main loop.
#include "kelto/Kestrelgen_kelto_Gtk.h"

namespace {

bool OPEN(int *argc, char ***argv) { return gtk_init_check(argc, argv); }

void RUN(GUIData &gui) {
  CONNECTGUI(gui);
  gtk_widget_show_all(GTK_WIDGET(gui.WinMain));
  gtk_main();
  g_object_unref(gui.XML);
  gui.XML = nullptr;
}

const WINDOWOPS TABLE = {
    sizeof(USERINT),   sizeof(GUIData), OPEN,           BUILDGUI,
    KELTO_INITGUI,     KELTO_SET,       KELTO_GET,      RUN,
    KELTO_SECTION,     KELTO_INSERT,    KELTO_SCROLL,   KELTO_ASK,
    KELTO_LICENCESTORE, KELTO_LICENCEROW,
};

} // namespace

const WINDOWOPS *KELTO_WINDOW() { return &TABLE; }
