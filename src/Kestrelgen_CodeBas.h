// Kestrelgen_CodeBas.h: the writers of the FreeBASIC modules (declarations
// module, GUI module, main program, callback files), their shared primitives
// (comment line, stamp and module blocks, the checked file write) and the
// licence and description texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XMLDATA;
class USERINT;

// The version stamp of generated files.
extern const char *const KELTO_STAMP; // "Kestrelgen V3.0"

// Write CODEBUF to fname (relative to the current folder) and report it.
// Returns true when the file was written completely; on failure nothing is
// written, the failure is reported in red and APP.FAILED is set. With keep an
// existing file is never replaced (the write fails instead). Inside a run's
// batch of writes (USERINT::BEGINWRITES) true means staged: the file is put
// in place and reported when the batch is committed.
bool WRITE_CODE(const std::string &fname, bool keep = false);

int32_t UMLAZ(const std::string &text);
std::string KELTO_ZEILE(const std::string &left, const std::string &right);
void KELTO_TOP(const std::string &role, const std::string &rolle);
void KELTO_MODUL(const XMLDATA &project);
// A rule line: an apostrophe, a blank, 77 times c and LF.
std::string KELTO_RULE(char c);
// The text with every double quote doubled (a FreeBASIC string literal's
// contents).
std::string DOUBLEQUOTES(const std::string &text);
// The lines of a text file as LINE INPUT reads them: split at LF, a CR before
// the LF dropped, no empty line after a closing line end.
std::vector<std::string> TEXTLINES(const std::string &data);
// The loader family of the project: its detected format decides.
bool ISBUILDER(const XMLDATA &project);

// Declarations module.
void KELTOCODE(const XMLDATA &project);
void CODINGBUILDER(const XMLDATA &project);
void CODINGGLADE(const XMLDATA &project);
void CODINGKELTODEF(const XMLDATA &project, const std::string &obj,
                    const std::string &loader);
void CODINGKELTOREF(const XMLDATA &project, const std::string &get);
int32_t CODINGKELTOINCL(std::string &handler);
// The table of the callbacks by handler name, the loader's connector and
// kelto_connect, which the main program calls (or, for a main program that
// calls the loader's own connection, the module itself).
void CODINGKELTOCONNECT(const XMLDATA &project);

// GUI module.
void GUICODE(const XMLDATA &project);
std::string CODINGGUI(std::string &line);

// Main program.
void BASCODE(const XMLDATA &project);

// The GTK binding a main program includes: the lines (1-based, 0 for none)
// of its #DEFINE __USE_GTK3__ and #DEFINE __QRX_GTK_OLD__ before its
// #INCLUDE "gtk/gtk.bi", and of that include.
struct MAINGTK {
  int DEFINE = 0;
  int OLD = 0;
  int INCLUDE = 0;
  bool GTK3 = false;
};
MAINGTK READMAINGTK(const std::string &text);
// Whether the project is written for GTK 3 (includes, catalogue and check).
bool PROJECTGTK3(const XMLDATA &project);
// The report's line for a main program that includes the other GTK major
// ("NAME.bas:LINE: includes GTK 2; the project now needs GTK 3: ..."), ""
// when it agrees or includes no binding.
std::string GTKMISMATCH(const XMLDATA &project, const MAINGTK &main);
// The declarations module's guard: an #ERROR, naming the main program's line
// and what to change, when it includes the other GTK major.
void CODINGGTKGUARD(const XMLDATA &project);

// Callback files (of the project APP.PROJECT), named after the callback's
// procedure (XMLDATA::CALLBACKFILE). HANDLERFILECODE puts the whole text of a
// new callback file for the handler into CODEBUF; HANDLERCODE writes it.
int32_t CHECKHANDLERFILE(std::string &handler);
void HANDLERFILECODE(const std::string &handler);
void HANDLERCODE(const std::string &handler);
// The comment block atop a callback file (stamp, time, program and author,
// the insert-code note, the closing rule), for the project as it is now.
std::string CALLBACKTOP(const XMLDATA &project);
// Whether text, the file handler.bas, is still the sketch the writer made:
// the comment block of CALLBACKTOP (its time and its program and author
// lines as any run wrote them), then exactly the callback text that
// GENCALLBACK gives for that name with one of the active catalogue's
// definitions (or the standard parameter list), insert-code line and all.
// Anything else, a line end changed included, is the user's work.
bool UNTOUCHEDSKETCH(const std::string &handler, const std::string &text);
// A name holding "/" (no file name of its own; callback files are named
// after their procedure, which never holds one).
bool HANDLERISPATH(const std::string &handler);

// Licence and description texts.
void LIZENSECODE(const XMLDATA &project, const std::string &prefix);
// A line of a licence text with its blanks filled: <year> and [yyyy] by the
// project's year; <copyright holders>, <owner>, <name of author> and [name
// of copyright owner] by its author; the GPL's "<one line to give the
// program's name ...>" by its name and synopsis. A missing value leaves a
// blank that says it is missing.
std::string LICENCEFILL(const XMLDATA &project, const std::string &line);
void DESCRIPTIONCODE(const XMLDATA &project, const std::string &prefix);
