// Kestrelgen_UI_Genproj.cpp: the project-file run: writes the selected
// project files that the project folder does not hold yet.
#include "Kestrelgen.h"

void USERINT::GENPROJ() {
  RAUSCLR(T("Creating project files") + "\n\n");
  WRITERUN batch(*this); // every file of the run is put in place at its end
  // The window's values (switches included) go into the model first; there is
  // no window to read when the run is started without one (unit tests).
  if (UIFLAGS & WINDOW) GET();
  FOLDER(PROJECT.PATH);
  const std::string &n = PROJECT.NAME;
  const struct {
    uint32_t bit;
    std::string fname;
    void (*writer)(const XMLDATA &);
  } files[] = {
      {MAKE, "makefile", MAKECODE},
      {README, "readme.txt", READMECODE},
      {GEANY, n + ".geany", GEANYCODE},
      {FBIDE, n + ".fbide.fbp", FBIDECODE},
      {FBEDIT, n + ".fbp", FBEDITCODE},
      {JELLY, n + ".jfp", JELLYCODE},
      {WIN, n + ".rc", WINRCCODE},
  };
  for (const auto &f : files)
    if ((UIFLAGS & f.bit) && !FILETAKEN(f.fname)) f.writer(PROJECT);
  RAUS(T("Done") + "!\n");
}
