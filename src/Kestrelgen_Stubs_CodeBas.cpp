// Placeholders of the source writers until they are built.
#include "Kestrelgen.h"

// Satisfies calls to the source writers without producing any output: functions with a result give
// a fixed value or hand their input back, the rest return at once.
const char *const KELTO_STAMP = "Kestrelgen V3.0";
// False for every name, as no file is opened.
bool WRITE_CODE(const std::string &) { return false; }
int32_t UMLAZ(const std::string &) { return 0; }
// The second argument is dropped: "a" and "b" give "a" plus a line feed.
std::string KELTO_ZEILE(const std::string &left, const std::string &) { return left + "\n"; }
void KELTO_TOP(const std::string &, const std::string &) {}
void KELTO_MODUL(const XMLDATA &) {}
void KELTOCODE(const XMLDATA &) {}
void CODINGBUILDER(const XMLDATA &) {}
void CODINGGLADE(const XMLDATA &) {}
void CODINGKELTODEF(const XMLDATA &, const std::string &, const std::string &) {}
void CODINGKELTOREF(const XMLDATA &, const std::string &) {}
int32_t CODINGKELTOINCL(std::string &) { return 0; }
void GUICODE(const XMLDATA &) {}
// Returns a copy; the caller's string stays as it was.
std::string CODINGGUI(std::string &line) { return line; }
void BASCODE(const XMLDATA &) {}
int32_t CHECKHANDLERFILE(std::string &) { return 0; }
void HANDLERCODE(const std::string &) {}
void LIZENSECODE(const XMLDATA &, const std::string &) {}
void DESCRIPTIONCODE(const XMLDATA &, const std::string &) {}
void USERINT::GENBAS() {}
void USERINT::LOADLIZ() {}
