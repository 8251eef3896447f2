// Kestrelgen_CodeProj.h: the writers of the project files: readme, makefile,
// the Geany, FB-IDE, FBEdit and JellyFish projects, the Windows resource
// script. Each works in the current folder and leaves an existing file alone.
#pragma once

class XMLDATA;

void READMECODE(const XMLDATA &project);
void MAKECODE(const XMLDATA &project);
void GEANYCODE(const XMLDATA &project);
void FBIDECODE(const XMLDATA &project);
void FBEDITCODE(const XMLDATA &project);
void JELLYCODE(const XMLDATA &project);
void WINRCCODE(const XMLDATA &project);
