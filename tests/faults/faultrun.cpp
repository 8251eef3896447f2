// faultrun.cpp: a whole run of every step on one project, for the write-fault
// and kill tests: the load and analysis of a terminal run, then the steps the
// window's actions start one after the other: the sources, every project file,
// the translation template and the clean-up without questions. Set up as the
// program's own entry does; run as a copy in a program folder, it finds the
// data there. The exit status is the program's: 1 after any failure.
//   kestrelgen_faultrun FILE.ui [steps]   steps: letters of "bpxA" (all)
#include "Kestrelgen.h"

#include <unistd.h>

#include <clocale>
#include <string>

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, "");
  bindtextdomain(KESTRELGEN_DOMAIN, LOCALEFOLDER(APP.PROGDIR).c_str());
  bind_textdomain_codeset(KESTRELGEN_DOMAIN, "UTF-8");
  textdomain(KESTRELGEN_DOMAIN);
  if (chdir(APP.PROGDIR.c_str()) != 0) {
    // As in the program: the data folder is reported when it cannot be entered.
  }
  ERRMARK = "#ERROR Kestrelgen: " + T("insert code") + "!";
  if (argc < 2) return 2;
  const std::string steps = argc > 2 ? argv[2] : "bpxA";

  // Load and analysis only: the steps follow below.
  APP.ARGS = {argv[1], "-N"};
  APP.INIT();
  if (!(APP.PROJECT.FLAGS & XML_VALID)) {
    APP.RESTORECOLOR();
    return APP.EXITCODE ? APP.EXITCODE : 1;
  }
  if (steps.find('b') != std::string::npos) APP.GENBAS();
  if (steps.find('p') != std::string::npos) {
    APP.UIFLAGS |= MAKE | README | GEANY | FBIDE | FBEDIT | JELLY | WIN | RC;
    APP.GENPROJ();
  }
  if (steps.find('x') != std::string::npos) APP.GENI18N();
  if (steps.find('A') != std::string::npos) APP.AUSMISTEN(1);
  APP.RESTORECOLOR();
  if (APP.EXITCODE) return APP.EXITCODE;
  return APP.FAILED ? 1 : 0;
}
