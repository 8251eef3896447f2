// fbcheck.cpp: a small reader of FreeBASIC sources (lines, continuations,
// string literals, comments, statements, blocks and scopes) and the checks
// that resolve a sketched program against the names of FreeBASIC's own GTK
// binding, as listed in tests/freebasic/.
#include "fbcheck.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "testsupport.h"

namespace kt {

namespace {

// Each byte goes through unsigned char first, because std::tolower has no defined result for the
// negative values that a signed char takes from 0x80 on. Lookups of FreeBASIC words fold both
// sides with this function, as names in that language ignore case.
std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }

// ---------------------------------------------------------------------------
// The name lists.

struct NameList {
  // The two containers answer different questions. exact tells whether a word is spelled just as
  // the list has it, and folded finds the list's spelling for a word in another letter case.
  // LoadList fills both from the same lines.
  std::unordered_set<std::string> exact;
  std::unordered_map<std::string, std::string> folded; // lower case -> spelling
  bool Has(const std::string &w) const { return exact.count(w) != 0; }
  // A spelling of w that differs only in letter case, "" when there is none.
  std::string OtherCase(const std::string &w) const {
    // Has "gtk_widget_show" in the list and "Gtk_Widget_Show" in w, this gives "gtk_widget_show".
    // When w already is the recorded spelling the result is empty, so a message never suggests the
    // word it complains about.
    auto it = folded.find(Lower(w));
    return it == folded.end() || it->second == w ? "" : it->second;
  }
  bool HasFolded(const std::string &w) const { return folded.count(Lower(w)) != 0; }
};

// Reads one name per line. A file that cannot be opened gives an empty list without an error, so
// every later lookup in it fails and the names show up as undeclared.
NameList LoadList(const std::string &file) {
  NameList l;
  std::ifstream in(std::string(KESTRELGEN_TESTS_DIR) + "/freebasic/" + file);
  std::string line;
  while (std::getline(in, line)) {
    // A list saved with CR LF endings would otherwise hold names that end in a carriage return and
    // match nothing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    l.exact.insert(line);
    // emplace keeps the first entry, so of two lines that differ only in letter case the earlier
    // one is the spelling that OtherCase suggests. exact still holds both.
    l.folded.emplace(Lower(line), line);
  }
  return l;
}

struct Binding {
  NameList types, procs, macros;
  // The letter case counts here. A word that differs from the binding only in case is treated as
  // undeclared, and OtherCase then supplies the hint for the message.
  bool Declares(const std::string &w) const {
    return types.Has(w) || procs.Has(w) || macros.Has(w);
  }
  std::string OtherCase(const std::string &w) const {
    for (const NameList *l : {&procs, &macros, &types}) {
      std::string s = l->OtherCase(w);
      if (!s.empty()) return s;
    }
    return "";
  }
  // Finds a clash whatever the letter case, unlike OtherCase, which stays silent when the spelling
  // is identical. Declare needs the identical spelling too, since repeating it exactly is as much
  // a clash. Procedures are searched before macros and types.
  std::string FoldedSpelling(const std::string &w) const {
    for (const NameList *l : {&procs, &macros, &types}) {
      auto it = l->folded.find(Lower(w));
      if (it != l->folded.end()) return it->second;
    }
    return "";
  }
};

const Binding &GetBinding(bool gtk3) {
  // Function-local statics are built on the first call and live until the program ends. The
  // pointer that Checker keeps in bind_ relies on that, and later checks reuse the lists without
  // reading the files again.
  static const Binding b2{LoadList("gtk2-types.txt"), LoadList("gtk2-procs.txt"),
                          LoadList("gtk2-macros.txt")};
  static const Binding b3{LoadList("gtk3-types.txt"), LoadList("gtk3-procs.txt"),
                          LoadList("gtk3-macros.txt")};
  return gtk3 ? b3 : b2;
}

const NameList &Keywords() {
  static const NameList k = LoadList("keywords.txt");
  return k;
}
// Only the word is folded, so the entries of keywords.txt have to be in lower case to match.
bool IsKeyword(const std::string &w) { return Keywords().Has(Lower(w)); }

const NameList &Headers() {
  static const NameList h = LoadList("headers.txt");
  return h;
}

// FreeBASIC's own data types (also keywords, but not every keyword is a type).
bool IsBuiltinType(const std::string &w) {
  static const std::set<std::string> types = {
      "byte", "ubyte", "short", "ushort", "integer", "uinteger", "long", "ulong",
      "longint", "ulongint", "single", "double", "string", "zstring", "wstring",
      "boolean", "any", "object"};
  return types.count(Lower(w)) != 0;
}

// Names the compiler defines itself.
bool IsIntrinsic(const std::string &w) {
  const std::string l = Lower(w);
  static const std::set<std::string> names = {"true", "false", "__file__", "__line__", "__function__",
                                              "__date__", "__time__", "__path__"};
  if (names.count(l)) return true;
  // The prefix takes 5 characters and the suffix 2, so more than 7 means at least one character
  // between them: __FB_LINUX__ passes, while the two parts with nothing between them do not.
  return l.size() > 7 && l.compare(0, 5, "__fb_") == 0 && l.compare(l.size() - 2, 2, "__") == 0;
}

// ---------------------------------------------------------------------------
// Reading a source: tokens, logical lines, statements.

struct Tok {
  enum Kind { Ident, Number, Str, Op } kind;
  // The quotes are gone and doubled quotes are already reduced, so code that prints a token has to
  // put the quotes back, as ShowTok and Text do.
  std::string text; // as written; a string literal's value
  int line;
};

struct Stmt {
  // For a directive these are the tokens after its name: in #INCLUDE ONCE "x.bi" the first token
  // is ONCE, and dname holds "include".
  std::vector<Tok> t;
  int line = 0;
  int logical = 0;         // statements split at ":" share their logical line
  // Tells a block IF from a one-line IF whose body follows a ":". In "IF a THEN : b = 1" the first
  // statement ends in THEN but is not the last of its line, so IsBlockIf rejects it.
  bool lastOfLogical = true;
  bool directive = false;  // a "#..." line
  std::string dname;       // its name, lower case
};

struct Lexed {
  std::vector<Stmt> stmts;
  // There is one entry per source line, in order, so entry i belongs to line i + 1 even where the
  // line is blank or wholly comment.
  std::vector<std::string> code; // the lines with literals and comments blanked
};

using Report = std::vector<FbProblem>;

void Add(Report &out, const std::string &file, int line, const std::string &word,
         const std::string &check, const std::string &message) {
  out.push_back(FbProblem{file, line, word, check, message});
}

// A newline ends a line and does not start another: "a\n\nb\n" gives "a", "" and "b". Blank lines
// are kept because Lex derives its line numbers from the index.
std::vector<std::string> SplitLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t b = 0;
  while (b < text.size()) {
    size_t e = text.find('\n', b);
    if (e == std::string::npos) e = text.size();
    std::string l = text.substr(b, e - b);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    b = e + 1;
  }
  return lines;
}

// Makes control bytes visible so that a reported word stays on one line of the report: a tab
// becomes \t and byte 7 becomes \x07. Bytes from 0x80 on pass unchanged, which keeps UTF-8 text
// readable.
std::string Shown(const std::string &s) {
  std::string r;
  for (unsigned char c : s) {
    if (c == '\t') r += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    } else r += static_cast<char>(c);
  }
  return r;
}

