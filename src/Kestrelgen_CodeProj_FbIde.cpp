// Kestrelgen_CodeProj_FbIde.cpp: the FB-IDE project file NAME.fbide.fbp
// (CR LF line ends): main program, project header and, with the resource
// switch, the resource script as items.
#include "Kestrelgen.h"

void FBIDECODE(const XMLDATA &project) {
  const std::string fname = project.NAME + ".fbide.fbp";
  if (FILEEXISTS(fname)) return;
  const char *eol = "\r\n";
  const std::string &n = project.NAME;
  const bool win = APP.UIFLAGS & WIN;
  CODEBUF.clear();
  PROJLINE("[General]", eol);
  PROJLINE("Name=" + n, eol);
  PROJLINE("Type=1", eol);
  PROJLINE("Lang=", eol);
  PROJLINE("Output=" + n + ".exe", eol);
  PROJLINE("OptionalParam=", eol);
  PROJLINE("MainModule=" + n + ".bas", eol);
  PROJLINE(win ? "ItemCount=3" : "ItemCount=2", eol);
  PROJLINE("FolderCount=0", eol);
  const std::string items[] = {n + ".bas", n + ".bi", n + ".rc"};
  for (int i = 0; i < (win ? 3 : 2); ++i) {
    PROJLINE("[Item_" + std::to_string(i) + "]", eol);
    PROJLINE("Path=", eol);
    PROJLINE("File=" + items[i], eol);
    PROJLINE("Compile=1", eol);
  }
  PROJLINE("", eol);
  WRITE_CODE(fname, /*keep=*/true);
}
