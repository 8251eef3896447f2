// Kestrelgen_Signals_Classes.cpp: the class hierarchy beside a signal
// catalogue. A class file holds one line per class or interface: its name,
// its parent ("-" for none) and the interfaces it implements, separated by
// blanks; lines beginning with "#" are comments. FIND walks a class's
// lineage to pick the definition of the class that really emits a signal.
#include "Kestrelgen.h"

#include <set>

std::string SIGDATA::CLASSFILE(const std::string &filename) {
  size_t base = filename.rfind('/');
  base = base == std::string::npos ? 0 : base + 1;
  size_t at = filename.find("Signals", base);
  if (at == std::string::npos) return "";
  return filename.substr(0, at) + "Classes" + filename.substr(at + 7);
}

bool SIGDATA::READCLASSES(const std::string &filename) {
  LINEAGES.clear();
  return READCLASSFILE(filename, CLASSES);
}

bool SIGDATA::READCLASSFILE(const std::string &filename,
                            std::map<std::string, SIGCLASS> &classes) {
  classes.clear();
  std::string data;
  if (filename.empty() || !READFILE(filename, data)) return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    words.clear();
    for (size_t i = pos; i < end;) {
      while (i < end && blank(data[i])) ++i;
      const size_t start = i;
      while (i < end && !blank(data[i])) ++i;
      if (i > start) words.emplace_back(data, start, i - start);
    }
    pos = end + 1;
    if (words.empty() || words[0][0] == '#') continue;
    // The files list their classes in order: the end is the place to insert.
    SIGCLASS &entry = classes.try_emplace(classes.end(), std::move(words[0]))->second;
    entry.PARENT = words.size() > 1 && words[1] != "-" ? words[1] : "";
    entry.IFACES.assign(words.size() > 2 ? words.begin() + 2 : words.end(), words.end());
  }
  return true;
}

const std::vector<std::string> &SIGDATA::LINEAGE(const std::string &cls) const {
  auto known = LINEAGES.find(cls);
  if (known != LINEAGES.end()) return known->second;
  std::vector<std::string> &order = LINEAGES[cls];
  std::set<std::string> seen;
  auto add = [&](const std::string &name) {
    if (name.empty() || !seen.insert(name).second) return false;
    order.push_back(name);
    return true;
  };
  // The class and its ancestors (a loop in bad data ends at the repeat).
  for (std::string name = cls; add(name);) {
    auto it = CLASSES.find(name);
    if (it == CLASSES.end()) break;
    name = it->second.PARENT;
  }
  // Then the interfaces, with what they require in turn.
  for (size_t i = 0; i < order.size(); ++i) {
    auto it = CLASSES.find(order[i]);
    if (it == CLASSES.end()) continue;
    for (const std::string &iface : it->second.IFACES) add(iface);
  }
  return order;
}
