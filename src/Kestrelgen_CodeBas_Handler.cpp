// Kestrelgen_CodeBas_Handler.cpp: the callback files {HANDLER}.bas, one per
// signal handler, written only when missing; a handler name that holds "/"
// would be a path, and one that fbc cannot take as a procedure name would
// not compile: neither gets a file.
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

void HANDLERCODE(const std::string &handler) {
  CODEBUF = CALLBACKTOP(APP.PROJECT);
  CODEBUF += GENHANDLER(APP, handler);
  // A callback file belongs to the developer once written: never replaced.
  WRITE_CODE(handler + ".bas", true);
}

int32_t CHECKHANDLERFILE(std::string &handler) {
  if (HANDLERISPATH(handler)) {
    APP.RAUSERR(T("File") + " " + APP.FILENAME2UTF8(handler + ".bas") + " >> " +
                T("Not written: a callback name must not contain \"/\"") + "!\n");
    APP.FAILED = true;
    return 0;
  }
  if (APP.PROJECT.HANDLERREFUSED(handler)) {
    APP.RAUSERR(T("File") + " " + APP.FILENAME2UTF8(SHOWNAME(handler) + ".bas") + " >> " +
                T("Not written: fbc / gas cannot use this handler name") + "!\n");
    APP.FAILED = true;
    return 0;
  }
  // Also a file that this run writes already (a handler named like the
  // declarations module) is not written a second time.
  if (!APP.FILETAKEN(handler + ".bas")) HANDLERCODE(handler);
  return 0;
}
