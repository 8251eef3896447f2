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
    const size_t n = std::strchr(entry, ' ') - entry;
    const int c = key.compare(0, std::string::npos, entry, n);
    return c > 0;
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
