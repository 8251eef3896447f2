// Checks of the signal catalogues against GTK 2.24 and GTK 3.24 at run time.
// The probes list every type and signal that the GTK and GDK libraries
// register, with each signal's parameter and return types; the catalogues are
// read with the program's own reader. For each signal of a type that the
// manuals document (a page of its own, or the class of a signal the manuals'
// indexes list), the catalogue must hold a definition whose first parameter
// is that type, with the runtime's parameters plus the instance and the user
// data, and a return type exactly when the runtime's is not void; every type
// word of a definition must name the type that GTK really passes, and must be
// one that FreeBASIC's GTK binding (tests/freebasic) declares. The class file
// must hold every class the type system has, as the type system has it, and
// FIND must pick the real owner's definition for every class GTK registers
// and every signal it has, and for the pairs of the real Glade files in
// tests/corpus. Signals of undocumented types are listed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Kestrelgen.h"
#include "testsupport.h"

namespace {

// A signal as the type system has it: return and parameter types (the
// instance left out), each as "name/fundamental" (gint/gint, GtkWidget/GObject,
// GtkScrollType/GEnum, GdkEvent/GBoxed ...).
struct RTSIG {
  std::string ret;
  std::vector<std::string> params;
};

struct RTTYPE {
  std::string parent;              // "" for none
  std::vector<std::string> ifaces; // implemented (or required) interfaces
  std::map<std::string, RTSIG> sigs; // by name, with "-"
  bool IsInterface() const { return parent == "GInterface"; }
};
using RUNTIME = std::map<std::string, RTTYPE>;

std::string dashes(std::string s) {
  for (char &c : s)
    if (c == '_') c = '-';
  return s;
}

RUNTIME Probe(const char *exe) {
  RUNTIME rt;
  FILE *p = popen(exe, "r");
  if (!p) return rt;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) {
    std::istringstream in(buf);
    std::string kind, type;
    in >> kind >> type;
    if (kind == "T") {
      std::string parent, ifaces;
      in >> parent >> ifaces;
      RTTYPE &t = rt[type];
      t.parent = parent == "-" ? "" : parent;
      std::istringstream list(ifaces);
      for (std::string i; std::getline(list, i, ',');)
        if (i != "-") t.ifaces.push_back(i);
    } else if (kind == "S") {
      std::string name;
      unsigned n = 0;
      RTSIG s;
      in >> name >> n >> s.ret;
      for (std::string p; in >> p;) s.params.push_back(p);
      EXPECT_EQ(s.params.size(), n) << exe << ": " << buf;
      rt[type].sigs[dashes(name)] = s;
    }
  }
  EXPECT_EQ(pclose(p), 0) << exe;
  return rt;
}

// The type that emits signal for an instance of cls: the class, then its
// ancestors, then its interfaces (as GTK looks signals up); "" for none.
std::string Owner(const RUNTIME &rt, const std::string &cls, const std::string &signal) {
  for (std::string t = cls; !t.empty();) {
    auto it = rt.find(t);
    if (it == rt.end()) break;
    if (it->second.sigs.count(signal)) return t;
    t = it->second.parent;
  }
  auto it = rt.find(cls);
  if (it == rt.end()) return "";
  for (const std::string &i : it->second.ifaces) {
    auto ii = rt.find(i);
    if (ii != rt.end() && ii->second.sigs.count(signal)) return i;
  }
  return "";
}

// The type word of a definition for a type of the type system: classes,
// interfaces and boxed types by name, as pointers; enums and flags by name;
// fundamentals by their GLib names ("" for void).
std::string TypeWord(const std::string &gtype) {
  const size_t slash = gtype.find('/');
  const std::string name = gtype.substr(0, slash);
  const std::string fundamental = slash == std::string::npos ? name : gtype.substr(slash + 1);
  // GType names whose C type is named otherwise.
  static const std::map<std::string, std::string> cnames = {
      {"gchararray", "gchar PTR"},
      {"GParam", "GParamSpec PTR"},
      {"CairoContext", "cairo_t PTR"},
      {"CairoSurface", "cairo_surface_t PTR"},
  };
  auto it = cnames.find(name);
  if (it != cnames.end()) return it->second;
  if (fundamental == "void") return "";
  if (fundamental == "GObject" || fundamental == "GInterface" || fundamental == "GBoxed")
    return name + " PTR";
  // Pointer types of their own (GTK 2's GtkCTreeNode) point to a structure.
  if (fundamental == "gpointer" && name != "gpointer") return name + " PTR";
  return name; // gint, guint, gboolean, gdouble, gpointer, enums, flags ...
}

