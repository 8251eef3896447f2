// Kestrelgen_CodeProj_Jelly.cpp: the JellyFish project file NAME.jfp (CR LF
// line ends): editor settings and the project's files.
#include "Kestrelgen.h"

// Builds the whole text in the shared CODEBUF and passes it to WRITE_CODE once at the end. An
// existing project file makes it return before the buffer is touched.
void JELLYCODE(const XMLDATA &project) {
  const std::string fname = project.NAME + ".jfp";
  if (FILEEXISTS(fname)) return;
  const char *eol = "\r\n";
  const std::string &n = project.NAME;
  CODEBUF.clear();
  PROJLINE("IDEmaximize= 1", eol);
  PROJLINE("KeywordCase=FREEBASIC (MIXED CASE)", eol);
  PROJLINE("Resolution= 1024, 768", eol);
  PROJLINE("CommandLine=", eol);
  PROJLINE("CompilerOptions=", eol);
  PROJLINE("ActiveFile=" + n + ".bas, 1, 1, 1", eol);
  PROJLINE("Filename=" + n + ".bi, 1, 1, 1", eol);
  // The resource script is listed only with the WIN switch, the same one that puts it into the
  // makefile's W32EXTS.
  if (APP.UIFLAGS & WIN) PROJLINE("Filename=" + n + ".rc, 1, 1, 1", eol);
  PROJLINE("Compiler= 0", eol);
  PROJLINE("PrimaryFile=", eol);
  PROJLINE("LoadAllFunctions= 0", eol);
  PROJLINE("AutoCloseFunctionList= 0", eol);
  PROJLINE("UnSortFunctionList= 0", eol);
  PROJLINE("", eol);
  WRITE_CODE(fname, /*keep=*/true);
}
