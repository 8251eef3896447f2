// Placeholders of the signal catalogue until it is built.
#include "Kestrelgen.h"

// The file name is ignored and nothing is read, so lookups answer INT4(0) and the readers leave
// the file position alone.
SIGDATA::SIGDATA(USERINT &, const std::string &) {}
std::string SIGDATA::READNAME(FILE *) { return ""; }
std::string SIGDATA::READTYP(FILE *) { return ""; }
std::string SIGDATA::READPAR(FILE *) { return ""; }
// Works in place and keeps the length: "button-press" becomes "button_press".
void SIGDATA::CHECKMINUS(std::string &text) {
  for (char &c : text) if (c == '-') c = '_';
}
std::string SIGDATA::FIND(const std::string &, std::string) const { return INT4(0); }
std::string FINDSIGNAL(const USERINT &, const std::string &, const std::string &) { return INT4(0); }
std::string GENHANDLER(const USERINT &, const std::string &) { return ""; }
// Still a complete, empty parameter list.
std::string GENPARLIST(const std::string &, const std::string &) { return "()"; }