// Whether a definition's type word says what the runtime type is; a string
// may be const.
bool Agrees(const std::string &word, const std::string &gtype) {
  const std::string want = TypeWord(gtype);
  return word == want || (want == "gchar PTR" && word == "const gchar PTR");
}

// The return type, then the parameter types of a definition text.
std::vector<std::string> DefinitionTypes(const std::string &def) {
  std::vector<std::string> parts;
  std::istringstream in(def);
  for (std::string part; std::getline(in, part, '\t');) parts.push_back(part);
  if (!def.empty() && def.back() == '\t') parts.push_back("");
  std::vector<std::string> types;
  for (size_t i = 0; i < parts.size(); i += i == 0 ? 1 : 2) types.push_back(parts[i]);
  return types;
}

struct MANUALS {
  std::set<std::string> documented;                         // documented types
  std::set<std::pair<std::string, std::string>> signals;    // (class, signal)
};

// The manuals' devhelp indexes: page titles and signal keywords, whose link
// anchor is Class-signal.
MANUALS ReadManuals(int version) {
  MANUALS m;
  for (const char *lib : {"gtk", "gdk"}) {
    std::string name = std::string(lib) + std::to_string(version);
    std::string data;
    std::string file = std::string(SIGNALS_DOCS_DIR) + "/" + name + "/" + name + ".devhelp2";
    EXPECT_TRUE(READFILE(file, data))
        << file << " missing: install libgtk2.0-doc and libgtk-3-doc";
    std::istringstream in(data);
    for (std::string line; std::getline(in, line);) {
      size_t at = line.find("<sub name=\"");
      if (at != std::string::npos) {
        at += 11;
        m.documented.insert(line.substr(at, line.find('"', at) - at));
      }
      at = line.find("type=\"signal\"");
      if (at == std::string::npos) continue;
      at = line.find('#', at);
      std::string anchor = line.substr(at + 1, line.find('"', at) - at - 1);
      size_t dash = anchor.find('-');
      m.documented.insert(anchor.substr(0, dash));
      m.signals.insert({anchor.substr(0, dash), anchor.substr(dash + 1)});
    }
  }
  return m;
}

// A catalogue read by the program's reader from the data folder.
std::unique_ptr<SIGDATA> ReadCatalogue(int version) {
  char *log = nullptr;
  size_t len = 0;
  FILE *sink = open_memstream(&log, &len);
  FILE *old = APP.TERMOUT;
  const uint32_t flags = APP.UIFLAGS;
  APP.TERMOUT = sink;
  APP.UIFLAGS = TERMINAL;
  const std::string here = CURRENTFOLDER();
  EXPECT_EQ(chdir(SIGNALS_DATA_DIR), 0);
  auto sig = std::make_unique<SIGDATA>(APP, "Signals" + std::to_string(version) + ".def");
  EXPECT_EQ(chdir(here.c_str()), 0);
  APP.TERMOUT = old;
  APP.UIFLAGS = flags;
  std::fclose(sink);
  EXPECT_NE(std::string(log, len).find(" definitions found!"), std::string::npos);
  std::free(log);
  return sig;
}

// The definitions of a signal, as (class word, definition text).
std::vector<std::pair<std::string, std::string>> Definitions(const SIGDATA &sig,
                                                             std::string signal) {
  SIGDATA::CHECKMINUS(signal);
  std::vector<std::pair<std::string, std::string>> out;
  const std::string pos = sig.PO_(signal, 1);
  for (size_t i = 0; i + 4 <= pos.size(); i += 4) {
    std::string def = sig.DEFINITION(GETINT4(pos, i));
    out.push_back({SIGCLASSWORD(def), def});
  }
  return out;
}

size_t ParamCount(const std::string &def) {
  size_t tabs = 0;
  for (char c : def) tabs += c == '\t';
  return tabs / 2;
}

class SignalsRuntime : public ::testing::TestWithParam<int> {
protected:
  static std::map<int, RUNTIME> rts;
  static const RUNTIME &RT(int v) {
    if (!rts.count(v)) rts[v] = Probe(v == 2 ? SIGNALS_PROBE2 : SIGNALS_PROBE3);
    return rts[v];
  }
};
std::map<int, RUNTIME> SignalsRuntime::rts;

