// Kestrelgen_Signals_Handler.cpp: the FreeBASIC callback for a signal
// handler: a SUB or FUNCTION head with one BYVAL parameter per line, built
// from the handler's signal definition (or the standard parameter list when
// it has none), an empty body with the insert-code line, and its end.
// A parameter name that FreeBASIC or the GTK binding has taken, or that
// names a callback or an earlier parameter, gets underscores appended; a
// type that the binding lacks becomes one it declares, and a comment at the
// end of the line names the signal's own type.
#include "Kestrelgen.h"

#include <unordered_set>

namespace {

std::vector<std::string> TABFIELDS(const std::string &text) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    size_t tab = text.find('\t', from);
    fields.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  return fields;
}

// The comment that names the types of a line that the head does not use.
std::string REALTYPES(const std::vector<std::string> &types) {
  std::string comment;
  for (const std::string &type : types)
    comment += (comment.empty() ? " ' real type / echter Typ: " : ", ") + type;
  return comment;
}

} // namespace

std::string GENPARLIST(const std::string &pairs, const std::string &prefix,
                       const std::vector<std::string> *comments) {
  const std::vector<std::string> fields = TABFIELDS(pairs);
  std::string list = "(";
  for (size_t i = 0; i < fields.size(); i += 2) {
    std::string before = prefix;
    if (i) {
      list += ",";
      // The parameter before ends its line with its comment, where the
      // prefix breaks the line.
      const size_t lf = prefix.find('\n');
      if (comments && i / 2 - 1 < comments->size() && lf != std::string::npos)
        before.insert(lf, (*comments)[i / 2 - 1]);
    }
    list += before + (i + 1 < fields.size() ? FBPARNAME(fields[i + 1]) : "") + " AS " + fields[i];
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
  const bool gtk3 = ACTIVEGTK3(ui);
  std::vector<std::string> note; // the real types of the line being written
  auto usable = [&](const std::string &type) {
    const std::string mapped = FBHEADTYPE(ui.SIG, type, gtk3);
    if (mapped != type) note.push_back(type);
    return mapped;
  };
  // The parameters as the head names them, and the real types of each line.
  const std::vector<std::string> fields = TABFIELDS(def.substr(tab + 1));
  std::vector<std::vector<std::string>> notes;
  std::unordered_set<std::string> names; // in lower case
  const std::unordered_set<std::string> &routines = ui.PROJECT.ROUTINES;
  auto taken = [&](const std::string &n) {
    const std::string lower = FBLOWER(n);
    return routines.count(lower) != 0 || names.count(lower) != 0;
  };
  std::string pairs;
  for (size_t i = 0; i < fields.size(); i += 2) {
    note.clear();
    const std::string type = usable(fields[i]);
    const std::string name = FBFREENAME(i + 1 < fields.size() ? fields[i + 1] : "", gtk3, taken);
    names.insert(FBLOWER(name));
    pairs += (i ? "\t" : "") + type + "\t" + name;
    notes.push_back(note);
  }
  // The last parameter's line ends with the return type.
  note = notes.back();
  notes.pop_back();
  const std::string ret = usable(def.substr(0, tab));
  const std::string last = REALTYPES(note);

  HEADPARTS parts;
  parts.FUNCTION = !ret.empty();
  // Every parameter but the last ends its line with ", _" and the comment
  // of the types it does not use.
  std::vector<std::string> comments;
  for (const std::vector<std::string> &n : notes) comments.push_back(REALTYPES(n));
  parts.TAIL = GENPARLIST(pairs, " _\n  BYVAL ", &comments);
  if (parts.FUNCTION) parts.TAIL += " AS " + ret;
  // No EXPORT: the declarations module's table connects the procedure by
  // its address, so no name of it can take a library's symbol's place.
  parts.TAIL += last;
  if (isstandard) parts.TAIL += " ' Standard-Parameterliste";
  parts.TAIL += "\n";
  return parts;
}

std::string GENHEAD(const HEADPARTS &parts, const std::string &routine) {
  return (parts.FUNCTION ? "FUNCTION " : "SUB ") + routine + " CDECL " + parts.TAIL;
}

std::string GENMAINQUIT() {
  return "' the main window is gone: end the main loop, and so the program\n"
         "' Hauptfenster geschlossen: Hauptschleife und Programm beenden\n"
         "gtk_main_quit()\n";
}

std::string GENCALLBACK(const USERINT &ui, const std::string &name, int32_t ref) {
  const std::string routine = ui.PROJECT.ROUTINE(name);
  const HEADPARTS parts = GENHEADPARTS(ui, ref);
  std::string text = GENHEAD(parts, routine);
  text += "\n";
  // The design connects this handler to the main window's destroy signal:
  // the program has no other quit then.
  if (ui.PROJECT.MAINQUITS.count(name)) text += GENMAINQUIT();
  text += "' place your source code here / eigenen Quelltext hier einfuegen\n";
  text += ERRMARK + "\n\n";
  text += parts.FUNCTION ? "RETURN 0 ' your value here!\n\nEND FUNCTION\n" : "END SUB\n";
  return text;
}
