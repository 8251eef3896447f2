// Kestrelgen_Signals_Binding.cpp: the names that FreeBASIC's own GTK binding
// declares (gtk/gtk.bi with the C run-time headers it includes), for GTK 2
// and for GTK 3, compiled in from the binding's name lists at build time.
// A sketched program may not declare any of them again: FBFREENAME gives a
// variable or parameter its next free form, and the types of a callback
// head are mapped to ones the binding declares.
#include "Kestrelgen.h"

#include <algorithm>
#include <cstring>

extern const char *const BINDINGNAMES2[];
extern const unsigned long BINDINGNAMES2_LEN;
extern const char *const BINDINGNAMES3[];
extern const unsigned long BINDINGNAMES3_LEN;

namespace {

// The kinds under which the binding declares a name: "t" type, "p"
// procedure, "m" macro, in this order of the table ("" for none).
std::string KINDS(const std::string &name, bool gtk3) {
  const char *const *begin = gtk3 ? BINDINGNAMES3 : BINDINGNAMES2;
  const char *const *end = begin + (gtk3 ? BINDINGNAMES3_LEN : BINDINGNAMES2_LEN);
  const std::string lower = FBLOWER(name);
  // An entry is "name kind"; the blank sorts before every byte of a name.
  auto before = [](const char *entry, const std::string &key) {
    return key.compare(0, std::string::npos, entry, std::strchr(entry, ' ') - entry) > 0;
  };
  std::string kinds;
  for (const char *const *it = std::lower_bound(begin, end, lower, before); it != end; ++it) {
    const size_t n = std::strchr(*it, ' ') - *it;
    if (lower.compare(0, std::string::npos, *it, n) != 0) break;
    kinds += (*it)[n + 1];
  }
  return kinds;
}

} // namespace

bool FBBINDING(const std::string &name, bool gtk3) { return !KINDS(name, gtk3).empty(); }

bool FBBINDINGTYPE(const std::string &name, bool gtk3) {
  return KINDS(name, gtk3).find('t') != std::string::npos;
}

std::string FBFREENAME(const std::string &name, bool gtk3,
                       const std::function<bool(const std::string &)> &taken) {
  std::string free = name;
  while (FBKEYWORD(free) || FBBINDING(free, gtk3) || (taken && taken(free))) free += '_';
  return free;
}

bool ACTIVEGTK3(const USERINT &ui) { return ui.SIG && ui.SIG == ui.SIG3.get(); }

std::string FBHEADTYPE(const SIGDATA *sig, const std::string &type, bool gtk3) {
  // The words of the type: qualifiers, one base word, then PTR for each
  // level of indirection.
  std::vector<std::string> words;
  for (size_t at = 0; at < type.size();) {
    const size_t blank = std::min(type.find(' ', at), type.size());
    if (blank > at) words.push_back(type.substr(at, blank - at));
    at = blank + 1;
  }
  size_t base = 0;
  while (base < words.size() && FBLOWER(words[base]) == "const") ++base;
  if (base == words.size() || FBBINDINGTYPE(words[base], gtk3)) return type;
  const bool pointer = base + 1 < words.size() && FBLOWER(words[base + 1]) == "ptr";
  const std::string &name = words[base];
  std::string declared;
  if (sig && sig->CLASSES.count(name)) {
    // A class or interface: its nearest ancestor (for an interface, the
    // type it requires) that the binding declares.
    for (const std::string &up : sig->LINEAGE(name))
      if (FBBINDINGTYPE(up, gtk3)) {
        declared = up;
        break;
      }
    if (declared.empty()) declared = "GObject";
  } else if (pointer) {
    // A pointer to a type of which nothing is known: an untyped pointer.
    words.erase(words.begin() + static_cast<long>(base) + 1);
    declared = "gpointer";
  } else {
    // A value of a type the binding lacks: an enum, or a set of flags.
    const auto ends = [&name](const char *tail) {
      const size_t n = std::strlen(tail);
      return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
    };
    declared = ends("Flags") || ends("Mask") ? "guint" : "gint";
  }
  words[base] = declared;
  std::string mapped;
  for (const std::string &w : words) mapped += (mapped.empty() ? "" : " ") + w;
  return mapped;
}
