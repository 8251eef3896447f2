// Checks of the signal catalogues against GTK 2.24 and GTK 3.24 at run time.
// The probes list every signal that the GTK and GDK libraries register; the
// catalogues are read with the program's own reader. For each signal of a
// type that the manuals document (a page of its own, or the class of a signal
// the manuals' indexes list), the catalogue must hold a definition whose first
// parameter is that type, with the runtime's parameters plus the instance and
// the user data, and a return type exactly when the runtime's is not void.
// FIND must pick the real owner's definition for every class of the manuals'
// hierarchy and every signal it has, and for the pairs of the real Glade
// files in tests/corpus. Signals of undocumented types are listed.
#include <gtest/gtest.h>

#include <unistd.h>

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

struct RTTYPE {
  std::string parent;              // "" for none
  std::vector<std::string> ifaces; // implemented (or required) interfaces
  std::map<std::string, std::pair<unsigned, std::string>> sigs; // name -> (n, ret)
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
      std::string name, ret;
      unsigned n = 0;
      in >> name >> n >> ret;
      rt[type].sigs[dashes(name)] = {n, ret};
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
        EXPECT_EQ(ParamCount(def), info.first + 2) << type << "::" << name << ": " << def;
        EXPECT_EQ(def.substr(0, def.find('\t')).empty(), info.second == "void")
            << type << "::" << name << " returns " << info.second << ": " << def;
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

TEST_P(SignalsRuntime, ClassFileMatchesTheTypeSystem) {
  const int v = GetParam();
  const RUNTIME &rt = RT(v);
  auto sig = ReadCatalogue(v);
  ASSERT_GT(sig->CLASSES.size(), 200u);
  size_t compared = 0;
  for (const auto &[name, cls] : sig->CLASSES) {
    auto it = rt.find(name);
    if (it == rt.end()) continue;
    ++compared;
    EXPECT_EQ(cls.PARENT, it->second.parent) << "GTK " << v << ": parent of " << name;
    EXPECT_EQ(std::set<std::string>(cls.IFACES.begin(), cls.IFACES.end()),
              std::set<std::string>(it->second.ifaces.begin(), it->second.ifaces.end()))
        << "GTK " << v << ": interfaces of " << name;
  }
  EXPECT_GT(compared, 200u);
}

// Every class of the hierarchy, every signal it has: FIND picks the
// definition of the type that really emits it.
TEST_P(SignalsRuntime, FindPicksTheOwnersDefinition) {
  const int v = GetParam();
  const RUNTIME &rt = RT(v);
  const MANUALS man = ReadManuals(v);
  auto sig = ReadCatalogue(v);
  size_t pairs = 0;
  for (const auto &[cls, info] : sig->CLASSES) {
    if (!rt.count(cls)) continue;
    std::set<std::string> names;
    for (const std::string &t : sig->LINEAGE(cls))
      if (rt.count(t))
        for (const auto &s : rt.at(t).sigs) names.insert(s.first);
    for (const std::string &name : names) {
      const std::string owner = Owner(rt, cls, name);
      if (owner.empty() || !man.documented.count(owner)) continue;
      ++pairs;
      const std::string def = sig->DEFINITION(GETINT4(sig->FIND(cls, name)));
      EXPECT_EQ(SIGCLASSWORD(def), owner) << "GTK " << v << ": " << cls << " " << name;
    }
  }
  EXPECT_GT(pairs, 5000u);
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
