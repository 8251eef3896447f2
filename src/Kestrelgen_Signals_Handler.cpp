// Kestrelgen_Signals_Handler.cpp: the FreeBASIC callback for a signal
// handler: a SUB or FUNCTION head with one BYVAL parameter per line, built
// from the handler's signal definition (or the standard parameter list when
// it has none), an empty body with the insert-code line, and its end.
// Parameter names that are reserved words of FreeBASIC get an underscore.
#include "Kestrelgen.h"

std::string GENPARLIST(const std::string &pairs, const std::string &prefix) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    size_t tab = pairs.find('\t', from);
    fields.push_back(pairs.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  std::string list = "(";
  for (size_t i = 0; i < fields.size(); i += 2) {
    if (i) list += ",";
    list += prefix + (i + 1 < fields.size() ? FBPARNAME(fields[i + 1]) : "") + " AS " + fields[i];
  }
  return list + ")";
}

std::string GENHANDLER(const USERINT &ui, const std::string &name) {
  return GENCALLBACK(ui, name, ui.PROJECT.HANDLERS ? GETINT4(ui.PROJECT.HANDLERS->REP(name)) : 0);
}

HEADPARTS GENHEADPARTS(const USERINT &ui, int32_t ref) {
  static const std::string standard = "\tGtkWidget PTR\twidget\tgpointer\tuser_data";
  std::string def = ref != 0 && ui.SIG ? ui.SIG->DEFINITION(ref) : "";
  // A reference that does not lead to a definition counts as none.
  const bool isstandard = def.find('\t') == std::string::npos;
  if (isstandard) def = standard;

  const size_t tab = def.find('\t');
  const std::string ret = def.substr(0, tab);
  HEADPARTS parts;
  parts.FUNCTION = !ret.empty();
  parts.TAIL = GENPARLIST(def.substr(tab + 1), " _\n  BYVAL ");
  if (parts.FUNCTION) parts.TAIL += " AS " + ret;
  parts.TAIL += " EXPORT";
  if (isstandard) parts.TAIL += " ' Standard-Parameterliste";
  parts.TAIL += "\n";
  return parts;
}

std::string GENHEAD(const HEADPARTS &parts, const std::string &routine) {
  return (parts.FUNCTION ? "FUNCTION " : "SUB ") + routine + " CDECL ALIAS \"" + routine +
         "\" " + parts.TAIL;
}

std::string GENCALLBACK(const USERINT &ui, const std::string &name, int32_t ref) {
  std::string routine = name;
  SIGDATA::CHECKMINUS(routine);
  const HEADPARTS parts = GENHEADPARTS(ui, ref);
  std::string text = GENHEAD(parts, routine);
  text += "\n' place your source code here / eigenen Quelltext hier einfuegen\n";
  text += ERRMARK + "\n\n";
  text += parts.FUNCTION ? "RETURN 0 ' your value here!\n\nEND FUNCTION\n" : "END SUB\n";
  return text;
}
