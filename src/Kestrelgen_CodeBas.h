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

// Callback files (of the project APP.PROJECT), named after the callback's
// procedure (XMLDATA::CALLBACKFILE). HANDLERFILECODE puts the whole text of a
// new callback file for the handler into CODEBUF; HANDLERCODE writes it.
int32_t CHECKHANDLERFILE(std::string &handler);
void HANDLERFILECODE(const std::string &handler);
void HANDLERCODE(const std::string &handler);
// A name holding "/" (no file name of its own; callback files are named
// after their procedure, which never holds one).
bool HANDLERISPATH(const std::string &handler);

// Licence and description texts.
void LIZENSECODE(const XMLDATA &project, const std::string &prefix);
void DESCRIPTIONCODE(const XMLDATA &project, const std::string &prefix);
