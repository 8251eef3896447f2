// Kestrelgen_Signals_Find.cpp: the choice of a signal definition for a signal
// and the class of the object that emits it. Among several definitions of one
// signal name the one of the class itself wins, then that of the nearest
// ancestor, then that of an implemented interface; only when the hierarchy
// names none of them are the ends of the class names compared.
#include "Kestrelgen.h"

namespace {

bool ISWHITE(char c) { return c == ' ' || (c >= 9 && c <= 12); }

// The word between the first and the second white-space character.
std::string SECONDWORD(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && !ISWHITE(text[i])) ++i;
  size_t from = ++i;
  while (i < text.size() && !ISWHITE(text[i])) ++i;
  return from < text.size() ? text.substr(from, i - from) : "";
}

// Ends of the class names compared, the first three characters left out.
bool TAILMATCH(const std::string &word, const std::string &cls) {
  if (word.size() <= 3) return false;
  size_t n = std::min(word.size(), cls.size() > 3 ? cls.size() : 3) - 3;
  return word.compare(word.size() - n, n, cls, cls.size() - n, n) == 0;
}

} // namespace

std::string SIGCLASSWORD(const std::string &definition) {
  size_t from = definition.find('\t');
  if (from == std::string::npos) return "";
  ++from;
  size_t to = from;
  while (to < definition.size() && !ISWHITE(definition[to])) ++to;
  return definition.substr(from, to - from);
}

std::string SIGDATA::DEFINITION(int32_t pos) const {
  if (pos < 1 || static_cast<size_t>(pos) > VALUES.size()) return "";
  size_t from = static_cast<size_t>(pos) - 1;
  size_t end = VALUES.find('\0', from);
  return VALUES.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string SIGDATA::FIND(const std::string &cls, std::string signal) const {
  CHECKMINUS(signal);
  const std::string found = PO_(signal, 1);
  const size_t count = found.size() / 4;
  if (count == 0) return INT4(0);
  if (count == 1) return found.substr(0, 4);

  std::vector<std::string> defs;
  for (size_t i = 0; i < count; ++i) defs.push_back(DEFINITION(GETINT4(found, 4 * i)));

  for (const std::string &name : LINEAGE(cls))
    for (size_t i = 0; i < count; ++i)
      if (SIGCLASSWORD(defs[i]) == name) return found.substr(4 * i, 4);

  const std::string k = cls == "GtkCheckButton" ? "GtkToggleButton" : cls;
  for (size_t i = 0; i < count; ++i)
    if (TAILMATCH(SECONDWORD(defs[i]), k)) return found.substr(4 * i, 4);
  return INT4(0);
}

std::string FINDSIGNAL(const USERINT &ui, const std::string &cls,
                       const std::string &signal) {
  return ui.SIG ? ui.SIG->FIND(cls, signal) : INT4(0);
}
