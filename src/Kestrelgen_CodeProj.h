// Kestrelgen_CodeProj.h: the writers of the project files: readme, makefile,
// the Geany, FB-IDE, FBEdit and JellyFish projects, the Windows resource
// script. Each works in the current folder and leaves an existing file alone.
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

// Shared by the writers above.
// Append text and the line end eol (LF, or CR LF for the Windows editors) to
// CODEBUF.
void PROJLINE(const std::string &text, const char *eol = "\n");
// Write CODEBUF to fname (relative to the current folder) as a new file:
// complete or not at all, and never over an existing file, since a project
// file belongs to the user once written. Reported like every generated file;
// a failure sets APP.FAILED. Returns true when the file was written.
bool WRITE_PROJFILE(const std::string &fname);