TEST_P(SignalsRuntime, CatalogueHoldsEverySignalOfDocumentedTypes) {
  const int v = GetParam();
  const RUNTIME &rt = RT(v);
  const MANUALS man = ReadManuals(v);
  auto sig = ReadCatalogue(v);
  size_t checked = 0;
  std::vector<std::string> undocumented;
  for (const auto &[type, t] : rt)
    for (const auto &[name, info] : t.sigs) {
      if (!man.documented.count(type)) {
        undocumented.push_back(type + "::" + name);
        continue;
      }
      ++checked;
      bool found = false;
      for (const auto &[cls, def] : Definitions(*sig, name)) {
        if (cls != type) continue;
        found = true;
        EXPECT_EQ(ParamCount(def), info.params.size() + 2) << type << "::" << name << ": " << def;
        EXPECT_EQ(def.substr(0, def.find('\t')).empty(), info.ret == "void/void")
            << type << "::" << name << " returns " << info.ret << ": " << def;
      }
      EXPECT_TRUE(found) << "GTK " << v << ": no definition of " << type << "::" << name;
    }
  EXPECT_GT(checked, 400u);
  std::printf("GTK %d: %zu signals checked; of undocumented types (%zu):\n", v, checked,
              undocumented.size());
  for (const std::string &u : undocumented) std::printf("  %s\n", u.c_str());
}

TEST_P(SignalsRuntime, CatalogueHoldsEverySignalOfTheManualsIndex) {
  const int v = GetParam();
  const MANUALS man = ReadManuals(v);
  auto sig = ReadCatalogue(v);
  EXPECT_GT(man.signals.size(), 400u);
  for (const auto &[type, name] : man.signals) {
    bool found = false;
    for (const auto &d : Definitions(*sig, name)) found |= d.first == type;
    EXPECT_TRUE(found) << "GTK " << v << ": no definition of " << type << "::" << name;
  }
}

// The other way round: each definition names a signal that its class has at
// run time (a class taken from the wrong place would not), unless the
// library does not register the class at all.
TEST_P(SignalsRuntime, EveryDefinitionExistsAtRunTime) {
  const int v = GetParam();
  const RUNTIME &rt = RT(v);
  auto sig = ReadCatalogue(v);
  std::set<std::string> unregistered;
  sig->FOREACH([&](std::string &key) {
    for (const auto &[cls, def] : Definitions(*sig, key)) {
      auto it = rt.find(cls);
      if (it == rt.end()) {
        unregistered.insert(cls + "::" + dashes(key));
        continue;
      }
      EXPECT_TRUE(it->second.sigs.count(dashes(key))) << "GTK " << v << ": " << cls << "::" << key;
    }
    return 0;
  });
  std::printf("GTK %d: definitions of classes the library does not register (%zu):\n", v,
              unregistered.size());
  for (const std::string &u : unregistered) std::printf("  %s\n", u.c_str());
}

// Each definition's types, against those that GTK passes to the callback of
// the signal of its class: the user gets the instance's own class, the types
// of the parameters and the return type of the signal as the type system
// registers them, and a gpointer for the user data.
TEST_P(SignalsRuntime, DefinitionTypesAreThoseGtkPasses) {
  const int v = GetParam();
  const RUNTIME &rt = RT(v);
  auto sig = ReadCatalogue(v);
  size_t words = 0;
  sig->FOREACH([&](std::string &key) {
    for (const auto &[cls, def] : Definitions(*sig, key)) {
      auto it = rt.find(cls);
      if (it == rt.end() || !it->second.sigs.count(dashes(key))) continue;
      const RTSIG &s = it->second.sigs.at(dashes(key));
      const std::vector<std::string> types = DefinitionTypes(def);
      const std::string what = "GTK " + std::to_string(v) + ": " + cls + "::" + dashes(key) +
                               ": " + def;
      if (types.size() != s.params.size() + 3) {
        ADD_FAILURE() << what << "\n  has not " << s.params.size() << " parameters";
        continue;
      }
      EXPECT_TRUE(Agrees(types[0], s.ret)) << what << "\n  returns " << s.ret;
      EXPECT_EQ(types[1], cls + " PTR") << what;
      for (size_t i = 0; i < s.params.size(); ++i)
        EXPECT_TRUE(Agrees(types[i + 2], s.params[i]))
            << what << "\n  parameter " << i + 1 << " is " << s.params[i];
      EXPECT_EQ(types.back(), "gpointer") << what;
      words += types.size();
    }
    return 0;
  });
  EXPECT_GT(words, 1500u);
  std::printf("GTK %d: %zu type words agree with the type system\n", v, words);
}

