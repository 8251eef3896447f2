// Kestrelgen.cpp: the program entry. It sets up gettext, hands the command
// line to the application object and, for a window run, runs the window.
// GTK is not part of the program itself: the window, its handlers and GTK
// are in a module loaded only when a window is to be shown, so a terminal run
// starts like any small GLib tool.
#include "Kestrelgen.h"

#include "Kestrelgen_Platform.h"

#include <unistd.h>

#include <clocale>

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, "");
  CONSOLESETUP();

  bindtextdomain(KESTRELGEN_DOMAIN, LOCALEFOLDER(APP.PROGDIR).c_str());
  bind_textdomain_codeset(KESTRELGEN_DOMAIN, "UTF-8");
  textdomain(KESTRELGEN_DOMAIN);

  if (chdir(APP.PROGDIR.c_str()) != 0) {
    // Not fatal: the data folder is reported when it cannot be entered.
  }

  ERRMARK = "#ERROR Kestrelgen: " + T("insert code") + "!";

  APP.ARGS = COMMANDLINE(argc, argv);
  if (APP.INIT()) APP.RUNWINDOW();

  APP.RESTORECOLOR();
  if (APP.EXITCODE) return APP.EXITCODE;
  return APP.FAILED ? 1 : 0;
}