// Works line by line, but three things outlive a line: the tokens in cur, the continuation flag
// and the open block comment. Tokens of continued lines gather in cur until a line without a
// trailing "_" lets flush cut them into statements. Directives bypass cur and become statements at
// once. Lexical problems go to out, and reading goes on after them.
Lexed Lex(const std::string &text, const std::string &file, Report &out) {
  Lexed lx;
  std::vector<Tok> cur; // the logical line being read
  int logical = 0;
  bool continuing = false, inBlockComment = false;

  // "a = 1 : b = 2" yields two statements with the same logical number, the first with
  // lastOfLogical false and the second with true. A statement takes its line number from its first
  // token, so a continued statement is reported where it begins.
  auto flush = [&]() {
    Stmt s;
    s.logical = logical;
    for (const Tok &k : cur) {
      if (k.kind == Tok::Op && k.text == ":") {
        if (!s.t.empty()) {
          s.line = s.t.front().line;
          s.lastOfLogical = false;
          lx.stmts.push_back(s);
        }
        s.t.clear();
        continue;
      }
      s.t.push_back(k);
    }
    if (!s.t.empty()) {
      s.line = s.t.front().line;
      s.lastOfLogical = true;
      lx.stmts.push_back(s);
    } else if (!lx.stmts.empty() && lx.stmts.back().logical == logical) {
      // A line that ends in ":" leaves nothing after the last split, so the statement pushed
      // before it becomes the last one. The test of the logical number keeps an empty line from
      // touching a statement of an earlier line.
      lx.stmts.back().lastOfLogical = true;
    }
    cur.clear();
    // The number grows for empty lines too. Only equality between statements has a meaning, so
    // gaps do no harm.
    ++logical;
  };

  const std::vector<std::string> lines = SplitLines(text);
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::string &line = lines[li];
    const int ln = static_cast<int>(li) + 1;
    std::string code;
    size_t i = 0, n = line.size();
    // Saved before the flag is reset, because a "#" at the start of a continued line belongs to
    // the statement before it and opens no directive.
    const bool wasContinuing = continuing;
    continuing = false;
    std::vector<Tok> *into = &cur;
    std::vector<Tok> dtoks;
    bool directive = false;
    std::string dname;

    if (!wasContinuing && !inBlockComment) {
      size_t j = line.find_first_not_of(" \t");
      if (j != std::string::npos && line[j] == '#') {
        directive = true;
        size_t k = j + 1;
        while (k < n && (IsAlnum(line[k]) || line[k] == '_')) ++k;
        dname = Lower(line.substr(j + 1, k - j - 1));
        code = line.substr(0, k);
        i = k;
        // Directive tokens go to a list of their own. Through cur they would be split at ":" and
        // lose their directive mark.
        into = &dtoks;
        // The rest of such a line is free text. Lexing it would turn an apostrophe into a comment
        // and report a lone quote as an open string.
        if (dname == "error" || dname == "print" || dname == "warning") {
          code = line; // a message, not code
          i = n;
        }
      }
    }

    while (i < n) {
      const char c = line[i];
      // Tested before everything else in the loop, so quotes and operators inside a block comment
      // are ignored. When the end mark is not on this line the flag stays set and the next line
      // starts inside the comment.
      if (inBlockComment) {
        size_t e = line.find("'/", i);
        if (e == std::string::npos) { i = n; break; }
        inBlockComment = false;
        i = e + 2;
        continue;
      }
      if (c == ' ' || c == '\t') { code += c; ++i; continue; }
      if (c == '\'') break;
      // Both characters are consumed together. If only the slash were taken, the apostrophe would
      // be read next as the start of a line comment, and code after the closing mark on the same
      // line would be lost.
      if (c == '/' && i + 1 < n && line[i + 1] == '\'') { inBlockComment = true; i += 2; continue; }
      // A literal that begins with !" has backslash escapes, a plain one does not. That decides
      // below whether a backslash or a doubled quote protects a quote from ending the literal.
      if (c == '"' || (c == '!' && i + 1 < n && line[i + 1] == '"')) {
        const bool esc = c == '!';
        size_t j = i + (esc ? 2 : 1);
        std::string value;
        bool closed = false;
        while (j < n) {
          const char ch = line[j];
          // The character after a backslash is taken along unseen, so an escaped quote does not
          // close the literal.
          if (esc && ch == '\\' && j + 1 < n) { value += line[j + 1]; j += 2; continue; }
          if (ch == '"') {
            // In a plain literal two quotes stand for one: "a""b" has the value a"b and is a
            // single token.
            if (!esc && j + 1 < n && line[j + 1] == '"') { value += '"'; j += 2; continue; }
            closed = true;
            ++j;
            break;
          }
          value += ch;
          ++j;
        }
        if (!closed)
          Add(out, file, ln, Shown(line.substr(i, 40)), "string",
              "string literal not closed on its line");
        // An unclosed literal still becomes a token, with the rest of the line as its value. The
        // statement keeps its shape, and one missing quote does not set off further findings about
        // missing arguments.
        into->push_back(Tok{Tok::Str, value, ln});
        // Each literal leaves an empty pair of quotes whatever its length, so words inside strings
        // cannot be found in the code lines. Columns therefore do not match the source.
        code += "\"\"";
        i = j;
        continue;
      }
      if (IsAlpha(c) || c == '_') {
        size_t j = i;
        while (j < n && (IsAlnum(line[j]) || line[j] == '_')) ++j;
        std::string word = line.substr(i, j - i);
        // The suffix is stepped over after the word is cut out: CHR$(65) gives the identifier CHR,
        // which the keyword list can match, while the code line keeps CHR$.
        if (j < n && line[j] == '$') ++j; // CHR$ and the like
        // Only a lone underscore continues a line; a name such as _tmp is an ordinary identifier.
        // In a directive it is kept as a token, since directives are read one line at a time.
        if (word == "_" && !directive) { // line continuation: the rest is ignored
          continuing = true;
          code += "_";
          break;
        }
        // REM is a comment only where a statement can begin, at the start of the line's tokens or
        // after ":". On a continued line cur already holds tokens, so REM there is taken as a
        // name.
        const bool atStart = into->empty() || (into->back().kind == Tok::Op && into->back().text == ":");
        if (atStart && Lower(word) == "rem" && !directive) break;
        into->push_back(Tok{Tok::Ident, word, ln});
        code += line.substr(i, j - i);
        i = j;
        continue;
      }
      // Accepts 12, .5 and based numbers such as &hFF. The scan then takes letters, digits, dots
      // and underscores, so a type suffix stays with its number, while the sign of an exponent
      // splits it: 1e-5 becomes 1e, - and 5. The text is kept as written.
      if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(line[i + 1])) ||
          (c == '&' && i + 2 < n && std::strchr("hHoObB", line[i + 1]) && IsAlnum(line[i + 2]))) {
        size_t j = i + 1;
        while (j < n && (IsAlnum(line[j]) || line[j] == '.' || line[j] == '_')) ++j;
        into->push_back(Tok{Tok::Number, line.substr(i, j - i), ln});
        code += line.substr(i, j - i);
        i = j;
        continue;
      }
      const unsigned char uc = static_cast<unsigned char>(c);
      if (uc >= 0x80 || uc < 0x20 || uc == 0x7f) {
        // A run of such bytes gives one finding, not one per byte, and no token. The run stops at
        // a tab, which counts as a blank. The first byte is never a tab, as blanks were handled
        // above, so the loop always moves on.
        size_t j = i;
        while (j < n && (static_cast<unsigned char>(line[j]) >= 0x80 ||
                         static_cast<unsigned char>(line[j]) < 0x20 ||
                         static_cast<unsigned char>(line[j]) == 0x7f) && line[j] != '\t')
          ++j;
        Add(out, file, ln, Shown(line.substr(i, j - i)), "char",
            "byte that FreeBASIC code cannot hold (outside a string literal)");
        code += line.substr(i, j - i);
        i = j;
        continue;
      }
      std::string op(1, c);
      // The arrow is the only operator joined into one token. Others arrive character by
      // character, so "<=" is "<" followed by "=", and a search for "=" finds the second half too.
      if (line.compare(i, 2, "->") == 0) op = "->";
      into->push_back(Tok{Tok::Op, op, ln});
      code += op;
      i += op.size();
    }

    lx.code.push_back(code);
    if (directive) {
      Stmt s;
      s.directive = true;
      s.dname = dname;
      s.line = ln;
      // A directive uses up a logical number of its own, so that no statement beside it seems to
      // share its line.
      s.logical = logical++;
      s.t = dtoks;
      lx.stmts.push_back(s);
      continue;
    }
    if (!continuing) flush();
  }
  // A source whose last line ends in a continuation has not been flushed in the loop; without this
  // its last statement would vanish.
  if (!cur.empty()) flush();
  return lx;
}

// ---------------------------------------------------------------------------
// Helpers on statements.

std::string Kw(const Stmt &s, size_t i) {
  // Returns "" for an index past the end or a token that is no identifier. Callers depend on this:
  // they look several tokens ahead, as in Kw(s, i + 2), without testing the size first.
  return i < s.t.size() && s.t[i].kind == Tok::Ident ? Lower(s.t[i].text) : "";
}
bool IsOp(const Stmt &s, size_t i, const char *op) {
  return i < s.t.size() && s.t[i].kind == Tok::Op && s.t[i].text == op;
}
bool IsIdent(const Stmt &s, size_t i) { return i < s.t.size() && s.t[i].kind == Tok::Ident; }

// Index of the ")" that closes the "(" at open; s.t.size() when there is none.
size_t Closing(const Stmt &s, size_t open) {
  // The token at open must itself be a bracket, as it raises the depth to 1. For f ( a ( b ) ) and
  // open = 1 the result is 6. The three bracket kinds share one counter, so they are not checked
  // against each other.
  int depth = 0;
  for (size_t i = open; i < s.t.size(); ++i) {
    if (s.t[i].kind != Tok::Op) continue;
    const std::string &o = s.t[i].text;
    if (o == "(" || o == "[" || o == "{") ++depth;
    else if (o == ")" || o == "]" || o == "}") {
      if (--depth == 0) return i;
    }
  }
  return s.t.size();
}

// The ranges [a, b) between top-level commas of s.t[from, to).
std::vector<std::pair<size_t, size_t>> Parts(const Stmt &s, size_t from, size_t to) {
  // For a , f ( b , c ) the ranges are [0, 1) and [2, 8), because the second comma lies at depth
  // 1. An empty range gives no parts, so a call with () has no arguments. A trailing comma gives a
  // last part that is empty, which Names reports as a missing name.
  std::vector<std::pair<size_t, size_t>> parts;
  int depth = 0;
  size_t a = from;
  for (size_t i = from; i < to; ++i) {
    if (s.t[i].kind != Tok::Op) continue;
    const std::string &o = s.t[i].text;
    if (o == "(" || o == "[" || o == "{") ++depth;
    else if (o == ")" || o == "]" || o == "}") --depth;
    else if (o == "," && depth == 0) {
      parts.emplace_back(a, i);
      a = i + 1;
    }
  }
  if (from < to) parts.emplace_back(a, to);
  return parts;
}

