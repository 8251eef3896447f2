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
  auto matches = [&](int32_t ref) {
    if (!tried.insert(ref).second) return false;
    std::string routine = handler;
    SIGDATA::CHECKMINUS(routine);
    const std::string head = GENHEAD(GENHEADPARTS(ui, ref), routine);
    return body.compare(0, head.size(), head) == 0 && body == GENCALLBACK(ui, handler, ref);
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
