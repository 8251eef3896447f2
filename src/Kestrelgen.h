// Kestrelgen.h: the shared declarations of Kestrelgen, a sketcher of FreeBASIC
// programs from Glade GUI-XML files, and its four globals: the application
// object, the widget record, the shared text buffer and the insert-code line.
#pragma once

#include <libintl.h>

#include <string>

#include "Kestrelgen_CodeBas.h"
#include "Kestrelgen_CodeProj.h"
#include "Kestrelgen_Files.h"
#include "Kestrelgen_Layout.h"
#include "Kestrelgen_RepData.h"
#include "Kestrelgen_Signals.h"
#include "Kestrelgen_UI.h"
#include "Kestrelgen_Xml.h"
#include "kelto/Kestrelgen_kelto.h"

#define KESTRELGEN_DOMAIN "Kestrelgen"
// Translate a user-visible text (text domain "Kestrelgen").
inline std::string T(const char *msgid) { return gettext(msgid); }

extern USERINT APP;        // the application object
extern GUIData GUI;        // the widgets of the program's own window
extern std::string CODEBUF; // the text of the file being assembled
extern std::string ERRMARK; // "#ERROR Kestrelgen: " + "insert code" + "!"