// Joins tokens with single blanks for messages; the original spacing is not kept by the lexer.
std::string Text(const Stmt &s, size_t a, size_t b) {
  std::string r;
  for (size_t i = a; i < b && i < s.t.size(); ++i) {
    if (!r.empty()) r += ' ';
    r += s.t[i].kind == Tok::Str ? "\"" + s.t[i].text + "\"" : s.t[i].text;
  }
  return r;
}
// Each token is followed by a separator byte, so that the tokens "ab", "c" do not compare equal to
// "a", "bc". String literals keep their letter case, as their content is data and not a name.
std::string FoldedText(const Stmt &s, size_t a, size_t b) {
  std::string r;
  for (size_t i = a; i < b && i < s.t.size(); ++i)
    r += (s.t[i].kind == Tok::Str ? "\"" + s.t[i].text + "\"" : Lower(s.t[i].text)) + "\x1f";
  return r;
}

// The folded form (as FoldedText gives it) of lower-case words.
std::string Folded(std::initializer_list<std::string> words) {
  std::string r;
  for (const std::string &w : words) r += w + "\x1f";
  return r;
}

std::string ShowTok(const Tok &k) { return k.kind == Tok::Str ? "\"" + k.text + "\"" : k.text; }

bool IsBlockIf(const Stmt &s) {
  if (Kw(s, 0) != "if") return false;
  // THEN as the last word of the logical line opens a block. "IF a THEN b = 1" ends in another
  // token and is complete in itself, so no END IF is expected for it.
  return Kw(s, s.t.size() - 1) == "then" && s.lastOfLogical;
}

// Handles the five named XML entities and numeric references in decimal or hexadecimal. An "&"
// that begins none of these is copied and the scan goes on with the next character, so in "a & b;
// c" nothing is lost although a semicolon follows.
std::string DecodeEntities(const std::string &s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') { r += s[i]; continue; }
    const size_t e = s.find(';', i);
    if (e == std::string::npos) { r += s[i]; continue; }
    const std::string ent = s.substr(i + 1, e - i - 1);
    unsigned long cp = 0;
    bool num = false;
    if (ent == "quot") r += '"';
    else if (ent == "amp") r += '&';
    else if (ent == "lt") r += '<';
    else if (ent == "gt") r += '>';
    else if (ent == "apos") r += '\'';
    else if (ent.size() > 1 && ent[0] == '#') {
      num = true;
      cp = ent[1] == 'x' || ent[1] == 'X' ? std::strtoul(ent.c_str() + 2, nullptr, 16)
                                          : std::strtoul(ent.c_str() + 1, nullptr, 10);
    } else { r += s[i]; continue; }
    if (num) {
      // Encodes the code point as UTF-8. For &#xE9; the two-byte case gives 0xC0 | 3 = 0xC3 and
      // 0x80 | 0x29 = 0xA9.
      if (cp < 0x80) r += static_cast<char>(cp);
      else if (cp < 0x800) { r += static_cast<char>(0xC0 | (cp >> 6)); r += static_cast<char>(0x80 | (cp & 0x3F)); }
      else if (cp < 0x10000) {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        r += static_cast<char>(0xF0 | (cp >> 18));
        r += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
    // Continues behind the semicolon. A decoded "&" is not looked at again, so &amp;lt; gives &lt;
    // and not "<".
    i = e;
  }
  return r;
}

// The text without its XML comments.
std::string StripComments(const std::string &xml) {
  std::string r;
  size_t from = 0;
  for (size_t b; (b = xml.find("<!--", from)) != std::string::npos;) {
    r += xml.substr(from, b - from);
    // The search starts behind the four characters of the opening mark, so that its own dashes
    // cannot serve as the end mark. A comment without an end drops the rest of the text.
    const size_t e = xml.find("-->", b + 4);
    if (e == std::string::npos) return r;
    from = e + 3;
  }
  return r + xml.substr(from);
}

// The values of every attribute called name (name="..." or name='...', after
// a blank or "<"), entities decoded.
std::vector<std::string> AttrValues(const std::string &xml, const std::string &name) {
  // Searches the text and builds no element tree. For the name "id", <object class="GtkWindow"
  // id="win"> gives "win"; the test of the character before the match keeps out longer names that
  // merely end in "id". Values come in document order, duplicates included.
  std::vector<std::string> values;
  for (size_t at = xml.find(name); at != std::string::npos; at = xml.find(name, at + 1)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(xml[at - 1])) && xml[at - 1] != '<') continue;
    size_t p = at + name.size();
    while (p < xml.size() && std::isspace(static_cast<unsigned char>(xml[p]))) ++p;
    if (p >= xml.size() || xml[p] != '=') continue;
    ++p;
    while (p < xml.size() && std::isspace(static_cast<unsigned char>(xml[p]))) ++p;
    if (p >= xml.size() || (xml[p] != '"' && xml[p] != '\'')) continue;
    // The closing quote has to be of the same kind as the opening one, so the value may contain
    // the other kind.
    const size_t e = xml.find(xml[p], p + 1);
    if (e == std::string::npos) break;
    values.push_back(DecodeEntities(xml.substr(p + 1, e - p - 1)));
    // Resumes behind the value, so that text inside it which looks like an attribute is not taken
    // for one.
    at = e;
  }
  return values;
}

// ---------------------------------------------------------------------------
// The checker.

struct Decl {
  // name keeps the spelling of the first declaration, while the maps that hold a Decl use the
  // lower-case form as key. Messages about duplicates can thus show both spellings.
  std::string name, file, type; // type: lower-case type word, "" if unknown
  int line = 0;
  char kind = 'v'; // v variable, c constant, p procedure, d DECLARE, t type, m macro
};

struct Scope {
  enum Kind { Global, Proc, Type, Block, Extern, With, Enum } kind;
  // Pop looks for this word to match a closing statement with its opener. The global scope has an
  // empty one, which no closing statement names.
  std::string opener; // the word that opened it (sub, type, scope, if ...)
  std::string file;
  int line = 0;
  std::string typeName; // Type: its name; With: the lower-case type of its target
  std::map<std::string, Decl> names;
};

class Checker {
public:
  // out_ is a reference into the report, so the report must outlive the checker. For
  // "out/demo/demo.ui" dir_ is "out/demo", name_ is "demo" and ext_ is ".ui"; a path without a
  // slash means the current folder. The main program and the file names that loaders must use are
  // derived from these parts.
  Checker(const std::string &guiXml, FbReport &report) : rep_(report), out_(report.problems) {
    const size_t slash = guiXml.rfind('/');
    dir_ = slash == std::string::npos ? "." : guiXml.substr(0, slash);
    const std::string base = slash == std::string::npos ? guiXml : guiXml.substr(slash + 1);
    const size_t dot = base.rfind('.');
    name_ = dot == std::string::npos ? base : base.substr(0, dot);
    ext_ = dot == std::string::npos ? "" : base.substr(dot);
    xml_ = ReadFile(guiXml);
    for (const std::string &id : GuiXmlIds(xml_)) ids_.insert(id);
    // Comments are removed first, so that a handler in a commented-out element does not count as
    // connected.
    for (const std::string &h : AttrValues(StripComments(xml_), "handler")) handlers_.insert(h);
  }

  // The order matters. Collect lexes the sources, the define in the main program then selects the
  // binding, and PrePass gathers the project's names before File needs them. MainProgram comes
  // after the files because Directive records the include and define lines it compares.
  void Run() {
    rep_.gtk3Expected = Gtk3Expected();
    Collect("");
    rep_.files = order_;
    const std::string mainRel = name_ + ".bas";
    const bool haveMain = lexed_.count(mainRel) != 0;
    if (haveMain) {
      for (const Stmt &s : lexed_[mainRel].stmts)
        if (s.directive && s.dname == "define" && Kw(s, 0) == "__use_gtk3__") rep_.gtk3Program = true;
    }
    // Must be set before a statement is read, since Declare and CheckType use the pointer without
    // a test.
    bind_ = &GetBinding(rep_.gtk3Program);
    PrePass();
    // The global scope stays at the bottom of the stack for the whole run. File never pops below
    // the depth it started with, so scopes_.front() is valid everywhere.
    scopes_.push_back(Scope{Scope::Global, "", "", 0, "", {}});
    if (haveMain) File(mainRel);
    else Add(out_, mainRel, 1, mainRel, "main", "main program missing");
    // Files the program does not reach: those nobody includes first, so that
    // each included file is read in the scope of its includer.
    std::set<std::string> included;
    for (auto &f : lexed_)
      for (const Stmt &s : f.second.stmts)
        if (s.directive && s.dname == "include") {
          const size_t i = Kw(s, 0) == "once" ? 1 : 0;
          if (i < s.t.size() && s.t[i].kind == Tok::Str) included.insert(Resolve(f.first, s.t[i].text));
        }
    for (const std::string &f : order_) if (!included.count(f)) File(f);
    // Files that include only each other are all in the included set and were skipped by the loop
    // before. This pass reads them; visited_ makes it do nothing for the rest.
    for (const std::string &f : order_) File(f);
    MainProgram(mainRel, haveMain);
    for (const std::string &f : order_) Loaders(f);
  }

private:
  FbReport &rep_;
  Report &out_;
  std::string dir_, name_, ext_, xml_;
  std::set<std::string> ids_, handlers_;
  const Binding *bind_ = nullptr;
  std::vector<std::string> order_;   // .bas files, relative, sorted
  std::map<std::string, Lexed> lexed_;
  // A file is read once even if it is included several times or includes itself through others,
  // whether or not the directive says ONCE.
  std::set<std::string> visited_;
  // The word (sub or function) of each procedure the project declares or
  // defines, by lower-case name: a DECLARE and its definition share it.
  std::map<std::string, std::string> procWords_;
  std::vector<Scope> scopes_;
  // Filled by PrePass without regard to scope or order, so they tell that a name exists somewhere
  // in the project, not that it is visible at a given place.
  std::unordered_set<std::string> procs_, macros_, types_; // project, lower case
  // Kept apart from the scope stack because a TYPE's scope is gone after END TYPE, while Member
  // needs its fields later.
  std::map<std::string, std::map<std::string, Decl>> fields_; // type -> fields
  // Includes of the main program: target -> line; and the __USE_GTK3__ define.
  std::vector<std::pair<std::string, int>> mainIncludes_;
  // The line of the first such define in the main program, 0 when there is none.
  int gtk3Define_ = 0;

