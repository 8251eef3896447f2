// Kestrelgen_CodeBas_Handler.cpp: the callback files, one per signal handler,
// each named after its callback's FreeBASIC procedure ({ROUTINE}.bas, which
// the scan made of the handler's name) and written only when missing.
#include "Kestrelgen.h"

bool HANDLERISPATH(const std::string &handler) {
  return handler.find('/') != std::string::npos;
}

std::string CALLBACKTOP(const XMLDATA &p) {
  const std::string saved = CODEBUF; // the buffer is another writer's now
  KELTO_TOP("Signal handler", "Signal-Modul");
  KELTO_MODUL(p);
  CODEBUF += KELTO_RULE('-');
  CODEBUF += KELTO_ZEILE("'< callback SUB/FUNCTION", "insert code!");
  CODEBUF += KELTO_ZEILE("'< Ereignis Unterprogramm/Funktion", "Quelltext einfuegen!");
  CODEBUF += KELTO_RULE('v');
  std::string top;
  top.swap(CODEBUF);
  CODEBUF = saved;
  return top;
}

void HANDLERFILECODE(const std::string &handler) {
  CODEBUF = CALLBACKTOP(APP.PROJECT);
  CODEBUF += GENHANDLER(APP, handler);
}

void HANDLERCODE(const std::string &handler) {
  HANDLERFILECODE(handler);
  // A callback file belongs to the developer once written: never replaced.
  WRITE_CODE(APP.PROJECT.CALLBACKFILE(handler), true);
}

int32_t CHECKHANDLERFILE(std::string &handler) {
  // Also a file that this run writes already is not written a second time.
  if (!APP.FILETAKEN(APP.PROJECT.CALLBACKFILE(handler))) HANDLERCODE(handler);
  return 0;
}
