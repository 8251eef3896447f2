// Kestrelgen_Xml_Drift.cpp: signature drift. A callback file is never
// rewritten, so when the GUI-XML or the catalogue changes under it (a handler
// moved to another signal, another GTK version, a type word corrected), its
// procedure head may no longer match the signal. The scan reads the head of
// every existing callback file, compares its parameter types, their number
// and its result type with the head that would be written now, and the
// report lists what differs; it also lists callback names connected to
// signals whose heads differ from one another.
#include "Kestrelgen.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <unordered_map>

namespace {

// A token of FreeBASIC source: a word (name, keyword or number), a string
// literal, one punctuation byte, or the end of a statement (a line end that
// no continuation "_" carries on, or ":").
enum class TOK { WORD, STRING, PUNCT, END };
struct TOKEN {
  TOK KIND;
  std::string TEXT;
};

bool ISWORDCHAR(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

std::string UPPER(std::string s) {
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Equal but for the case of ASCII letters (FreeBASIC's rule for names).
bool SAMEWORD(const char *a, size_t alen, const char *b, size_t blen) {
  if (alen != blen) return false;
  for (size_t i = 0; i < blen; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool SAMEWORD(const std::string &a, const char *b, size_t blen) {
  return SAMEWORD(a.data(), a.size(), b, blen);
}

bool IS(const TOKEN &t, const char *word) {
  return t.KIND == TOK::WORD && SAMEWORD(t.TEXT, word, std::strlen(word));
}

bool ISPUNCT(const TOKEN &t, char c) {
  return t.KIND == TOK::PUNCT && t.TEXT.size() == 1 && t.TEXT[0] == c;
}

// The tokens of source, one at a time. Comments (' to the line end, REM at
// the start of a statement, /' ... '/) are dropped; "_" as a word of its own
// before the line end (or a comment) joins the next line to this one. A head
// is looked for from the top, so most of a file is never tokenized.
class LEXER {
public:
  explicit LEXER(const std::string &src) : SRC(src), N(src.size()) {}
  // The next token; false at the end of the source.
  bool NEXT(TOKEN &t) {
    while (I < N) {
      const char c = SRC[I];
      if (c == '\n' || c == ':') {
        START = true;
        ++I;
        return SET(t, TOK::END, I, 0);
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++I;
      } else if (c == '\'') {
        I = SKIPLINE(I);
      } else if (c == '/' && I + 1 < N && SRC[I + 1] == '\'') {
        const size_t e = SRC.find("'/", I + 2);
        I = e == std::string::npos ? N : e + 2;
      } else if (c == '"' || ((c == '!' || c == '$') && I + 1 < N && SRC[I + 1] == '"')) {
        const bool escapes = c == '!';
        size_t j = I + (c == '"' ? 1 : 2);
        while (j < N && SRC[j] != '\n') {
          if (escapes && SRC[j] == '\\' && j + 1 < N) {
            j += 2;
          } else if (SRC[j] == '"') {
            ++j;
            if (j < N && SRC[j] == '"') ++j; // a doubled quote
            else break;
          } else {
            ++j;
          }
        }
        const size_t from = I;
        START = false;
        I = j;
        return SET(t, TOK::STRING, from, j - from);
      } else if (ISWORDCHAR(c)) {
        size_t j = I;
        while (j < N && ISWORDCHAR(SRC[j])) ++j;
        if (j == I + 1 && c == '_') {
          size_t k = j;
          while (k < N && (SRC[k] == ' ' || SRC[k] == '\t' || SRC[k] == '\r')) ++k;
          if (k < N && SRC[k] == '\'') k = SKIPLINE(k);
          if (k >= N || SRC[k] == '\n') {
            I = k + 1; // the statement goes on in the next line
            continue;
          }
        }
        if (START && SAMEWORD(SRC.data() + I, j - I, "REM", 3)) {
          I = SKIPLINE(j);
          continue;
        }
        const size_t from = I;
        START = false;
        I = j;
        return SET(t, TOK::WORD, from, j - from);
      } else {
        START = false;
        ++I;
        return SET(t, TOK::PUNCT, I - 1, 1);
      }
    }
    return false;
  }

private:
  bool SET(TOKEN &t, TOK kind, size_t from, size_t len) {
    t.KIND = kind;
    t.TEXT.assign(SRC, from, len);
    return true;
  }
  size_t SKIPLINE(size_t from) const {
    const size_t e = SRC.find('\n', from);
    return e == std::string::npos ? N : e;
  }

  const std::string &SRC;
  const size_t N;
  size_t I = 0;
  bool START = true; // at the start of a statement
};

// A type as the comparison sees it: upper case, single blanks, PTR.
std::string TYPEOF(const std::vector<TOKEN> &toks, size_t from, size_t to) {
  std::string t;
  for (size_t i = from; i < to; ++i) {
    if (ISPUNCT(toks[i], '=')) break; // a default value follows
    std::string w = UPPER(toks[i].TEXT);
    if (w == "POINTER") w = "PTR";
    if (!t.empty()) t += ' ';
    t += w;
  }
  return t;
}

// One parameter: [BYVAL | BYREF] name AS type [= default].
std::string PARAMTYPE(const std::vector<TOKEN> &toks, size_t from, size_t to) {
  bool byref = false;
  if (from < to && (IS(toks[from], "BYVAL") || IS(toks[from], "BYREF"))) {
    byref = IS(toks[from], "BYREF");
    ++from;
  }
  size_t as = from;
  while (as < to && !IS(toks[as], "AS")) ++as;
  const std::string type = as < to ? TYPEOF(toks, as + 1, to) : TYPEOF(toks, from, to);
  return byref ? "BYREF " + type : type;
}

// The head on one line: single blanks, none inside the parentheses' edges
// or before a comma.
std::string ONELINE(const std::vector<TOKEN> &toks) {
  std::string s;
  for (size_t i = 0; i < toks.size(); ++i) {
    const bool tight = i == 0 || ISPUNCT(toks[i], ',') || ISPUNCT(toks[i], ')') ||
                       ISPUNCT(toks[i - 1], '(');
    if (!tight) s += ' ';
    s += toks[i].TEXT;
  }
  return s;
}

// The head from its tokens (SUB or FUNCTION first, to the end of it).
PROCHEAD PARSEHEAD(const std::vector<TOKEN> &toks) {
  PROCHEAD h;
  h.FOUND = true;
  h.FUNCTION = IS(toks[0], "FUNCTION");
  h.TEXT = ONELINE(toks);

  // Before the parameter list: the name, CDECL, ALIAS "name" ...
  size_t i = 2;
  while (i < toks.size() && !ISPUNCT(toks[i], '(') && !IS(toks[i], "AS") &&
         !IS(toks[i], "EXPORT"))
    ++i;
  if (i < toks.size() && ISPUNCT(toks[i], '(')) {
    size_t from = ++i;
    int depth = 1;
    for (; i < toks.size(); ++i) {
      if (ISPUNCT(toks[i], '(')) ++depth;
      const bool close = ISPUNCT(toks[i], ')') && --depth == 0;
      if (close || (depth == 1 && ISPUNCT(toks[i], ','))) {
        if (i > from || !h.TYPES.empty() || !close) h.TYPES.push_back(PARAMTYPE(toks, from, i));
        from = i + 1;
      }
      if (close) break;
    }
    ++i;
  }
  // After it: [BYREF] AS type, then STATIC, EXPORT ...
  bool byref = false;
  if (i < toks.size() && IS(toks[i], "BYREF")) {
    byref = true;
    ++i;
  }
  if (i < toks.size() && IS(toks[i], "AS")) {
    size_t to = ++i;
    while (to < toks.size() && !IS(toks[to], "STATIC") && !IS(toks[to], "EXPORT") &&
           !IS(toks[to], "OVERLOAD"))
      ++to;
    h.RESULT = TYPEOF(toks, i, to);
    if (byref) h.RESULT = "BYREF " + h.RESULT;
  }
  return h;
}

} // namespace

PROCHEAD READHEAD(const std::string &source, const std::string &routine) {
  LEXER lex(source);
  std::vector<TOKEN> stmt; // the tokens of one statement
  TOKEN t;
  bool more = true;
  while (more) {
    stmt.clear();
    while ((more = lex.NEXT(t)) && t.KIND != TOK::END) stmt.push_back(t);
    size_t j = 0;
    if (!stmt.empty() && (IS(stmt[0], "PUBLIC") || IS(stmt[0], "PRIVATE"))) ++j;
    if (!(j + 1 < stmt.size() && (IS(stmt[j], "SUB") || IS(stmt[j], "FUNCTION")) &&
          stmt[j + 1].KIND == TOK::WORD &&
          SAMEWORD(stmt[j + 1].TEXT, routine.data(), routine.size())))
      continue;
    stmt.erase(stmt.begin(), stmt.begin() + static_cast<std::ptrdiff_t>(j));
    // A line end inside the parentheses (a continuation "_" forgotten) does
    // not end the head.
    int depth = 0;
    for (size_t i = 0; i < stmt.size(); ++i) {
      if (ISPUNCT(stmt[i], '(')) ++depth;
      if (ISPUNCT(stmt[i], ')')) --depth;
    }
    if (depth > 0) {
      while (lex.NEXT(t)) {
        if (t.KIND == TOK::END) {
          if (depth > 0) continue;
          break;
        }
        if (ISPUNCT(t, '(')) ++depth;
        if (ISPUNCT(t, ')')) --depth;
        stmt.push_back(t);
      }
    }
    return PARSEHEAD(stmt);
  }
  return PROCHEAD();
}

namespace {

// The head stands in source as the generator writes it: after nothing but
// comment lines (so no other statement comes first), byte for byte.
bool ASWRITTEN(const std::string &source, const std::string &head) {
  size_t at = 0;
  while (at < source.size() && source[at] == '\'') {
    at = source.find('\n', at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return source.compare(at, head.size(), head) == 0;
}

// work(i) for each i below n: on a few threads when n is large enough to
// pay for them. work must not touch what another i's work touches.
void EACHINPARALLEL(size_t n, const std::function<void(size_t)> &work) {
  const size_t threads = std::min<size_t>(std::thread::hardware_concurrency(), 8);
  if (n < 256 || threads < 2) {
    for (size_t i = 0; i < n; ++i) work(i);
    return;
  }
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i; (i = next.fetch_add(64)) < n;)
      for (size_t k = i; k < std::min(n, i + 64); ++k) work(k);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (std::thread &t : pool) t.join();
}

} // namespace

bool SAMEHEAD(const PROCHEAD &a, const PROCHEAD &b) {
  return a.FOUND && b.FOUND && a.FUNCTION == b.FUNCTION && a.TYPES == b.TYPES &&
         a.RESULT == b.RESULT;
}

void XMLDATA::FINDDRIFT(const XMLSCAN &scan, const FOLDERLIST &callbacks) {
  DRIFTS.clear();
  CONFLICTS.clear();
  if (!UI || !HANDLERS) return;
  // The signals of each callback, in file order.
  std::map<std::string, std::vector<const XMLITEM *>> uses;
  for (const XMLITEM &it : scan.ITEMS)
    if (it.SIGNAL && !it.HANDLER.empty() && it.HANDLER.compare(0, 4, "gtk_") != 0)
      uses[it.HANDLER].push_back(&it);

  const std::string folder = CALLBACKFOLDER();
  // Each class and signal is looked up once.
  std::unordered_map<std::string, int32_t> found;
  struct SHAPE {
    HEADPARTS PARTS;
    PROCHEAD HEAD;
  };
  std::unordered_map<int32_t, SHAPE> shapes;
  // The head's parts and shape do not depend on the name, so each
  // definition's are worked out once.
  auto shapeof = [&](int32_t ref) -> const SHAPE & {
    auto shape = shapes.find(ref);
    if (shape == shapes.end()) {
      const HEADPARTS parts = GENHEADPARTS(*UI, ref);
      shape = shapes.emplace(ref, SHAPE{parts, READHEAD(GENHEAD(parts, "x"), "x")}).first;
    }
    return shape->second;
  };
  // What each callback's comparison needs, in the handler list's order.
  struct JOB {
    std::string HANDLER, ROUTINE, FILE;
    const std::vector<const XMLITEM *> *LIST;
    std::vector<int32_t> REFS;
    bool EXISTS, ALIKE;
    const SHAPE *OWN;    // the shape of the callback's own definition
    std::string WRITTEN; // the head written now
    bool SAME = false;   // alike, and the file has the head written now
  };
  std::vector<JOB> jobs;
  HANDLERS->FOREACH([&](std::string &handler) {
    // Names that get no callback file have no head to compare.
    auto listed = uses.find(handler);
    if (listed == uses.end()) return 0;
    JOB j;
    j.HANDLER = handler;
    j.ROUTINE = ROUTINE(handler);
    j.LIST = &listed->second;
    // Heads are built only where they can differ: for a callback file that
    // exists, or for signals whose definitions are not the callback's own.
    j.FILE = folder + CALLBACKFILE(handler);
    j.EXISTS = callbacks.HAS(CALLBACKFILE(handler));
    const int32_t mine = GETINT4(HANDLERS->REP(handler));
    j.ALIKE = true;
    for (const XMLITEM *it : *j.LIST) {
      auto ref = found.find(it->CLASS + '\0' + it->NAME);
      if (ref == found.end())
        ref = found.emplace(it->CLASS + '\0' + it->NAME,
                            GETINT4(FINDSIGNAL(*UI, it->CLASS, it->NAME))).first;
      j.REFS.push_back(ref->second);
      j.ALIKE = j.ALIKE && ref->second == mine;
    }
    if (j.ALIKE && !j.EXISTS) return 0;
    j.OWN = &shapeof(mine);
    j.WRITTEN = GENHEAD(j.OWN->PARTS, j.ROUTINE);
    jobs.push_back(std::move(j));
    return 0;
  });

  // The usual case: one definition, and a file to compare with it, whose
  // full head is needed only when it differs. Reading the files is most of
  // the work in a large project, so they are compared on several threads.
  std::vector<JOB *> usual;
  for (JOB &j : jobs)
    if (j.ALIKE) usual.push_back(&j);
  EACHINPARALLEL(usual.size(), [&](size_t i) {
    JOB &j = *usual[i];
    std::string text;
    j.SAME = READFILE(j.FILE, text) &&
             (ASWRITTEN(text, j.WRITTEN) || SAMEHEAD(READHEAD(text, j.ROUTINE), j.OWN->HEAD));
  });

  auto use = [&](const XMLITEM &it, const std::string &head) {
    SIGNALUSE u;
    u.ID = it.ID;
    u.CLASS = it.CLASS;
    u.SIGNAL = it.NAME;
    u.HEAD = head;
    return u;
  };
  for (const JOB &j : jobs) {
    if (j.SAME) continue;
    const std::vector<const XMLITEM *> &list = *j.LIST;
    const PROCHEAD now = READHEAD(j.WRITTEN, j.ROUTINE);

    // One head per signal; the first signal's is the one written.
    HEADCONFLICT conflict;
    conflict.HANDLER = j.HANDLER;
    conflict.USES.push_back(use(*list[0], now.TEXT));
    std::vector<PROCHEAD> heads{now};
    for (size_t i = 0; i < list.size() && !j.ALIKE; ++i) {
      const SHAPE &other = shapeof(j.REFS[i]);
      bool known = false;
      for (const PROCHEAD &k : heads) known = known || SAMEHEAD(k, other.HEAD);
      if (known) continue;
      heads.push_back(READHEAD(GENHEAD(other.PARTS, j.ROUTINE), j.ROUTINE));
      conflict.USES.push_back(use(*list[i], heads.back().TEXT));
    }
    if (conflict.USES.size() > 1) CONFLICTS.push_back(conflict);

    if (!j.EXISTS) continue;
    DRIFTITEM d;
    d.HANDLER = j.HANDLER;
    d.NOW = use(*list[0], now.TEXT);
    std::string text;
    if (!READFILE(j.FILE, text)) {
      d.UNREADABLE = true;
      DRIFTS.push_back(d);
      continue;
    }
    if (ASWRITTEN(text, j.WRITTEN)) continue;
    const PROCHEAD old = READHEAD(text, j.ROUTINE);
    if (SAMEHEAD(old, now)) continue;
    d.OLDHEAD = old.FOUND ? old.TEXT : "";
    DRIFTS.push_back(d);
  }
}

void XMLDATA::REPORTDRIFT() {
  if (!DRIFTS.empty()) {
    UI->RAUSROT("\n" + T("Callback files whose head differs from their signal's "
                         "(the files stay unchanged)") +
                ":\n");
    for (const DRIFTITEM &d : DRIFTS) {
      UI->RAUS("  ");
      UI->RAUSBLAU(UI->FILENAME2UTF8(CALLBACKFILE(d.HANDLER)));
      UI->RAUS(": " + SIGNALPLACE(d.NOW.ID, d.NOW.CLASS, d.NOW.SIGNAL) + "\n");
      UI->RAUS(T("    old: "));
      if (d.UNREADABLE) {
        UI->RAUSROT("(" + T("the file cannot be read") + ")\n");
        UI->FAILED = true; // its head could not be compared
      } else if (d.OLDHEAD.empty()) UI->RAUSROT("(" + T("no SUB or FUNCTION of this name") + ")\n");
      else UI->RAUSROT(SHOWNAME(d.OLDHEAD) + "\n");
      UI->RAUS(T("    new: ") + SHOWNAME(d.NOW.HEAD) + "\n");
    }
  }
  if (!CONFLICTS.empty()) {
    UI->RAUSROT("\n" + T("Callbacks connected to signals with different heads") + ":\n");
    for (const HEADCONFLICT &c : CONFLICTS) {
      UI->RAUS("  ");
      UI->RAUSBLAU(SHOWNAME(c.HANDLER));
      UI->RAUS("\n");
      for (size_t i = 0; i < c.USES.size(); ++i) {
        const SIGNALUSE &u = c.USES[i];
        UI->RAUS("    " + SIGNALPLACE(u.ID, u.CLASS, u.SIGNAL) + ": ");
        if (i == 0) UI->RAUS(SHOWNAME(u.HEAD) + "\n");
        else UI->RAUSROT(SHOWNAME(u.HEAD) + "\n");
      }
    }
  }
  if (!DRIFTS.empty() || !CONFLICTS.empty()) UI->RAUS("\n");
}
