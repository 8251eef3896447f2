// Kestrelgen_Xml_Earlier.cpp: the callback names an earlier run gave the
// handlers, read back from the table of its declarations module (a CASE of
// the handler's spelling, then the RETURN of its callback's address).
#include "Kestrelgen.h"

std::vector<std::pair<std::string, std::string>> EARLIERROUTINES(const std::string &text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const std::vector<std::string> lines = XMLDATA::ANYLINES(text);
  const std::string casekey = "  CASE \"", retkey = "    RETURN CAST(GCallback, @";
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string &c = lines[i], &r = lines[i + 1];
    // A spelling of one plain literal only; one the writer split into pieces
    // or wrote with CHR() is passed over (its callback is named anew).
    if (c.compare(0, casekey.size(), casekey) != 0 || c.size() < casekey.size() + 2 || c.back() != '"') continue;
    const std::string handler = c.substr(casekey.size(), c.size() - casekey.size() - 1);
    if (handler.find('"') != std::string::npos || r.compare(0, retkey.size(), retkey) != 0 || r.back() != ')')
      continue;
    pairs.emplace_back(handler, r.substr(retkey.size(), r.size() - retkey.size() - 1));
  }
  return pairs;
}
