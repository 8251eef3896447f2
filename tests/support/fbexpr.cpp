// fbexpr.cpp: a strict reader of the string expression of a generated GUI
// module (see fbexpr.h).
#include "fbexpr.h"

#include <algorithm>
#include <cctype>

namespace kt {

namespace {

struct Reader {
  const std::string &s;
  size_t at;
  size_t line; // 1-based line of the module, for the messages
  std::string &error;

  bool Fail(const std::string &why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  }
  bool Peek(char c) const { return at < s.size() && s[at] == c; }

  // A literal from its opening quote; its text goes to out.
  bool Literal(std::string &out) {
    ++at;
    for (;;) {
      if (at >= s.size() || s[at] == '\n') return Fail("a string literal does not close on its line");
      const unsigned char c = static_cast<unsigned char>(s[at]);
      if (c == '"') {
        if (at + 1 < s.size() && s[at + 1] == '"') {
          out += '"';
          at += 2;
          continue;
        }
        ++at;
        return true;
      }
      if ((c < 0x20 && c != '\t') || c == 0x7F)
        return Fail("control byte " + std::to_string(c) + " inside a string literal");
      out += static_cast<char>(c);
      ++at;
    }
  }

  // CHR(n) from its first letter.
  bool Chr(std::string &out) {
    if (s.compare(at, 4, "CHR(") != 0) return Fail("neither a string literal nor CHR(n)");
    at += 4;
    size_t digits = 0;
    unsigned n = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && digits < 4) {
      n = n * 10 + unsigned(s[at] - '0');
      ++at, ++digits;
    }
    if (digits == 0 || n > 255 || !Peek(')')) return Fail("CHR( without a byte value and )");
    ++at;
    out += static_cast<char>(n);
    return true;
  }

  bool Term(std::string &out) { return Peek('"') ? Literal(out) : Chr(out); }
};

} // namespace

bool DecodeGuiModule(const std::string &module, std::string &bytes, std::string &error,
                     size_t *longest) {
  bytes.clear();
  error.clear();
  // The assignment head: a line of its own, "GUIstr =_" after an optional
  // record name.
  size_t head = std::string::npos, line = 1;
  std::string record; // "NAME." or ""
  for (size_t at = 0, n = 1; at < module.size(); ++n) {
    size_t e = module.find('\n', at);
    if (e == std::string::npos) e = module.size();
    const std::string l = module.substr(at, e - at);
    const std::string tail = "GUIstr =_";
    if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0) {
      const std::string rec = l.substr(0, l.size() - tail.size());
      bool ok = rec.empty() || (rec.back() == '.' && rec.size() > 1);
      for (size_t i = 0; ok && i + 1 < rec.size(); ++i)
        ok = std::isalnum(static_cast<unsigned char>(rec[i])) || rec[i] == '_';
      if (ok) {
        if (head != std::string::npos) {
          error = "a second assignment head in line " + std::to_string(n);
          return false;
        }
        head = e + 1;
        line = n + 1;
        record = rec;
      }
    }
    at = e + 1;
  }
  if (head == std::string::npos || head > module.size()) {
    error = "no line \"GUIstr =_\"";
    return false;
  }

  Reader r{module, head, line, error};
  const std::string append = record + "GUIstr &=_\n";
  size_t first = line - 1; // the head line of the current statement
  auto statement = [&] {
    if (longest) *longest = std::max(*longest, r.line - first + 1);
  };
  if (longest) *longest = 0;
  for (;;) {
    if (!r.Term(bytes)) return false;
    // After a term: the end of the statement, or "&" (a blank before it is
    // left out only right after a literal), a blank, and the next term or
    // "_" and the line end. A statement may be followed by one that appends.
    if (r.Peek('\n')) {
      ++r.at;
      statement();
      if (r.at == module.size()) return true;
      if (module.compare(r.at, append.size(), append) != 0)
        return r.Fail("text after the end of the expression");
      r.at += append.size();
      first = ++r.line;
      ++r.line;
      continue;
    }
    if (r.Peek(' ')) ++r.at;
    else if (module[r.at - 1] != '"') return r.Fail("no blank before &");
    if (!r.Peek('&')) return r.Fail("a term not followed by & or the line end");
    ++r.at;
    if (!r.Peek(' ')) return r.Fail("no blank after &");
    ++r.at;
    if (r.Peek('_')) {
      ++r.at;
      if (!r.Peek('\n')) return r.Fail("_ not at the end of its line");
      ++r.at;
      ++r.line;
    }
  }
}

} // namespace kt
