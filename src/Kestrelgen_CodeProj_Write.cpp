// Kestrelgen_CodeProj_Write.cpp: what the project-file writers share: the
// line append with a chosen line end and the write of a new project file,
// which never replaces a file that is already there.
#include "Kestrelgen.h"

void PROJLINE(const std::string &text, const char *eol) {
  CODEBUF += text;
  CODEBUF += eol;
}

bool WRITE_PROJFILE(const std::string &fname) {
  APP.RAUS(T("File") + " ");
  bool ok = WRITEFILE(fname, CODEBUF, /*keep=*/true);
  APP.NO(ok ? 0 : 1, fname);
  if (!ok) {
    APP.FAILED = true;
    return false;
  }
  APP.RAUS(" >> " + T("Written") + "!\n");
  return true;
}
