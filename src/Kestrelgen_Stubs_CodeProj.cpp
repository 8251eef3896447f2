// Placeholders of the project-file writers until they are built.
#include "Kestrelgen.h"

void READMECODE(const XMLDATA &) {}
void MAKECODE(const XMLDATA &) {}
void GEANYCODE(const XMLDATA &) {}
void FBIDECODE(const XMLDATA &) {}
void FBEDITCODE(const XMLDATA &) {}
void JELLYCODE(const XMLDATA &) {}
void WINRCCODE(const XMLDATA &) {}
void USERINT::GENPROJ() {}