  // Every .bas file of the folder and its sub-folders.
  void Collect(const std::string &rel) {
    // rel is the folder relative to dir_, empty at the top. The relative names built here, with
    // "/" between the parts, are the keys of lexed_, and Resolve has to return the same form for
    // an include to find its file.
    const std::string path = rel.empty() ? dir_ : dir_ + "/" + rel;
    for (const std::string &n : ListDir(path)) {
      const std::string r = rel.empty() ? n : rel + "/" + n;
      struct stat st {};
      if (stat((dir_ + "/" + r).c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        Collect(r);
      } else if (n.size() > 4 && Lower(n.substr(n.size() - 4)) == ".bas") {
        order_.push_back(r);
        lexed_[r] = Lex(ReadFile(dir_ + "/" + r), r, out_);
      }
    }
    // Runs at the end of each level; the outermost call sorts the complete list, so the order does
    // not depend on the order in which the folders are listed.
    std::sort(order_.begin(), order_.end());
  }

  // The class names of a class file of data/ (the first word of each line).
  static std::set<std::string> ClassFile(const std::string &name) {
    std::set<std::string> classes;
    for (const std::string &l : SplitLines(ReadFile(std::string(KESTRELGEN_SOURCE_DIR) + "/data/" + name))) {
      const std::string w = l.substr(0, l.find(' '));
      if (!w.empty() && w[0] != '#') classes.insert(w);
    }
    return classes;
  }

  // The evidence is weighed from strong to weak: libglade markup, a requirement on gtk+, classes
  // and elements that only one version knows, and then the settings file. Without any of them the
  // answer is GTK 2.
  bool Gtk3Expected() const {
    const std::string xml = StripComments(xml_);
    // libglade is GTK 2 only, whatever the settings say.
    if (xml.find("<glade-interface") != std::string::npos) return false;
    bool required = false;
    for (size_t at = xml.find("<requires"); at != std::string::npos; at = xml.find("<requires", at + 1)) {
      const size_t end = xml.find('>', at);
      const std::string el = xml.substr(at, end == std::string::npos ? std::string::npos : end - at);
      const std::vector<std::string> lib = AttrValues(el, "lib"), ver = AttrValues(el, "version");
      // A requirement of version 2.24 sets this without returning: atoi gives 2. It only switches
      // off the guess from the classes, and the settings file decides, so a design that asks for
      // GTK 2 can still be meant for GTK 3.
      if (lib.size() == 1 && lib[0] == "gtk+") required = true;
      if (lib.size() == 1 && lib[0] == "gtk+" && ver.size() == 1 && std::atoi(ver[0].c_str()) >= 3) return true;
    }
    if (!required) {
      // Without a requirement a class only GTK 3 can build asks for GTK 3,
      // unless classes only GTK 2 has stand beside it: those GTK 3 alone
      // registers, and those GTK 2 registers as abstract (the probe test of
      // the runtime libraries checks this list).
      static const std::set<std::string> c2 = ClassFile("Classes2.def"), c3 = ClassFile("Classes3.def");
      static const std::set<std::string> abstract2 = {"GtkBox",   "GtkButtonBox", "GtkPaned",
                                                      "GtkScale", "GtkScrollbar", "GtkSeparator"};
      bool gtk3 = false, gtk2 = false;
      for (const std::string &cls : AttrValues(xml, "class")) {
        // The two flags are gathered independently over the classes. If both end up true the
        // design gives no clear answer, and the settings decide.
        gtk3 = gtk3 || abstract2.count(cls) || (c3.count(cls) && !c2.count(cls));
        gtk2 = gtk2 || (c2.count(cls) && !c3.count(cls));
      }
      // Markup GTK 2's GtkBuilder stops at: a menu model (GtkUIManager's
      // own <menu> elements have no id) and an object's style classes.
      for (const char *tag : {"<menu", "<style"}) {
        for (size_t at = xml.find(tag); at != std::string::npos && !gtk3; at = xml.find(tag, at + 1)) {
          const size_t after = at + std::strlen(tag);
          // The tag name has to end here, so that "<menu" does not match "<menubar" or a longer
          // element name.
          if (after >= xml.size() || !(xml[after] == '>' || xml[after] == '/' || std::isspace(static_cast<unsigned char>(xml[after]))))
            continue;
          const size_t end = xml.find('>', at);
          const std::string el = xml.substr(at, end == std::string::npos ? std::string::npos : end - at);
          // A style element is enough by itself, while a menu element counts only with an id
          // attribute. The loop stops as soon as the flag is true, so a later element cannot reset
          // it.
          gtk3 = tag[1] == 's' || !AttrValues(el, "id").empty();
        }
      }
      if (gtk3 && !gtk2) return true;
    }
    const std::string ini = ReadFile(dir_ + "/Kestrelgen.ini");
    for (const std::string &l : SplitLines(ini)) {
      if (l.rfind("GtkVersion=", 0) != 0) continue;
      // 11 is the length of "GtkVersion=". With "GtkVersion= 3.24" the blank is skipped and the
      // digits stop at the dot, so major is 3. A value without digits gives 0 and so means GTK 2.
      // The first such line decides.
      size_t p = 11;
      while (p < l.size() && l[p] == ' ') ++p;
      int major = 0;
      for (; p < l.size() && IsDigit(l[p]); ++p) major = major * 10 + (l[p] - '0');
      return major >= 3;
    }
    return false;
  }

  // The project's procedures, macros and types, wherever they stand: a call
  // may come before the procedure's own file in include order.
  void PrePass() {
    // Only names are gathered here. Duplicates, keywords and scopes are judged later by Declare,
    // when the files are read in include order.
    for (auto &f : lexed_) {
      for (const Stmt &s : f.second.stmts) {
        if (s.directive) {
          if (s.dname == "define" && IsIdent(s, 0)) macros_.insert(Lower(s.t[0].text));
          continue;
        }
        size_t i = 0;
        while (Kw(s, i) == "private" || Kw(s, i) == "public") ++i;
        const std::string k = Kw(s, i);
        // The name stands two words after DECLARE, behind SUB or FUNCTION, but directly after the
        // keyword in a definition.
        if (k == "declare" && IsIdent(s, i + 2)) procs_.insert(Lower(s.t[i + 2].text));
        else if ((k == "sub" || k == "function") && IsIdent(s, i + 1)) procs_.insert(Lower(s.t[i + 1].text));
        else if ((k == "type" || k == "union" || k == "enum") && IsIdent(s, i + 1))
          types_.insert(Lower(s.t[i + 1].text));
      }
    }
  }

  // --- scopes -------------------------------------------------------------

  Scope &NameScope() {
    // WITH, EXTERN and ENUM blocks are passed over because they hold no names of their own: what
    // is declared inside them belongs to the scope around them.
    for (size_t i = scopes_.size(); i-- > 0;) {
      Scope::Kind k = scopes_[i].kind;
      if (k == Scope::Global || k == Scope::Proc || k == Scope::Block || k == Scope::Type)
        return scopes_[i];
    }
    return scopes_.front();
  }

  // Searches from the innermost scope outwards, so a local hides a global of the same name. The
  // pointer leads into the scope stack and is good only until that scope is popped.
  const Decl *Visible(const std::string &w) const {
    const std::string l = Lower(w);
    for (size_t i = scopes_.size(); i-- > 0;) {
      const Scope &s = scopes_[i];
      // Fields can be reached only through a variable or WITH, never by their bare name, so an
      // open TYPE does not make them visible.
      if (s.kind == Scope::Type) continue;
      auto it = s.names.find(l);
      if (it != s.names.end()) return &it->second;
    }
    return nullptr;
  }

  std::string ScopeName(const Scope &s) const {
    switch (s.kind) {
    case Scope::Global: return "the program";
    case Scope::Proc: return "this procedure";
    case Scope::Type: return "TYPE " + s.typeName;
    default: return "this block";
    }
  }

  // Reports every clash it finds and still records a new name, so that later uses of a wrongly
  // chosen name are not reported as undeclared as well.
  void Declare(Scope &scope, const std::string &file, const Tok &k, char kind,
               const std::string &type = "") {
    const std::string l = Lower(k.text);
    if (IsKeyword(l))
      Add(out_, file, k.line, k.text, "keyword", "'" + k.text + "' is a FreeBASIC keyword, not a name");
    auto it = scope.names.find(l);
    if (it != scope.names.end()) {
      const char was = it->second.kind;
      // A DECLARE may be repeated and may stand before or after the definition. Two definitions
      // are no such pair and are reported.
      const bool pair = (was == 'd' && (kind == 'p' || kind == 'd')) || (kind == 'd' && was == 'p');
      if (!pair)
        Add(out_, file, k.line, k.text, "duplicate",
            "'" + k.text + "' is declared twice in " + ScopeName(scope) + " (names ignore case; first '" +
                it->second.name + "' at " + it->second.file + ":" + std::to_string(it->second.line) + ")");
      // After the definition the entry counts as defined. If it stayed a DECLARE, a second
      // definition would again look like the first and pass.
      if (kind == 'p') it->second.kind = 'p';
    } else {
      scope.names.emplace(l, Decl{k.text, file, type, k.line, kind});
    }
    // A variable, constant, procedure, parameter or field may not repeat a
    // name of the binding (its types, procedures and macros, C run-time
    // headers included), nor may a parameter or local variable repeat a
    // procedure of the project.
    if (kind == 'v' || kind == 'c' || kind == 'p') {
      // DECLARE lines, types and macros are exempt from this comparison; a declared procedure is
      // compared when its definition is read.
      const std::string b = bind_->FoldedSpelling(k.text);
      if (!b.empty())
        Add(out_, file, k.line, k.text, "binding",
            "'" + k.text + "' is already declared by the binding as '" + b + "'");
    }
    if ((scope.kind == Scope::Proc || scope.kind == Scope::Block) && kind == 'v' && procs_.count(l))
      Add(out_, file, k.line, k.text, "duplicate",
          "'" + k.text + "' repeats the name of a procedure of the project");
    // The copy outlives the scope, which END TYPE removes. A field that appears twice keeps the
    // later entry here.
    if (scope.kind == Scope::Type) fields_[Lower(scope.typeName)][l] = Decl{k.text, file, type, k.line, kind};
  }

  // A procedure is a SUB or a FUNCTION in every DECLARE and in its
  // definition ("Return method mismatch" otherwise).
  void ProcWord(const std::string &file, const Tok &name, const std::string &word) {
    // emplace leaves an existing entry alone, so the word seen first is the standard. After
    // DECLARE SUB on_ok, a FUNCTION On_Ok is reported at the FUNCTION, since the key ignores case.
    const auto r = procWords_.emplace(Lower(name.text), word);
    if (!r.second && r.first->second != word)
      Add(out_, file, name.line, name.text, "duplicate",
          "'" + name.text + "' is a " + Upper(word) + " here and a " + Upper(r.first->second) + " before");
  }

  void Push(Scope::Kind kind, const std::string &opener, const std::string &file, int line,
            const std::string &typeName = "") {
    scopes_.push_back(Scope{kind, opener, file, line, typeName, {}});
  }

  // Looks inwards to outwards for the block that opener names. With SUB, IF, END SUB the IF is
  // reported at the line where it was opened, and then both are removed. base is the depth at
  // which the file began, so a file cannot close a block of the file that includes it.
  void Pop(const std::string &opener, const std::string &file, const Stmt &s, size_t base) {
    for (size_t i = scopes_.size(); i-- > base;) {
      if (scopes_[i].opener != opener) continue;
      while (scopes_.size() > i + 1) {
        const Scope &u = scopes_.back();
        Add(out_, u.file, u.line, Upper(u.opener), "block", Upper(u.opener) + " block is not closed");
        scopes_.pop_back();
      }
      scopes_.pop_back();
      return;
    }
    // Nothing was open under this word. The stack is left as it is, so one stray closing line does
    // not unbalance the blocks around it.
    Add(out_, file, s.line, Text(s, 0, s.t.size()), "block",
        "'" + Text(s, 0, s.t.size()) + "' without an open " + Upper(opener) + " block");
  }

  static std::string Upper(std::string s) {
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }

  // --- one file, in include order ------------------------------------------

  void File(const std::string &rel) {
    // The name is entered before the statements are read, which ends the recursion when files
    // include each other in a circle.
    if (!visited_.insert(rel).second) return;
    const size_t base = scopes_.size();
    const std::vector<Stmt> &stmts = lexed_[rel].stmts;
    for (const Stmt &s : stmts) Statement(rel, s, base);
    // Removes what the file left open, so that the including file goes on with exactly the scopes
    // it had before the directive.
    while (scopes_.size() > base) {
      const Scope &u = scopes_.back();
      Add(out_, u.file, u.line, Upper(u.opener), "block",
          Upper(u.opener) + " block is not closed in this file");
      scopes_.pop_back();
    }
  }

  std::string Folder(const std::string &rel) const {
    const size_t p = rel.rfind('/');
    return p == std::string::npos ? "" : rel.substr(0, p);
  }

  // Works on the text alone: "lib/../util.bas" becomes "util.bas". A ".." with nothing before it
  // to cancel is kept at the front, and Resolve uses that to recognise a path that leaves the
  // project.
  static std::string Normal(const std::string &path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    std::string p;
    while (std::getline(ss, p, '/')) {
      if (p.empty() || p == ".") continue;
      if (p == ".." && !parts.empty() && parts.back() != "..") parts.pop_back();
      else parts.push_back(p);
    }
    std::string r;
    for (const auto &x : parts) r += (r.empty() ? "" : "/") + x;
    return r;
  }

  // The project file that #INCLUDE "target" in file names, "" when none.
  std::string Resolve(const std::string &file, const std::string &target) const {
    if (target.empty() || target[0] == '/') return "";
    // The target is taken relative to the folder of the including file, not to the project folder:
    // "../util.bas" in lib/ui.bas names util.bas at the top.
    const std::string dirPart = Folder(file);
    const std::string rel = Normal((dirPart.empty() ? "" : dirPart + "/") + target);
    struct stat st {};
    if (rel.compare(0, 3, "../") == 0 || stat((dir_ + "/" + rel).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return "";
    return rel;
  }

  void Directive(const std::string &file, const Stmt &s) {
    if (s.dname == "include") {
      size_t i = Kw(s, 0) == "once" ? 1 : 0;
      if (i >= s.t.size() || s.t[i].kind != Tok::Str) {
        Add(out_, file, s.line, Text(s, 0, s.t.size()), "include", "#INCLUDE without a file name");
        return;
      }
      const std::string target = s.t[i].text;
      // Noted before the target is resolved, because MainProgram asks for headers such as
      // gtk/gtk.bi, which are normally no files of the project.
      if (file == name_ + ".bas") mainIncludes_.emplace_back(target, s.line);
      const std::string rel = Resolve(file, target);
      if (!rel.empty()) {
        // A project file that Collect did not lex, because its name does not end in .bas, is
        // accepted as an include but its contents are not read.
        if (lexed_.count(rel)) File(rel);
        return;
      }
      if (Headers().Has(target)) return;
      Add(out_, file, s.line, target, "include",
          "#INCLUDE \"" + target + "\": neither a file of the project nor a header FreeBASIC ships");
    } else if (s.dname == "define") {
      if (!IsIdent(s, 0)) return;
      if (Lower(s.t[0].text) == "__use_gtk3__" && file == name_ + ".bas" && gtk3Define_ == 0)
        gtk3Define_ = s.line;
      // A macro is global wherever its define stands, even inside a procedure.
      Declare(scopes_.front(), file, s.t[0], 'm');
    }
  }

  // Parameters of a SUB, FUNCTION or DECLARE head from position i.
  void Params(const std::string &file, const Stmt &s, size_t i, Scope &scope, std::vector<bool> &mark) {
    while (i < s.t.size() && s.t[i].kind != Tok::Op) ++i; // CDECL, ALIAS "x", LIB "y" ...
    // Words between the name and the list were skipped above. A head without a parenthesis has no
    // parameters.
    if (!IsOp(s, i, "(")) return;
    const size_t close = Closing(s, i);
    for (auto part : Parts(s, i + 1, close)) {
      size_t a = part.first;
      while (Kw(s, a) == "byval" || Kw(s, a) == "byref") ++a;
      // A parameter may have no name, as in "BYVAL AS INTEGER" of a DECLARE. There is then nothing
      // to declare, and its type is checked by Statement.
      if (a >= part.second || !IsIdent(s, a) || Kw(s, a) == "as") continue;
      mark[a] = true;
      size_t b = a + 1;
      // Steps over the parentheses of an array parameter, as in a() AS INTEGER, to reach its AS.
      if (IsOp(s, b, "(")) b = Closing(s, b) + 1;
      std::string type;
      if (Kw(s, b) == "as") {
        size_t j = b + 1;
        if (Kw(s, j) == "const") ++j;
        if (IsIdent(s, j)) type = Lower(s.t[j].text);
      } else if (b < part.second && !IsOp(s, b, "=")) {
        // The surplus word is marked so that Statement does not report it a second time as an
        // undeclared name.
        mark[b] = true;
        Add(out_, file, s.t[b].line, ShowTok(s.t[b]), "name",
            "'" + ShowTok(s.t[b]) + "' follows the parameter name '" + s.t[a].text + "'");
      }
      Declare(scope, file, s.t[a], 'v', type);
    }
  }

  // A list of declared names from position i: "AS type names, ..." or
  // "name AS type, ...", each name with optional bounds and initial value.
  void Names(const std::string &file, const Stmt &s, size_t i, Scope &scope, char kind,
             std::vector<bool> &mark) {
    // The type that applies to the whole list in the first form. In DIM AS INTEGER PTR a, b(3) it
    // is "integer", and the PTR words are skipped so that the list splits into a and b(3). In the
    // second form it stays empty and each name brings its own type.
    std::string common;
    if (Kw(s, i) == "as") {
      ++i;
      if (Kw(s, i) == "const") ++i;
      if (IsIdent(s, i)) common = Lower(s.t[i++].text);
      while (Kw(s, i) == "ptr" || Kw(s, i) == "pointer") ++i;
    }
    const std::vector<std::pair<size_t, size_t>> parts = Parts(s, i, s.t.size());
    for (auto part : parts) {
      const size_t a = part.first;
      if (a >= part.second) {
        Add(out_, file, s.line, Text(s, 0, s.t.size()), "name", "a name is missing in the list");
        continue;
      }
      if (!IsIdent(s, a)) {
        Add(out_, file, s.t[a].line, ShowTok(s.t[a]), "name", "'" + ShowTok(s.t[a]) + "' is not a name");
        continue;
      }
      mark[a] = true;
      std::string type = common;
      size_t b = a + 1;
      if (IsOp(s, b, "(")) b = Closing(s, b) + 1;
      if (Kw(s, b) == "as") {
        size_t j = b + 1;
        if (Kw(s, j) == "const") ++j;
        if (IsIdent(s, j)) type = Lower(s.t[j].text);
      } else if (b < part.second && !IsOp(s, b, "=") && !IsOp(s, b, ":")) {
        mark[b] = true;
        Add(out_, file, s.t[b].line, ShowTok(s.t[b]), "name",
            "'" + ShowTok(s.t[b]) + "' follows the name '" + s.t[a].text + "'");
      }
      Declare(scope, file, s.t[a], kind, type);
    }
  }

  // The binding's types must match in letter case, while built-in types and those of the project
  // match in any case. When only the case differs, the message names the binding's spelling.
  void CheckType(const std::string &file, const Tok &k) {
    if (k.kind != Tok::Ident) {
      Add(out_, file, k.line, ShowTok(k), "type", "'" + ShowTok(k) + "' is not a type");
      return;
    }
    if (IsBuiltinType(k.text) || bind_->types.Has(k.text) || types_.count(Lower(k.text))) return;
    std::string msg = "type '" + k.text + "' is neither a FreeBASIC type nor declared by the binding or the project";
    const std::string other = bind_->types.OtherCase(k.text);
    if (!other.empty()) msg += " (the binding has '" + other + "')";
    Add(out_, file, k.line, k.text, "type", msg);
  }

  const std::map<std::string, Decl> *FieldsOf(const std::string &typeLower) const {
    auto it = fields_.find(typeLower);
    return it == fields_.end() ? nullptr : &it->second;
  }

  // Works in three passes. The first acts on the leading word: it opens and closes scopes and
  // declares names. The second checks the types after AS and in casts, the third the remaining
  // identifiers. mark carries over which tokens are settled, so no token is judged twice.
  // Declarations come first, so a name is known when the rest of its own statement is checked.
  void Statement(const std::string &file, const Stmt &s, size_t base) {
    if (s.directive) {
      Directive(file, s);
      return;
    }
    std::vector<bool> mark(s.t.size(), false), alias(s.t.size(), false);
    size_t i = 0;
    while (Kw(s, i) == "private" || Kw(s, i) == "public") ++i;
    const std::string k = Kw(s, i);
    // A reference into the scope vector: Push can move the elements and Pop can destroy them, so
    // it must not be used after either.
    Scope &top = scopes_.back();

    if (k == "declare" && IsIdent(s, i + 2)) {
      mark[i + 2] = true;
      if (top.kind != Scope::Type) ProcWord(file, s.t[i + 2], Kw(s, i + 1));
      // A scope that is never pushed: parameter names of a DECLARE are compared with each other
      // and then forgotten.
      Scope params{Scope::Proc, "", file, s.line, "", {}};
      Declare(top.kind == Scope::Type ? top : NameScope(), file, s.t[i + 2], 'd');
      Params(file, s, i + 3, params, mark);
    } else if ((k == "sub" || k == "function") && IsIdent(s, i + 1) && top.kind != Scope::Type) {
      mark[i + 1] = true;
      ProcWord(file, s.t[i + 1], k);
      // Procedures always go to the global scope, as a call may come from another file or block.
      Declare(scopes_.front(), file, s.t[i + 1], 'p');
      Push(Scope::Proc, k, file, s.line);
      // Parameters share the scope of the body, so a DIM that repeats a parameter's name is found
      // as a duplicate.
      Params(file, s, i + 2, scopes_.back(), mark);
      Exported(file, s);
    } else if (k == "end" || k == "endif") {
      std::string what = k == "endif" ? "if" : Kw(s, i + 1);
      static const std::set<std::string> blocks = {"sub", "function", "type", "union", "enum", "scope",
                                                  "if", "select", "with", "extern", "namespace"};
      // END by itself or with an exit code, as in END 2, ends the program and closes no block; it
      // has no word from the list after it.
      if (blocks.count(what)) Pop(what, file, s, base);
    } else if (k == "type" || k == "union") {
      if (IsIdent(s, i + 1)) {
        mark[i + 1] = true;
        Declare(scopes_.front(), file, s.t[i + 1], 't');
        if (Kw(s, i + 2) == "as") {
          alias[i + 2] = true; // TYPE x AS y: y may be declared later (forward)
          if (i + 3 < s.t.size()) mark[i + 3] = true;
        } else {
          Push(Scope::Type, k, file, s.line, s.t[i + 1].text);
        }
      } else {
        Push(Scope::Type, k, file, s.line, "");
      }
    } else if (k == "enum") {
      if (IsIdent(s, i + 1)) {
        mark[i + 1] = true;
        Declare(scopes_.front(), file, s.t[i + 1], 't');
      }
      Push(Scope::Enum, "enum", file, s.line);
    } else if (top.kind == Scope::Type) {
      // Tested before the statement words below, so that inside a TYPE a line is read as fields
      // whatever word it begins with.
      Names(file, s, i, top, 'v', mark);
    } else if (top.kind == Scope::Enum) {
      for (auto part : Parts(s, i, s.t.size()))
        if (IsIdent(s, part.first)) {
          mark[part.first] = true;
          // The constants go to the scope around the ENUM, so code after END ENUM can use them
          // without a prefix.
          Declare(NameScope(), file, s.t[part.first], 'c');
        }
    } else if (k == "dim" || k == "redim" || k == "common" || k == "var" ||
               (k == "static" && Kw(s, i + 1) != "sub" && Kw(s, i + 1) != "function")) {
      size_t j = i + 1;
      while (Kw(s, j) == "shared" || Kw(s, j) == "preserve") ++j;
      Names(file, s, j, NameScope(), 'v', mark);
    } else if (k == "const") {
      Names(file, s, i + 1, NameScope(), 'c', mark);
    } else if (k == "scope") {
      Push(Scope::Block, "scope", file, s.line);
    } else if (k == "if") {
      if (IsBlockIf(s)) Push(Scope::Block, "if", file, s.line);
    } else if (k == "else" || k == "elseif") {
      // Each branch starts without names, so the IF part and the ELSE part may both declare the
      // same variable.
      if (top.opener == "if") top.names.clear();
    } else if (k == "for") {
      Push(Scope::Block, "for", file, s.line);
      if (IsIdent(s, i + 1) && Kw(s, i + 2) == "as") {
        mark[i + 1] = true;
        // FOR i AS INTEGER creates the counter inside the loop's own scope. Without AS the counter
        // must exist already, and the third pass checks that.
        Declare(scopes_.back(), file, s.t[i + 1], 'v');
      }
    } else if (k == "next") {
      Pop("for", file, s, base);
    } else if (k == "do") {
      Push(Scope::Block, "do", file, s.line);
    } else if (k == "loop") {
      Pop("do", file, s, base);
    } else if (k == "while") {
      Push(Scope::Block, "while", file, s.line);
    } else if (k == "wend") {
      Pop("while", file, s, base);
    } else if (k == "select") {
      Push(Scope::Block, "select", file, s.line);
    } else if (k == "with") {
      std::string type;
      // Only a plain variable has a type that can be looked up. For a longer expression the type
      // stays empty.
      if (s.t.size() == i + 2 && IsIdent(s, i + 1))
        if (const Decl *d = Visible(s.t[i + 1].text)) type = d->type;
      Push(Scope::With, "with", file, s.line, type);
    } else if (k == "extern" && i + 1 < s.t.size() && s.t[i + 1].kind == Tok::Str) {
      Push(Scope::Extern, "extern", file, s.line);
    }

    // Types after AS, and in CAST / CPTR.
    for (size_t j = 0; j < s.t.size(); ++j) {
      if (alias[j]) continue;
      const std::string w = Kw(s, j);
      size_t t = std::string::npos;
      // In CPTR(GtkWidget PTR, x) the type is the second token after CPTR, behind the parenthesis;
      // after AS it follows directly.
      if (w == "as") t = j + 1;
      else if ((w == "cast" || w == "cptr") && IsOp(s, j + 1, "(")) t = j + 2;
      if (t == std::string::npos) continue;
      if (Kw(s, t) == "const") ++t;
      if (t >= s.t.size()) {
        Add(out_, file, s.t[j].line, s.t[j].text, "type", "a type is missing after '" + s.t[j].text + "'");
        continue;
      }
      if (IsOp(s, t, "#") || s.t[t].kind == Tok::Str) continue; // OPEN ... AS #1, NAME ... AS "x"
      const std::string tw = Kw(s, t);
      if (tw == "sub" || tw == "function") continue; // a procedure pointer
      mark[t] = true;
      CheckType(file, s.t[t]);
    }

    // Every other name: declared by the project, the binding or the language.
    for (size_t j = 0; j < s.t.size(); ++j) {
      if (!IsIdent(s, j) || mark[j]) continue;
      const Tok &tok = s.t[j];
      // A name behind "." or "->" belongs to the value before it, so it is not looked up among the
      // visible names.
      if (j > 0 && s.t[j - 1].kind == Tok::Op && (s.t[j - 1].text == "." || s.t[j - 1].text == "->")) {
        Member(file, s, j);
        continue;
      }
      const std::string l = Lower(tok.text);
      // The word is folded for the language's own names but compared as written with the binding,
      // so GTK_Widget_Show is reported with the correct spelling as a hint.
      if (IsKeyword(l) || IsBuiltinType(l) || IsIntrinsic(l) || bind_->Declares(tok.text)) continue;
      const bool call = IsOp(s, j + 1, "(");
      if (procs_.count(l) || macros_.count(l) || Visible(tok.text)) continue;
      // A type's name may stand alone, but followed by a parenthesis it is treated as a call to a
      // procedure that does not exist.
      if (!call && types_.count(l)) continue;
      std::string msg = call ? "procedure '" + tok.text + "' is not declared (not by the binding, not by the project)"
                             : "'" + tok.text + "' is not declared";
      const std::string other = bind_->OtherCase(tok.text);
      if (!other.empty()) msg += "; the binding has '" + other + "'";
      Add(out_, file, tok.line, tok.text, call ? "call" : "name", msg);
    }
  }

  // A callback exported under an ALIAS is found by the handler's name.
  void Exported(const std::string &file, const Stmt &s) {
    // Applies only when the head has both EXPORT and an ALIAS string. The alias is compared with
    // its letter case, unlike BASIC names, because it is the name that the handler in the design
    // has to find.
    bool exported = false;
    const Tok *alias = nullptr;
    for (size_t j = 0; j < s.t.size(); ++j) {
      if (Kw(s, j) == "export") exported = true;
      if (Kw(s, j) == "alias" && j + 1 < s.t.size() && s.t[j + 1].kind == Tok::Str) alias = &s.t[j + 1];
    }
    if (!exported || !alias || handlers_.count(alias->text)) return;
    Add(out_, file, alias->line, Shown(alias->text), "handler",
        "exports \"" + Shown(alias->text) + "\", which is no handler of the GUI-XML file");
  }

  // A field after "." of a variable of a project type, or of a WITH target.
  void Member(const std::string &file, const Stmt &s, size_t j) {
    // Checks only what can be decided from the recorded types: one step from a variable or from a
    // WITH target. A longer chain, a call result or an array element is left alone, because its
    // type is not tracked.
    if (s.t[j - 1].text != ".") return;
    std::string type, owner;
    if (j >= 2 && IsIdent(s, j - 2)) {
      if (j >= 3 && s.t[j - 3].kind == Tok::Op && (s.t[j - 3].text == "." || s.t[j - 3].text == "->")) return;
      const Decl *d = Visible(s.t[j - 2].text);
      // An unknown variable is reported by Statement for its own token, so a second finding about
      // its field is not needed.
      if (!d) return;
      type = d->type;
      owner = s.t[j - 2].text;
    } else if (j >= 2 && s.t[j - 2].kind == Tok::Op &&
               (s.t[j - 2].text == ")" || s.t[j - 2].text == "]")) {
      return;
    } else {
      // A leading dot refers to the innermost WITH, even if other blocks were opened inside it.
      for (size_t i = scopes_.size(); i-- > 0;)
        if (scopes_[i].kind == Scope::With) {
          type = scopes_[i].typeName;
          break;
        }
      owner = "WITH";
    }
    const auto *fields = FieldsOf(type);
    // There are no recorded fields for a type of the binding or of the language, so their members
    // pass unchecked.
    if (!fields || fields->count(Lower(s.t[j].text))) return;
    Add(out_, file, s.t[j].line, s.t[j].text, "name",
        "'" + s.t[j].text + "' is not a field of '" + owner + "' (TYPE " + type + ")");
  }

  // --- the main program's own rules -----------------------------------------

  void MainProgram(const std::string &mainRel, bool haveMain) {
    if (!haveMain) return;
    // Line numbers of the first include of each header, with 0 for none. All the order tests below
    // compare lines of the same file, the main program.
    int gtkbi = 0, libintl = 0;
    for (const auto &inc : mainIncludes_) {
      if (inc.first == "gtk/gtk.bi" && !gtkbi) gtkbi = inc.second;
      if (inc.first == "libintl.bi" && !libintl) libintl = inc.second;
    }
    if (!gtkbi)
      Add(out_, mainRel, 1, "gtk/gtk.bi", "include", "the main program does not #INCLUDE \"gtk/gtk.bi\"");
    if (rep_.gtk3Expected && !gtk3Define_)
      Add(out_, mainRel, gtkbi ? gtkbi : 1, "__USE_GTK3__", "gtk3",
          "a GTK 3 program (see the GUI-XML's requirement and the settings) does not #DEFINE __USE_GTK3__ before #INCLUDE \"gtk/gtk.bi\"");
    if (gtk3Define_ && gtkbi && gtk3Define_ > gtkbi)
      Add(out_, mainRel, gtk3Define_, "__USE_GTK3__", "gtk3",
          "__USE_GTK3__ is defined after #INCLUDE \"gtk/gtk.bi\" (line " + std::to_string(gtkbi) + ")");
    if (!rep_.gtk3Expected && gtk3Define_)
      Add(out_, mainRel, gtk3Define_, "__USE_GTK3__", "gtk3",
          "__USE_GTK3__ is defined, but neither the GUI-XML nor the settings ask for GTK 3");
    for (const Stmt &s : lexed_[mainRel].stmts) {
      if (s.directive) continue;
      for (size_t j = 0; j < s.t.size(); ++j) {
        // A word counts as a call only if a parenthesis follows directly, so the mere name of a
        // procedure, for instance where its address is taken, is not reported.
        if (!IsOp(s, j + 1, "(")) continue;
        const std::string w = Kw(s, j);
        if (w == "gtk_widget_show_all")
          Add(out_, mainRel, s.t[j].line, s.t[j].text, "show",
              "the main window is shown with gtk_widget_show_all, which also shows the widgets the design keeps hidden");
        if ((w == "bindtextdomain" || w == "textdomain") && (!libintl || libintl > s.t[j].line))
          Add(out_, mainRel, s.t[j].line, s.t[j].text, "include",
              "'" + s.t[j].text + "' is called without #INCLUDE \"libintl.bi\" before it");
      }
    }
  }

  // --- loading the GUI-XML ----------------------------------------------------

  // Does the block that the IF statement at k guards hold "END 2"?
  bool GuardEnds(const std::vector<Stmt> &stmts, size_t k) const {
    auto isEnd2 = [](const Stmt &s) {
      return Kw(s, 0) == "end" && s.t.size() == 2 && s.t[1].kind == Tok::Number && s.t[1].text == "2";
    };
    if (!IsBlockIf(stmts[k])) {
      // The body of a one-line IF may be cut at ":". In IF x = 0 THEN PRINT "e" : END 2 the END is
      // a statement of its own with the same logical number; in IF x = 0 THEN END 2 it is part of
      // the IF statement and is looked for behind THEN.
      for (size_t j = k + 1; j < stmts.size() && stmts[j].logical == stmts[k].logical; ++j)
        if (isEnd2(stmts[j])) return true;
      const Stmt &s = stmts[k];
      size_t then = 0;
      for (size_t j = 0; j < s.t.size(); ++j) if (Kw(s, j) == "then") then = j;
      return Kw(s, then + 1) == "end" && then + 2 < s.t.size() && s.t[then + 2].text == "2";
    }
    // The IF at k raises the depth to 1, and its own END IF brings it back to 0, which ends the
    // search. An END 2 in a nested IF or in an ELSE branch counts as well.
    int depth = 0;
    for (size_t j = k; j < stmts.size(); ++j) {
      const Stmt &s = stmts[j];
      if (s.directive) continue;
      if (IsBlockIf(s)) ++depth;
      else if ((Kw(s, 0) == "end" && Kw(s, 1) == "if") || Kw(s, 0) == "endif") {
        if (--depth == 0) return false;
      } else if (isEnd2(s)) {
        return true;
      }
    }
    return false;
  }

  static size_t ThenAt(const Stmt &s) {
    for (size_t j = 0; j < s.t.size(); ++j) if (Kw(s, j) == "then") return j;
    // Without a THEN the result is the number of tokens, so a range that ends here covers the
    // whole statement.
    return s.t.size();
  }

  // Tokens [b, e) of s are EXEPATH & "<name>".
  static bool BesideExe(const Stmt &s, size_t b, size_t e, const std::string &name) {
    // Exactly three tokens are accepted, so a longer expression that merely contains this one does
    // not pass.
    return e == b + 3 && Kw(s, b) == "exepath" && IsOp(s, b + 1, "&") && s.t[b + 2].kind == Tok::Str &&
           s.t[b + 2].text == name;
  }

  // The statements before k set var to EXEPATH & expected, and, when no file
  // of that name exists, to the file "make install" puts into share/NAME/.
  bool HoldsGuiXml(const std::vector<Stmt> &stmts, size_t k, const std::string &var,
                   const std::string &expected) const {
    bool beside = false, installed = false;
    // For "demo.ui" expected is "/demo.ui" and this gives "/../share/demo/demo.ui", the path as
    // seen from the folder of the executable.
    const std::string share = "/../share/" + name_ + expected;
    // Looks at no more than the four statements before the call, directives counted. The test
    // against 4 keeps the unsigned subtraction from wrapping near the start of the file.
    for (size_t j = k >= 4 ? k - 4 : 0; j < k; ++j) {
      const Stmt &d = stmts[j];
      if (d.directive) continue;
      for (size_t i = 0; i + 1 < d.t.size(); ++i) {
        if (Kw(d, i) != var || !IsOp(d, i + 1, "=")) continue;
        // DIM AS STRING var = EXEPATH & "/NAME.ui"
        if (Kw(d, 0) == "dim" && BesideExe(d, i + 2, d.t.size(), expected)) beside = true;
        // IF 0 = LEN(DIR(var)) THEN var = EXEPATH & "/../share/NAME/NAME.ui"
        if (Kw(d, 0) == "if" && i > ThenAt(d) && BesideExe(d, i + 2, d.t.size(), share) &&
            FoldedText(d, 1, ThenAt(d)) == Folded({"0", "=", "len", "(", "dir", "(", var, ")", ")"}))
          installed = true;
      }
    }
    // Both statements are required: the first assignment alone would not find the file of an
    // installed program.
    return beside && installed;
  }

  // Checks three things for a file: that widget lookups name an existing id, that the design is
  // loaded from the expected place, and that the result of loading is tested. It works on the
  // statements as lexed and needs no scopes.
  void Loaders(const std::string &file) {
    const std::vector<Stmt> &stmts = lexed_[file].stmts;
    const std::string expected = "/" + name_ + ext_;
    for (size_t k = 0; k < stmts.size(); ++k) {
      const Stmt &s = stmts[k];
      if (s.directive || Kw(s, 0) == "declare") continue;
      for (size_t j = 0; j < s.t.size(); ++j) {
        if (!IsOp(s, j + 1, "(")) continue;
        const std::string w = Kw(s, j);
        const size_t close = Closing(s, j + 1);
        const auto args = Parts(s, j + 2, close);
        if (w == "gtk_builder_get_object" || w == "glade_xml_get_widget") {
          // Only a second argument that is a single string literal can be compared with the ids; a
          // variable or an expression passes.
          if (args.size() == 2 && args[1].second == args[1].first + 1 && s.t[args[1].first].kind == Tok::Str &&
              !ids_.count(s.t[args[1].first].text))
            Add(out_, file, s.line, Shown(s.t[args[1].first].text), "lookup",
                "looks up \"" + Shown(s.t[args[1].first].text) + "\", which is no id of the GUI-XML file");
          continue;
        }
        const bool fromFile = w == "gtk_builder_add_from_file" || w == "glade_xml_new";
        const bool fromBuffer = w == "gtk_builder_add_from_string" || w == "glade_xml_new_from_buffer";
        if (!fromFile && !fromBuffer) continue;
        if (fromFile) {
          // Position of the file name among the arguments: first for glade_xml_new, second for
          // gtk_builder_add_from_file, where the builder comes first.
          const size_t n = w == "glade_xml_new" ? 0 : 1;
          bool ok = false;
          if (args.size() > n) {
            const auto a = args[n];
            ok = BesideExe(s, a.first, a.second, expected);
            // Or a variable that holds that name, and the installed file's
            // name (share/NAME/ beside the bin folder) when it is missing.
            if (!ok && a.second == a.first + 1 && IsIdent(s, a.first))
              ok = HoldsGuiXml(stmts, k, Kw(s, a.first), expected);
          }
          if (!ok)
            Add(out_, file, s.line, args.size() > n ? Text(s, args[n].first, args[n].second) : w, "loader",
                w + " does not load the GUI-XML beside the executable (EXEPATH & \"" + expected +
                    "\"), or from a variable that holds that name and, for a missing file, the installed one");
        }
        bool checked = false;
        // A call inside the condition is tested by that very IF, so its own body must hold the END
        // 2.
        if (Kw(s, 0) == "if" && j < ThenAt(s)) {
          checked = GuardEnds(stmts, k);
        } else {
          // Finds the first "=" before the call; what stands left of it is the target of the
          // result. A call whose result is not assigned leaves eq equal to j, the search below
          // does not start, and the call counts as unchecked.
          size_t eq = 0;
          while (eq < j && !IsOp(s, eq, "=")) ++eq;
          // The first IF among the next few statements must test the
          // variable the result went into.
          const std::string target = FoldedText(s, 0, eq);
          // After ok = gtk_builder_add_from_file(...) the condition of the next IF has to contain
          // ok. At most three statements are examined, directives not counted, and the first IF
          // among them decides even if it tests something else.
          for (size_t next = k + 1, seen = 0; eq > 0 && eq < j && next < stmts.size() && seen < 3; ++next) {
            if (stmts[next].directive) continue;
            ++seen;
            if (Kw(stmts[next], 0) != "if") continue;
            const std::string cond = FoldedText(stmts[next], 1, ThenAt(stmts[next]));
            checked = cond.find(target) != std::string::npos && GuardEnds(stmts, next);
            break;
          }
        }
        if (!checked)
          Add(out_, file, s.line, w, "loader",
              "the result of " + w + " is not checked (an IF on it with END 2 must follow)");
      }
    }
  }
};

} // namespace

std::string FbProblem::str() const {
  // Gives, for example, main.bas:12: 'x' is not declared ['x', name]. CheckFreeBasic also uses
  // this text to recognise repeated findings, so it must contain every field in which two problems
  // can differ.
  return file + ":" + std::to_string(line) + ": " + message + " ['" + word + "', " + check + "]";
}

std::string FbReport::str() const {
  std::string r;
  for (const FbProblem &p : problems) r += p.str() + "\n";
  return r;
}

std::vector<FbProblem> FbReport::of(const std::string &check) const {
  std::vector<FbProblem> r;
  for (const FbProblem &p : problems) if (p.check == check) r.push_back(p);
  return r;
}

FbReport CheckFreeBasic(const std::string &guiXml) {
  FbReport report;
  // The checker is a temporary; its results remain because it writes straight into the report.
  Checker(guiXml, report).Run();
  // One finding once, in file and line order.
  std::stable_sort(report.problems.begin(), report.problems.end(), [](const FbProblem &a, const FbProblem &b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  std::vector<FbProblem> unique;
  std::set<std::string> seen;
  // A stable sort left findings of one line in the order they were made. Here the first of several
  // identical texts is kept, such as those for an undeclared name used twice in one line.
  for (const FbProblem &p : report.problems) if (seen.insert(p.str()).second) unique.push_back(p);
  report.problems = unique;
  return report;
}

std::vector<std::string> FbCodeLines(const std::string &source) {
  Report ignored;
  // Uses only the lexer, so no binding or project is needed. Lexical problems are dropped, and the
  // result has one entry per source line.
  return Lex(source, "", ignored).code;
}

std::vector<std::string> GuiXmlIds(const std::string &xml) { return AttrValues(StripComments(xml), "id"); }

} // namespace kt