// The types of GTK that FreeBASIC's GTK binding does not declare, although the
// catalogue has to name them: the binding leaves them out (the old widgets of
// GTK 2 that GTK itself only builds on request, the Unix printing API, the
// X11-only GtkPlug and GtkSocket), or, for GTK 3, they came after the
// binding's GTK 3.16. A callback of such a class cannot be compiled with the
// binding as it is; its definition is kept, since it is what GTK passes.
const std::map<int, std::map<std::string, std::string>> BINDING_GAPS = {
    {2,
     {
         {"GtkFileChooserDefault", "private class of the file chooser widget"},
         {"GtkPrintJob", "Unix printing (gtkunixprint.h)"},
         {"GtkPrinter", "Unix printing (gtkunixprint.h)"},
         {"GtkText", "old widget, built on request only"},
         {"GtkTree", "old widget, built on request only"},
         {"GtkTreeItem", "old widget, built on request only"},
     }},
    {3,
     {
         {"GdkDeviceTool", "GTK 3.22"},
         {"GdkDragCancelReason", "GTK 3.20"},
         {"GdkMonitor", "GTK 3.22"},
         {"GdkSeat", "GTK 3.20"},
         {"GtkEventControllerKey", "GTK 3.24"},
         {"GtkEventControllerMotion", "GTK 3.24"},
         {"GtkEventControllerScroll", "GTK 3.24"},
         {"GtkGestureStylus", "GTK 3.24"},
         {"GtkNativeDialog", "GTK 3.20"},
         {"GtkShortcutsSection", "GTK 3.20"},
         {"GtkShortcutsWindow", "GTK 3.20"},
         {"GtkPlug", "X11 only"},
         {"GtkSocket", "X11 only"},
         {"GtkPrintJob", "Unix printing (gtkunixprint.h)"},
         {"GtkPrinter", "Unix printing (gtkunixprint.h)"},
     }},
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Every type word of a catalogue is a FreeBASIC type or one that the binding
// of its GTK version declares (FreeBASIC names ignore case); the gaps above
// are printed, and one that the catalogue no longer needs fails.
TEST_P(SignalsRuntime, EveryTypeWordIsDeclaredByTheBinding) {
  const int v = GetParam();
  auto sig = ReadCatalogue(v);
  const std::string list =
      std::string(SIGNALS_FREEBASIC_DIR) + "/gtk" + std::to_string(v) + "-types.txt";
  std::string data;
  ASSERT_TRUE(READFILE(list, data)) << list;
  std::set<std::string> known = {"byte",     "ubyte",    "short",  "ushort",  "integer",
                                 "uinteger", "long",     "ulong",  "longint", "ulongint",
                                 "single",   "double",   "string", "zstring", "wstring",
                                 "boolean",  "any"};
  std::istringstream in(data);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) known.insert(Lower(line));
  ASSERT_GT(known.size(), 2000u) << list;

  const auto &gaps = BINDING_GAPS.at(v);
  std::map<std::string, std::set<std::string>> missing; // word -> signals
  size_t words = 0;
  sig->FOREACH([&](std::string &key) {
    for (const auto &[cls, def] : Definitions(*sig, key))
      for (const std::string &type : DefinitionTypes(def)) {
        std::istringstream w(type);
        for (std::string word; w >> word;) {
          if (word == "const" || word == "PTR") continue;
          ++words;
          if (!known.count(Lower(word))) missing[word].insert(cls + "::" + dashes(key));
        }
      }
    return 0;
  });
  EXPECT_GT(words, 1500u);
  std::printf("GTK %d: %zu type words; not in the binding (%zu):\n", v, words, missing.size());
  for (const auto &[word, where] : missing) {
    auto gap = gaps.find(word);
    std::printf("  %s (%s), in %zu definitions\n", word.c_str(),
                gap == gaps.end() ? "not a known gap" : gap->second.c_str(), where.size());
    EXPECT_TRUE(gap != gaps.end()) << "GTK " << v << ": the binding does not declare " << word
                                   << ", used by " << *where.begin();
  }
  for (const auto &[word, why] : gaps)
    EXPECT_TRUE(missing.count(word)) << "GTK " << v << ": " << word << " (" << why
                                     << ") is no gap of the catalogue any more";
}

