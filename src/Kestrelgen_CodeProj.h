// Kestrelgen_CodeProj.h: the writers of the project files: readme, makefile,
// the Geany, FB-IDE, FBEdit and JellyFish projects, the Windows resource
// script. Each works in the current folder and leaves an existing file alone:
// it writes with WRITE_CODE(fname, keep=true), complete or not at all and
// never over a file that is there, since a project file belongs to the user
// once written.
#pragma once

#include <string>

class XMLDATA;

void READMECODE(const XMLDATA &project);
void MAKECODE(const XMLDATA &project);
void GEANYCODE(const XMLDATA &project);
void FBIDECODE(const XMLDATA &project);
void FBEDITCODE(const XMLDATA &project);
void JELLYCODE(const XMLDATA &project);
void WINRCCODE(const XMLDATA &project);

// Append text and the line end eol (LF, or CR LF for the Windows editors) to
// CODEBUF.
void PROJLINE(const std::string &text, const char *eol = "\n");
