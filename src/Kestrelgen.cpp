// Kestrelgen.cpp: the program entry. It initialises GTK and gettext, builds
// the program's own window, hands the command line to the application object
// and, for a window run, runs the GTK main loop.
#include "Kestrelgen.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, "");
  // A terminal run needs no display: without one the window is not built.
  APP.DISPLAY = gtk_init_check(&argc, &argv);

  bindtextdomain(KESTRELGEN_DOMAIN, LOCALEFOLDER(APP.PROGDIR).c_str());
  bind_textdomain_codeset(KESTRELGEN_DOMAIN, "UTF-8");
  textdomain(KESTRELGEN_DOMAIN);

  if (chdir(APP.PROGDIR.c_str()) != 0) {
    // Not fatal: the data folder is reported when it cannot be entered.
  }

  if (APP.DISPLAY) {
    std::string error;
    if (!BUILDGUI(GUI, error)) {
      std::printf("Fehler/Error (GTK-Builder):\n%s\n", error.c_str());
      return 2;
    }
  }

  ERRMARK = "#ERROR Kestrelgen: " + T("insert code") + "!";

  for (int i = 1; i < argc; ++i) APP.ARGS.push_back(argv[i]);
  if (APP.INIT()) {
    CONNECTGUI(GUI);
    gtk_widget_show_all(GTK_WIDGET(GUI.WinMain));
    gtk_main();
    g_object_unref(GUI.XML);
    GUI.XML = nullptr;
  }

  APP.RESTORECOLOR();
  return APP.FAILED ? 1 : 0;
}