// Every class and interface that GTK and GDK register is in the class file,
// with the parent and interfaces that the type system gives it.
TEST_P(SignalsRuntime, ClassFileMatchesTheTypeSystem) {
  const int v = GetParam();
  const RUNTIME &rt = RT(v);
  auto sig = ReadCatalogue(v);
  ASSERT_GT(rt.size(), 200u);
  for (const auto &[name, t] : rt) {
    auto it = sig->CLASSES.find(name);
    if (it == sig->CLASSES.end()) {
      ADD_FAILURE() << "GTK " << v << ": " << name << " is not in the class file";
      continue;
    }
    EXPECT_EQ(it->second.PARENT, t.parent) << "GTK " << v << ": parent of " << name;
    EXPECT_EQ(std::set<std::string>(it->second.IFACES.begin(), it->second.IFACES.end()),
              std::set<std::string>(t.ifaces.begin(), t.ifaces.end()))
        << "GTK " << v << ": interfaces of " << name;
  }
}

// Every class GTK registers, every signal it has: FIND picks the definition of
// the type that really emits it whenever the catalogue has one, never another
// class's definition and never the standard parameter list.
TEST_P(SignalsRuntime, FindPicksTheOwnersDefinition) {
  const int v = GetParam();
  const RUNTIME &rt = RT(v);
  auto sig = ReadCatalogue(v);
  size_t right = 0, wrong = 0, standard = 0, without = 0, guessed = 0;
  for (const auto &[cls, info] : rt) {
    if (info.IsInterface()) continue;
    std::set<std::string> names;
    std::vector<std::string> lineage = info.ifaces;
    for (std::string t = cls; rt.count(t); t = rt.at(t).parent) lineage.push_back(t);
    for (const std::string &t : lineage)
      if (rt.count(t))
        for (const auto &s : rt.at(t).sigs) names.insert(s.first);
    for (const std::string &name : names) {
      const std::string owner = Owner(rt, cls, name);
      if (owner.empty()) continue;
      bool defined = false;
      for (const auto &d : Definitions(*sig, name)) defined |= d.first == owner;
      const int32_t found = GETINT4(sig->FIND(cls, name));
      const std::string word = SIGCLASSWORD(sig->DEFINITION(found));
      if (!defined) {
        ++without;
        guessed += found != 0;
      } else if (found == 0) {
        ++standard;
        ADD_FAILURE() << "GTK " << v << ": " << cls << " " << name << ": standard list, not "
                      << owner << "'s definition";
      } else if (word != owner) {
        ++wrong;
        ADD_FAILURE() << "GTK " << v << ": " << cls << " " << name << ": " << word
                      << "'s definition, not " << owner << "'s";
      } else {
        ++right;
      }
    }
  }
  std::printf("GTK %d: (class, signal) pairs with the owner's definition in the catalogue: "
              "%zu right, %zu wrong, %zu standard fall-backs; without one: %zu (%zu of them "
              "get another class's definition)\n",
              v, right, wrong, standard, without, guessed);
  EXPECT_GT(right, 5000u);
}

// The (class, signal) pairs of real Glade files.
TEST_P(SignalsRuntime, FindPicksTheOwnerForTheCorpus) {
  const int v = GetParam();
  const RUNTIME &rt = RT(v);
  const MANUALS man = ReadManuals(v);
  auto sig = ReadCatalogue(v);
  size_t pairs = 0;
  for (const std::string &file : LISTFILES(SIGNALS_CORPUS_DIR, "*", true)) {
    std::string data;
    ASSERT_TRUE(READFILE(std::string(SIGNALS_CORPUS_DIR) + "/" + file, data));
    const bool gtk3 = data.find("<requires lib=\"gtk+\" version=\"3") != std::string::npos;
    if (gtk3 != (v == 3)) continue;
    std::istringstream in(data);
    std::string cls;
    for (std::string line; std::getline(in, line);) {
      for (const char *tag : {"<object class=\"", "<widget class=\""}) {
        size_t at = line.find(tag);
        if (at != std::string::npos) {
          at += std::string(tag).size();
          cls = line.substr(at, line.find('"', at) - at);
        }
      }
      size_t at = line.find("<signal name=\"");
      if (at == std::string::npos) continue;
      at += 14;
      const std::string name = dashes(line.substr(at, line.find('"', at) - at));
      const std::string owner = Owner(rt, cls, name);
      if (owner.empty() || !man.documented.count(owner)) continue;
      ++pairs;
      const std::string def = sig->DEFINITION(GETINT4(sig->FIND(cls, name)));
      EXPECT_EQ(SIGCLASSWORD(def), owner) << file << ": " << cls << " " << name;
    }
  }
  EXPECT_GT(pairs, 20u);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SignalsRuntime, ::testing::Values(2, 3),
                         [](const auto &info) { return "Gtk" + std::to_string(info.param); });

} // namespace
