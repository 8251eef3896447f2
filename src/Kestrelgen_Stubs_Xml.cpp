// Placeholders of the load sequence until it is built.
#include "Kestrelgen.h"

// Only INIT changes anything: it stores the pointer as given, null included, and ignores the file
// name. The other calls touch no file and return zero, false or empty text.
void XMLDATA::INIT(const std::string &, USERINT *ui) { UI = ui; }
void XMLDATA::READINI(int32_t) {}
bool XMLDATA::SAVEINI() { return false; }
// The last argument is left untouched, so a default the caller set beforehand survives.
void XMLDATA::FINDSTR(const std::string &, const std::string &, std::string &) {}
void XMLDATA::FINDUIN(const std::string &, const std::string &, uint32_t &) {}
void XMLDATA::READBAS() {}
void XMLDATA::FINDBAS(const std::string &, const std::string &, std::string &) {}
uint32_t XMLDATA::GTKVERS(const std::string &) { return 0; }
std::string XMLDATA::GTKVERSSTR(const std::string &, const std::string &, int32_t) { return ""; }
void XMLDATA::READXML() {}
std::string XMLDATA::FINDVAL(const std::string &, const std::string &) { return ""; }
int32_t XMLDATA::USERNAME(const std::string &, const std::string &) const { return 0; }
void XMLDATA::DATADA(const std::string &, int32_t, const std::string &, const std::string &) {}
void XMLDATA::FILEDA(const std::string &, const std::string &, int32_t) {}
// The name comes back unchanged, whatever the second argument.
void XMLDATA::CHECKHANDLERNAME(std::string &, int32_t) {}
