// Kestrelgen_Xml_Names.cpp: the checks of names found in the GUI-XML: ids of
// the designer's making (USERNAME), the FreeBASIC name of an id (FBNAME) and
// callback names that fbc and gas cannot take (CHECKHANDLERNAME, with the
// list of refused names in CODEBUF).
#include "Kestrelgen.h"

#include <cstdio>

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
