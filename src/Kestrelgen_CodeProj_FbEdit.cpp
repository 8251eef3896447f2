// Kestrelgen_CodeProj_FbEdit.cpp: the FBEdit project file NAME.fbp (CR LF
// line ends): description, build commands and the project's files.
#include "Kestrelgen.h"

void FBEDITCODE(const XMLDATA &project) {
  const std::string fname = project.NAME + ".fbp";
  if (FILEEXISTS(fname)) return;
  const char *eol = "\r\n";
  const std::string &n = project.NAME;
  CODEBUF.clear();
  PROJLINE("[Project]", eol);
  PROJLINE("Version=3", eol);
  PROJLINE("Description=" + project.DESC, eol);
  PROJLINE("Api=fb (FreeBASIC)", eol);
  PROJLINE("[Make]", eol);
  PROJLINE("Current=1", eol);
  PROJLINE("1=Windows GUI,fbc -s gui", eol);
  PROJLINE("Recompile=2", eol);
  PROJLINE("Module=Module Build,fbc -c", eol);
  PROJLINE("[TabOrder]", eol);
  PROJLINE("TabOrder=1,2", eol);
  PROJLINE("[File]", eol);
  PROJLINE("1=" + n + ".bas", eol);
  PROJLINE("2=" + n + ".bi", eol);
  if (APP.UIFLAGS & WIN) PROJLINE("3=" + n + ".rc", eol);
  PROJLINE("[BreakPoint]", eol);
  PROJLINE("1=", eol);
  PROJLINE("2=", eol);
  PROJLINE("[FileInfo]", eol);
  // Three entries also when only two files are listed.
  for (const char *k : {"1=", "2=", "3="})
    PROJLINE(std::string(k) + "0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", eol);
  WRITE_CODE(fname, /*keep=*/true);
}
