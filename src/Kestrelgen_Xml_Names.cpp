// Kestrelgen_Xml_Names.cpp: the checks of names found in the GUI-XML: ids of
// the designer's making (USERNAME), the FreeBASIC name of an id (FBNAME) and
// of a handler's callback (CALLBACKROUTINE), a text as a FreeBASIC string
// expression (FBSTRING), and callback names that fbc and gas cannot take
// (CHECKHANDLERNAME, with the list of refused names in CODEBUF).
#include "Kestrelgen.h"

#include <algorithm>
#include <cstdio>

// The symbols of the libraries a sketched program loads, sorted by bytes
// (generated from tools/libnames/linux.txt).
extern const char *const LIBRARYNAMES[];
extern const unsigned long LIBRARYNAMES_LEN;

bool FBNAME(const std::string &id, std::string &name) {
  name.clear();
  bool letter = false;
  for (unsigned char c : id) {
    if (c == '"' || c < 0x20 || c >= 0x7F) return false;
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    letter = letter || word;
    name += word || c == '_' ? static_cast<char>(c) : '_';
  }
  // A lone "_" continues a line, and "__" alone is no better.
  if (!letter) return false;
  if (name[0] >= '0' && name[0] <= '9') name.insert(0, 1, '_');
  if (FBKEYWORD(name)) name += '_';
  return true;
}

std::string CALLBACKROUTINE(const std::string &handler,
                            const std::function<bool(const std::string &)> &taken) {
  std::string name;
  for (unsigned char c : handler) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    name += alnum || c == '_' ? static_cast<char>(c) : '_';
  }
  // fbc takes names of up to 128 characters, and the file named after it
  // must stay a short file name. A lone "_" continues a line: what is kept
  // of the name needs a letter or digit.
  if (name.size() > 64) name.resize(64);
  if (name.find_first_not_of('_') == std::string::npos) name.insert(0, "on");
  if (name[0] >= '0' && name[0] <= '9') name.insert(0, 1, '_');
  if (name.size() > 64) name.resize(64);
  if (!taken(name)) return name;
  if (!taken(name + "_")) return name + "_";
  for (int n = 2;; ++n)
    if (!taken(name + "_" + std::to_string(n))) return name + "_" + std::to_string(n);
}

std::string FBSTRING(const std::string &text, const std::string &prefix) {
  std::vector<std::string> pieces;
  std::string literal;
  auto flush = [&] {
    if (!literal.empty()) pieces.push_back("\"" + literal + "\"");
    literal.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"') {
      literal += static_cast<char>(c);
      if (literal.size() == 60) flush();
      continue;
    }
    // A run of other bytes: one CHR() with up to 16 codes.
    flush();
    std::string codes;
    size_t n = 0;
    for (; i < text.size() && n < 16; ++i, ++n) {
      const unsigned char b = static_cast<unsigned char>(text[i]);
      if (b >= 0x20 && b < 0x7F && b != '"') break;
      codes += (n ? ", " : "") + std::to_string(b);
    }
    --i;
    pieces.push_back("CHR(" + codes + ")");
  }
  flush();
  if (pieces.empty()) return "\"\"";
  std::string expr;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) expr += i % 4 == 0 ? " & _\n" + prefix : " & ";
    expr += pieces[i];
  }
  return expr;
}

bool LIBRARYSYMBOL(const std::string &name) {
  const char *const *end = LIBRARYNAMES + LIBRARYNAMES_LEN;
  const char *const *at = std::lower_bound(
      LIBRARYNAMES, end, name, [](const char *entry, const std::string &n) { return n.compare(entry) > 0; });
  return at != end && name == *at;
}

std::string XMLDATA::ROUTINE(const std::string &handler) const {
  const auto it = ROUTINEOF.find(handler);
  if (it != ROUTINEOF.end()) return it->second;
  // A handler the scan did not name (a list filled by hand): its name made
  // a FreeBASIC name all the same, so that its file stays in the folder.
  return PLAINROUTINE(handler);
}

bool STEPPEDASIDE(const std::string &name, const std::string &base) {
  if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0 || name[base.size()] != '_')
    return false;
  const std::string n = name.substr(base.size() + 1);
  return n.empty() || (n.find_first_not_of("0123456789") == std::string::npos && n[0] != '0' && n != "1");
}

std::string PLAINROUTINE(const std::string &handler) {
  return handler.empty() ? handler : CALLBACKROUTINE(handler, [](const std::string &n) {
    return FBKEYWORD(n) || FBBINDING(n, false) || FBBINDING(n, true);
  });
}

std::string FBLOWER(const std::string &name) {
  std::string lower = name;
  for (char &c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string SHOWNAME(const std::string &text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

int32_t XMLDATA::USERNAME(const std::string &cls, const std::string &id) const {
  auto cc = [this](char c) { return CHARCLASS[static_cast<unsigned char>(c)]; };
  size_t i = id.size();
  while (i > 0 && cc(id[i - 1]) == '\x02') --i;
  size_t k = cls.size();
  while (i > 0 && k > 0 &&
         ((static_cast<unsigned char>(id[i - 1]) ^ static_cast<unsigned char>(cls[k - 1])) & 0x1F) == 0) {
    --i;
    --k;
  }
  return i == 0 ? 0 : 1;
}

void XMLDATA::CHECKHANDLERNAME(std::string &text, int32_t mode) {
  const bool check = mode != 0;
  size_t start = 0;
  long run = 0; // > 0: allowed bytes, < 0: offending bytes
  auto pending = [&](size_t end, const std::string &tail) {
    const std::string piece = SHOWNAME(text.substr(start, end - start)) + tail;
    if (run < 0) UI->RAUSROT(piece);
    else UI->RAUS(piece);
  };
  for (size_t p = 0; p < text.size(); ++p) {
    const char cls = CHARCLASS[static_cast<unsigned char>(text[p])];
    if (!check && text[p] == '\x01') {
      pending(p, "\n  ");
      run = 0;
      start = p + 1;
      continue;
    }
    const bool allowed = cls == '\x01' || (cls == '\x02' && run != 0);
    if (allowed) {
      if (run >= 0) {
        ++run;
      } else {
        pending(p, "");
        start = p;
        run = 1;
      }
    } else if (check) {
      CODEBUF += '\x01';
      CODEBUF += text;
      return;
    } else if (run > 0) {
      pending(p, "");
      start = p;
      run = -1;
    } else {
      --run;
    }
  }
  if (!check && run != 0) pending(text.size(), "\n");
}
