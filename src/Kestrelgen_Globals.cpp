// Kestrelgen_Globals.cpp: the four globals of the program, in the order of
// their construction: the shared text buffer, the insert-code line, the
// application object and the widget record (released first at the end).
#include "Kestrelgen.h"

std::string CODEBUF;
std::string ERRMARK;
USERINT APP;
GUIData GUI;
