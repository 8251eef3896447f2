// Kestrelgen_Xml_Drift.cpp: signature drift. A callback file is never
// rewritten, so when the GUI-XML or the catalogue changes under it (a handler
// moved to another signal, another GTK version, a type word corrected), its
// procedure head may no longer match the signal. The scan reads the head of
// every existing callback file, compares its parameter types, their number
// and its result type with the head that would be written now, and the
// report lists what differs; it also lists callback names connected to
// signals whose heads differ from one another.
#include "Kestrelgen.h"

#include <cctype>
#include <cstring>
#include <map>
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
bool SAMEWORD(const std::string &a, const char *b, size_t blen) {
  if (a.size() != blen) return false;
  for (size_t i = 0; i < blen; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IS(const TOKEN &t, const char *word) {
  return t.KIND == TOK::WORD && SAMEWORD(t.TEXT, word, std::strlen(word));
}

bool ISPUNCT(const TOKEN &t, char c) {
  return t.KIND == TOK::PUNCT && t.TEXT.size() == 1 && t.TEXT[0] == c;
}

// The tokens of source. Comments (' to the line end, REM at the start of a
// statement, /' ... '/) are dropped; "_" as a word of its own before the
// line end (or a comment) joins the next line to this one.
std::vector<TOKEN> TOKENS(const std::string &src) {
  std::vector<TOKEN> out;
  const size_t n = src.size();
  bool start = true; // at the start of a statement
  size_t i = 0;
  auto skipline = [&](size_t from) {
    size_t e = src.find('\n', from);
    return e == std::string::npos ? n : e;
  };
  while (i < n) {
    const char c = src[i];
    if (c == '\n' || c == ':') {
      out.push_back({TOK::END, ""});
      start = true;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
    } else if (c == '\'') {
      i = skipline(i);
    } else if (c == '/' && i + 1 < n && src[i + 1] == '\'') {
      const size_t e = src.find("'/", i + 2);
      i = e == std::string::npos ? n : e + 2;
    } else if (c == '"' || ((c == '!' || c == '$') && i + 1 < n && src[i + 1] == '"')) {
      const bool escapes = c == '!';
      size_t j = i + (c == '"' ? 1 : 2);
      while (j < n && src[j] != '\n') {
        if (escapes && src[j] == '\\' && j + 1 < n) {
          j += 2;
        } else if (src[j] == '"') {
          ++j;
          if (j < n && src[j] == '"') ++j; // a doubled quote
          else break;
        } else {
          ++j;
        }
      }
      out.push_back({TOK::STRING, src.substr(i, j - i)});
      start = false;
      i = j;
    } else if (ISWORDCHAR(c)) {
      size_t j = i;
      while (j < n && ISWORDCHAR(src[j])) ++j;
      const std::string word = src.substr(i, j - i);
      if (word == "_") {
        size_t k = j;
        while (k < n && (src[k] == ' ' || src[k] == '\t' || src[k] == '\r')) ++k;
        if (k < n && src[k] == '\'') k = skipline(k);
        if (k >= n || src[k] == '\n') {
          i = k + 1; // the statement goes on in the next line
          continue;
        }
      }
      if (start && SAMEWORD(word, "REM", 3)) {
        i = skipline(j);
        continue;
      }
      out.push_back({TOK::WORD, word});
      start = false;
      i = j;
    } else {
      out.push_back({TOK::PUNCT, std::string(1, c)});
      start = false;
      ++i;
    }
  }
  return out;
}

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

PROCHEAD PARSEHEAD(const std::vector<TOKEN> &all, size_t at) {
  PROCHEAD h;
  h.FOUND = true;
  h.FUNCTION = IS(all[at], "FUNCTION");
  // The head's tokens, to the end of the statement; a line end inside the
  // parentheses (a continuation "_" forgotten) does not end it.
  std::vector<TOKEN> toks;
  int depth = 0;
  for (size_t i = at; i < all.size(); ++i) {
    if (all[i].KIND == TOK::END) {
      if (depth > 0) continue;
      break;
    }
    if (ISPUNCT(all[i], '(')) ++depth;
    if (ISPUNCT(all[i], ')')) --depth;
    toks.push_back(all[i]);
  }
  h.TEXT = ONELINE(toks);

  // Before the parameter list: the name, CDECL, ALIAS "name" ...
  size_t i = 2;
  while (i < toks.size() && !ISPUNCT(toks[i], '(') && !IS(toks[i], "AS") &&
         !IS(toks[i], "EXPORT"))
    ++i;
  if (i < toks.size() && ISPUNCT(toks[i], '(')) {
    size_t from = ++i;
    depth = 1;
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
  const std::vector<TOKEN> toks = TOKENS(source);
  bool start = true;
  for (size_t i = 0; i < toks.size(); ++i) {
    if (toks[i].KIND == TOK::END) {
      start = true;
      continue;
    }
    if (!start) continue;
    start = false;
    size_t j = i;
    if (IS(toks[j], "PUBLIC") || IS(toks[j], "PRIVATE")) ++j;
    if (j + 1 < toks.size() && (IS(toks[j], "SUB") || IS(toks[j], "FUNCTION")) &&
        toks[j + 1].KIND == TOK::WORD && SAMEWORD(toks[j + 1].TEXT, routine.data(), routine.size()))
      return PARSEHEAD(toks, j);
  }
  return PROCHEAD();
}

bool SAMEHEAD(const PROCHEAD &a, const PROCHEAD &b) {
  return a.FOUND && b.FOUND && a.FUNCTION == b.FUNCTION && a.TYPES == b.TYPES &&
         a.RESULT == b.RESULT;
}

void XMLDATA::FINDDRIFT(const XMLSCAN &scan) {
  DRIFTS.clear();
  CONFLICTS.clear();
  if (!UI || !HANDLERS) return;
  // The signals of each callback, in file order.
  std::map<std::string, std::vector<const XMLITEM *>> uses;
  for (const XMLITEM &it : scan.ITEMS)
    if (it.SIGNAL && !it.HANDLER.empty() && it.HANDLER.compare(0, 4, "gtk_") != 0)
      uses[it.HANDLER].push_back(&it);

  const std::string folder = CALLBACKFOLDER();
  const FOLDERLIST callbacks(folder);
  // Each class and signal is looked up once.
  std::unordered_map<std::string, int32_t> found;
  std::unordered_map<int32_t, PROCHEAD> shapes;
  HANDLERS->FOREACH([&](std::string &handler) {
    // Names that get no callback file have no head to compare.
    if (HANDLERREFUSED(handler) || HANDLERISPATH(handler) || !uses.count(handler)) return 0;
    std::string routine = handler;
    SIGDATA::CHECKMINUS(routine);
    const std::vector<const XMLITEM *> &list = uses[handler];
    auto use = [&](const XMLITEM &it, const std::string &head) {
      SIGNALUSE u;
      u.ID = it.ID;
      u.CLASS = it.CLASS;
      u.SIGNAL = it.NAME;
      u.HEAD = head;
      return u;
    };
    // Heads are built only where they can differ: for a callback file that
    // exists, or for signals whose definitions are not the callback's own.
    const std::string file = folder + handler + ".bas";
    const bool exists = callbacks.HAS(handler + ".bas");
    const int32_t mine = GETINT4(HANDLERS->REP(handler));
    std::vector<int32_t> refs;
    bool alike = true;
    for (const XMLITEM *it : list) {
      auto ref = found.find(it->CLASS + '\0' + it->NAME);
      if (ref == found.end())
        ref = found.emplace(it->CLASS + '\0' + it->NAME,
                            GETINT4(FINDSIGNAL(*UI, it->CLASS, it->NAME))).first;
      refs.push_back(ref->second);
      alike = alike && ref->second == mine;
    }
    if (alike && !exists) return 0;
    if (alike) {
      // The usual case: one definition, and a file to compare with it. The
      // head's shape does not depend on the name, so each definition's is
      // worked out once; the full head only for a file that differs.
      auto shape = shapes.find(mine);
      if (shape == shapes.end())
        shape = shapes.emplace(mine, READHEAD(GENCALLBACK(*UI, "x", mine), "x")).first;
      std::string text;
      if (READFILE(file, text) && SAMEHEAD(READHEAD(text, routine), shape->second)) return 0;
    }
    const PROCHEAD now = READHEAD(GENHANDLER(*UI, handler), routine);

    // One head per signal; the first signal's is the one written.
    HEADCONFLICT conflict;
    conflict.HANDLER = handler;
    conflict.USES.push_back(use(*list[0], now.TEXT));
    std::vector<PROCHEAD> heads{now};
    for (size_t i = 0; i < list.size() && !alike; ++i) {
      const XMLITEM *it = list[i];
      const int32_t ref = refs[i];
      const PROCHEAD h = READHEAD(GENCALLBACK(*UI, handler, ref), routine);
      bool known = false;
      for (const PROCHEAD &k : heads) known = known || SAMEHEAD(k, h);
      if (known) continue;
      heads.push_back(h);
      conflict.USES.push_back(use(*it, h.TEXT));
    }
    if (conflict.USES.size() > 1) CONFLICTS.push_back(conflict);

    if (!exists) return 0;
    DRIFTITEM d;
    d.HANDLER = handler;
    d.NOW = use(*list[0], now.TEXT);
    std::string text;
    if (!READFILE(file, text)) {
      d.UNREADABLE = true;
      DRIFTS.push_back(d);
      return 0;
    }
    const PROCHEAD old = READHEAD(text, routine);
    if (SAMEHEAD(old, now)) return 0;
    d.OLDHEAD = old.FOUND ? old.TEXT : "";
    DRIFTS.push_back(d);
    return 0;
  });
}

void XMLDATA::REPORTDRIFT() {
  if (!DRIFTS.empty()) {
    UI->RAUSROT("\n" + T("Callback files whose head differs from their signal's "
                         "(the files stay unchanged)") +
                ":\n");
    for (const DRIFTITEM &d : DRIFTS) {
      UI->RAUS("  ");
      UI->RAUSBLAU(UI->FILENAME2UTF8(d.HANDLER + ".bas"));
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
