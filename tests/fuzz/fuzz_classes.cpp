// fuzz_classes.cpp: fuzz target of the class-hierarchy reader. The input is a
// class file (one class per line: name, parent or "-", interfaces). What must
// hold: the classes read are those of a plain reading of the lines (comments
// and empty lines skipped, the last line of a name wins); every lineage ends,
// starts with the class, follows the parents, then holds only interfaces of
// what came before, each name once; and the choice of a definition takes the
// one of the nearest class of the lineage that has one.
#include <algorithm>
#include <map>
#include <set>

#include "fuzz_support.h"

namespace {

// The lines split at LF, the words at blanks, TABs and CRs.
std::map<std::string, SIGCLASS> Plain(const std::string &text) {
  std::map<std::string, SIGCLASS> classes;
  std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back(1);
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (!lines.back().back().empty()) lines.back().emplace_back();
    } else {
      lines.back().back() += c;
    }
  }
  for (std::vector<std::string> &words : lines) {
    if (words.back().empty()) words.pop_back();
    if (words.empty() || words[0][0] == '#') continue;
    SIGCLASS c;
    if (words.size() > 1 && words[1] != "-") c.PARENT = words[1];
    for (size_t i = 2; i < words.size(); ++i) c.IFACES.push_back(words[i]);
    classes[words[0]] = c;
  }
  return classes;
}

// A definition text cannot name such a class: it ends a word at white
// space and the text at a zero byte.
bool Unnameable(const std::string &s) {
  for (char c : s)
    if (c == ' ' || c == '\0' || (c >= 9 && c <= 13)) return true;
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text = fz::Input(data, size);
  fz::Begin();
  fz::Put("Classes9.def", text);
  SIGDATA sig;
  FZ_CHECK(sig.READCLASSES("Classes9.def"), "cannot read");
  fz::Home();

  const std::map<std::string, SIGCLASS> plain = Plain(text);
  FZ_CHECK(sig.CLASSES.size() == plain.size(), std::to_string(sig.CLASSES.size()) + " classes");
  for (const auto &c : plain) {
    auto it = sig.CLASSES.find(c.first);
    FZ_CHECK(it != sig.CLASSES.end(), "missing " + fz::Show(c.first));
    FZ_CHECK(it->second.PARENT == c.second.PARENT && it->second.IFACES == c.second.IFACES,
             "differs: " + fz::Show(c.first));
  }

  // Lineages, for the classes and for the names they refer to.
  std::vector<std::string> names;
  for (const auto &c : sig.CLASSES) {
    names.push_back(c.first);
    names.push_back(c.second.PARENT);
    for (const std::string &i : c.second.IFACES) names.push_back(i);
    if (names.size() > 40) break;
  }
  names.push_back("GtkNoSuchClass");

  // One definition of the signal "probe" per class of the file (those that
  // a definition text can name), in file order of the map.
  SIGDATA withdefs = sig;
  std::map<std::string, int32_t> defined;
  for (const auto &c : sig.CLASSES) {
    if (Unnameable(c.first) || defined.size() >= 24) continue;
    const int32_t pos = static_cast<int32_t>(withdefs.VALUES.size()) + 1;
    withdefs.ADD("probe", "\t" + c.first + " PTR\tobj\tgpointer\tuser_data", 1);
    defined[c.first] = pos;
  }

  for (const std::string &n : names) {
    if (n.empty()) continue;
    const std::vector<std::string> lin = sig.LINEAGE(n);
    FZ_CHECK(!lin.empty() && lin[0] == n, "lineage of " + fz::Show(n));
    std::set<std::string> once(lin.begin(), lin.end());
    FZ_CHECK(once.size() == lin.size(), "a name twice in the lineage of " + fz::Show(n));
    // The ancestors first ...
    size_t i = 1;
    for (std::string up = n;; ++i) {
      auto it = sig.CLASSES.find(up);
      if (it == sig.CLASSES.end() || it->second.PARENT.empty()) break;
      up = it->second.PARENT;
      if (std::find(lin.begin(), lin.begin() + i, up) != lin.begin() + i) break; // a loop
      FZ_CHECK(i < lin.size() && lin[i] == up, "ancestor " + fz::Show(up) + " of " + fz::Show(n));
    }
    // ... then interfaces of what came before.
    for (; i < lin.size(); ++i) {
      bool from = false;
      for (size_t j = 0; j < i && !from; ++j) {
        auto it = sig.CLASSES.find(lin[j]);
        if (it == sig.CLASSES.end()) continue;
        from = std::find(it->second.IFACES.begin(), it->second.IFACES.end(), lin[i]) !=
               it->second.IFACES.end();
      }
      FZ_CHECK(from, fz::Show(lin[i]) + " in the lineage of " + fz::Show(n));
    }
    // The nearest class that has a definition gives it.
    int32_t want = 0;
    for (const std::string &l : lin) {
      auto d = defined.find(l);
      if (d != defined.end()) {
        want = d->second;
        break;
      }
    }
    const int32_t got = GETINT4(withdefs.FIND(n, "probe"));
    if (want != 0 && defined.size() > 1)
      FZ_CHECK(got == want, "definition " + std::to_string(got) + " instead of " +
                                std::to_string(want) + " for " + fz::Show(n));
  }
  return 0;
}
