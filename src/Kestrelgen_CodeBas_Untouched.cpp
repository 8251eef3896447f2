// Kestrelgen_CodeBas_Untouched.cpp: whether a callback file is still the
// sketch the writer made, so that the clean-up may take it without a
// question. The file is compared with what the callback writer gives now:
// its comment block line by line (the time of the run and the program and
// author lines may be those of any run), and the callback itself exactly,
// for one of the definitions the catalogue holds.
#include "Kestrelgen.h"

#include <unordered_set>

namespace {

// Stands for a value of the project in the expected comment block: a byte
// that the comment line keeps as it is and no name of a project holds.
const char MARK = '\xff';

// The comment block the writer gives, with MARK for the project's values
// (program name, author, e-mail, web site): every value line is there, the
// first one (the program's name) always, the others when a run had them.
std::string MARKEDTOP() {
  XMLDATA marked;
  marked.NAME = marked.AUTH = marked.MAIL = marked.WEBS = std::string(1, MARK);
  return CALLBACKTOP(marked);
}

bool SAMETOP(const std::string &top) {
  std::string stamp = TIMESTAMPLINE();
  if (!stamp.empty() && stamp.back() == '\n') stamp.pop_back();
  // Lines as the writer ends them: a CR is a change.
  if (top.find('\r') != std::string::npos) return false;
  const std::vector<std::string> want = TEXTLINES(MARKEDTOP()), have = TEXTLINES(top);
  size_t j = 0;
  bool firstvalue = true;
  for (size_t i = 0; i < want.size(); ++i) {
    const std::string &w = want[i];
    const size_t mark = w.find(MARK);
    if (mark != std::string::npos) {
      // A value line: its label as the writer puts it, any value after it.
      const bool optional = !firstvalue;
      firstvalue = false;
      if (j < have.size() && have[j].compare(0, mark, w, 0, mark) == 0 && have[j].size() > mark) {
        ++j;
        continue;
      }
      if (optional) continue;
      return false;
    }
    if (j >= have.size()) return false;
    const std::string &h = have[j++];
    if (h == w) continue;
    // The time line of another run: the same line with another time.
    const size_t at = stamp.empty() ? std::string::npos : w.find(stamp);
    if (at == std::string::npos || h.size() != w.size() || h.compare(0, at, w, 0, at) != 0 ||
        h.compare(at + stamp.size(), std::string::npos, w, at + stamp.size(), std::string::npos) != 0)
      return false;
  }
  return j == have.size();
}

// The head as earlier versions wrote it: "SUB name CDECL ALIAS "name" (...)
// EXPORT", the comment of the last line after EXPORT.
std::string OLDHEAD(const HEADPARTS &parts, const std::string &routine) {
  std::string tail = parts.TAIL;
  const size_t line = tail.rfind('\n', tail.size() - 2);
  const size_t from = line == std::string::npos ? 0 : line + 1;
  size_t at = tail.find(" '", from);
  if (at == std::string::npos) at = tail.size() - 1;
  tail.insert(at, " EXPORT");
  return (parts.FUNCTION ? "FUNCTION " : "SUB ") + routine + " CDECL ALIAS \"" + routine + "\" " +
         tail;
}

} // namespace

bool UNTOUCHEDSKETCH(const std::string &handler, const std::string &text) {
  // A sketch is a page long; a file of more is no sketch.
  if (text.size() > 65536 || handler.empty()) return false;
  const std::string rule = KELTO_RULE('v');
  const size_t at = text.compare(0, rule.size(), rule) == 0 ? 0 : text.find("\n" + rule);
  if (at == std::string::npos || at == 0) return false;
  const size_t end = at + 1 + rule.size();
  if (!SAMETOP(text.substr(0, end))) return false;
  const std::string body = text.substr(end);

  // The callback for the definitions it may have been written for: the
  // standard list, those of the design's signals, then every other one of
  // the active catalogue. Its head comes first, so most are passed over on
  // their head alone.
  const USERINT &ui = APP;
  std::unordered_set<int32_t> tried;
  const std::string routine = ui.PROJECT.ROUTINE(handler);
  auto matches = [&](int32_t ref) {
    if (!tried.insert(ref).second) return false;
    const HEADPARTS parts = GENHEADPARTS(ui, ref);
    const std::string head = GENHEAD(parts, routine);
    const std::string old = OLDHEAD(parts, routine);
    size_t at = 0;
    if (body.compare(0, head.size(), head) == 0) at = head.size();
    // A sketch of an earlier version: the procedure exported under its own
    // name (ALIAS, and EXPORT after the parameter list), the rest alike.
    else if (body.compare(0, old.size(), old) == 0) at = old.size();
    else return false;
    // The rest with or without the lines that end the program, which the
    // callback of the main window's destroy signal was written with.
    std::string rest = GENCALLBACK(ui, handler, ref).substr(head.size());
    if (body.compare(at, std::string::npos, rest) == 0) return true;
    const std::string quit = GENMAINQUIT();
    const size_t q = rest.find(quit);
    if (q != std::string::npos) rest.erase(q, quit.size());
    else if (rest.compare(0, 1, "\n") == 0) rest.insert(1, quit);
    return body.compare(at, std::string::npos, rest) == 0;
  };
  if (matches(0)) return true;
  bool found = false;
  if (ui.PROJECT.HANDLERS)
    ui.PROJECT.HANDLERS->FOREACH([&](std::string &name) {
      found = matches(GETINT4(ui.PROJECT.HANDLERS->REP(name)));
      return found ? 1 : 0;
    });
  if (found) return true;
  if (!ui.SIG) return false;
  const std::string &defs = ui.SIG->VALUES;
  for (size_t off = 0; off < defs.size();) {
    if (matches(static_cast<int32_t>(off + 1))) return true;
    const size_t zero = defs.find('\0', off);
    if (zero == std::string::npos) break;
    off = zero + 1;
  }
  return false;
}
