// Kestrelgen_CodeProj_Line.cpp: what the project-file writers share: the line
// append with a chosen line end.
#include "Kestrelgen.h"

void PROJLINE(const std::string &text, const char *eol) {
  CODEBUF += text;
  CODEBUF += eol;
}
