// The signal check against GTK 2.24 and GTK 3.24 at run time. For every
// class of a catalogue's hierarchy that the library registers, every signal
// the class really has (its own, its ancestors', its interfaces') must pass
// the check, and every other signal name of the catalogue must be refused:
// no false alarm on a working GUI-XML file, no typo or foreign signal let
// through. Signals whose owner the manuals do not describe have no
// definition in the catalogue and are listed, not checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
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
  std::string parent;
  std::vector<std::string> ifaces;
  std::set<std::string> sigs; // "-" written "_", as the catalogue's keys
};
using RUNTIME = std::map<std::string, RTTYPE>;

RUNTIME Probe(const char *exe) {
  RUNTIME rt;
  FILE *p = popen(exe, "r");
  if (!p) return rt;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) {
    std::istringstream in(buf);
    std::string kind, type, a, b;
    in >> kind >> type >> a >> b;
    if (kind == "T") {
      rt[type].parent = a == "-" ? "" : a;
      std::istringstream list(b);
      for (std::string i; std::getline(list, i, ',');)
        if (i != "-") rt[type].ifaces.push_back(i);
    } else if (kind == "S") {
      SIGDATA::CHECKMINUS(a);
      rt[type].sigs.insert(a);
    }
  }
  EXPECT_EQ(pclose(p), 0) << exe;
  return rt;
}

// Each signal an instance of cls has, with the type that registers it.
std::map<std::string, std::string> SignalsOf(const RUNTIME &rt, const std::string &cls) {
  std::map<std::string, std::string> out;
  for (std::string t = cls; rt.count(t); t = rt.at(t).parent) {
    for (const std::string &s : rt.at(t).sigs) out.emplace(s, t);
    for (const std::string &i : rt.at(t).ifaces)
      if (rt.count(i))
        for (const std::string &s : rt.at(i).sigs) out.emplace(s, i);
  }
  return out;
}

std::unique_ptr<SIGDATA> ReadCatalogue(int version) {
  FILE *sink = std::fopen("/dev/null", "w");
  FILE *old = APP.TERMOUT;
  const uint32_t flags = APP.UIFLAGS;
  APP.TERMOUT = sink;
  APP.TERMERR = sink;
  APP.UIFLAGS = TERMINAL;
  const std::string here = CURRENTFOLDER();
  EXPECT_EQ(chdir(SIGNALS_DATA_DIR), 0);
  auto sig = std::make_unique<SIGDATA>(APP, "Signals" + std::to_string(version) + ".def");
  EXPECT_EQ(chdir(here.c_str()), 0);
  APP.TERMOUT = old;
  APP.TERMERR = stderr;
  APP.UIFLAGS = flags;
  std::fclose(sink);
  return sig;
}

class SignalCheckRuntime : public ::testing::TestWithParam<int> {};

TEST_P(SignalCheckRuntime, AcceptsWhatTheClassHasAndRefusesTheRest) {
  const int v = GetParam();
  const RUNTIME rt = Probe(v == 2 ? SIGNALS_PROBE2 : SIGNALS_PROBE3);
  auto sig = ReadCatalogue(v);
  ASSERT_FALSE(sig->CLASSES.empty());
  std::set<std::string> keys;
  sig->FOREACH([&](std::string &key) {
    keys.insert(key);
    return 0;
  });
  // A definition's owner: the class word of one of its definitions.
  std::set<std::pair<std::string, std::string>> defined;
  for (const std::string &key : keys) {
    const std::string pos = sig->PO_(key, 1);
    for (size_t i = 0; i + 4 <= pos.size(); i += 4)
      defined.insert({SIGCLASSWORD(sig->DEFINITION(GETINT4(pos, i))), key});
  }

  size_t accepted = 0, refused = 0;
  std::set<std::string> undescribed;
  for (const auto &[cls, info] : sig->CLASSES) {
    if (!rt.count(cls)) continue;
    const std::map<std::string, std::string> has = SignalsOf(rt, cls);
    for (const auto &[name, owner] : has) {
      if (!defined.count({owner, name})) {
        undescribed.insert(owner + "::" + name);
        continue;
      }
      ++accepted;
      EXPECT_EQ(sig->CHECKSIGNAL(cls, name), SIGDATA::SIGNALSTATE::DEFINED)
          << "GTK " << v << ": " << cls << "::" << name << " (of " << owner << ")";
    }
    for (const std::string &key : keys) {
      if (has.count(key)) continue;
      ++refused;
      EXPECT_EQ(sig->CHECKSIGNAL(cls, key), SIGDATA::SIGNALSTATE::UNDEFINED)
          << "GTK " << v << ": " << cls << " has no signal " << key;
    }
  }
  EXPECT_GT(accepted, 5000u);
  EXPECT_GT(refused, 50000u);
  std::printf("GTK %d: %zu signals accepted, %zu refused; owners without a definition (%zu):\n",
              v, accepted, refused, undescribed.size());
  for (const std::string &u : undescribed) std::printf("  %s\n", u.c_str());
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SignalCheckRuntime, ::testing::Values(2, 3),
                         [](const auto &info) { return "Gtk" + std::to_string(info.param); });

} // namespace

namespace {

// The types a probe prints: with "abstract" the abstract classes, else all.
std::set<std::string> ProbeTypes(const char *exe, bool abstract) {
  std::set<std::string> types;
  // GTK's own allocations are no leaks of the probe's (sanitizer builds).
  FILE *p = popen(("ASAN_OPTIONS=detect_leaks=0 " + std::string(exe) + (abstract ? " abstract" : "")).c_str(), "r");
  if (!p) return types;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) {
    std::istringstream in(buf);
    std::string kind, type;
    in >> kind >> type;
    if (kind == (abstract ? "A" : "T")) types.insert(type);
  }
  EXPECT_EQ(pclose(p), 0) << exe;
  return types;
}

} // namespace

// The classes that a design without a requirement can create only with GTK 3
// because GTK 2 registers them as abstract: exactly those the libraries say.
TEST(GtkVersionRuntime, ClassesAbstractInGtk2AndConcreteInGtk3) {
  const std::set<std::string> abstract2 = ProbeTypes(SIGNALS_PROBE2, true),
                              abstract3 = ProbeTypes(SIGNALS_PROBE3, true),
                              all2 = ProbeTypes(SIGNALS_PROBE2, false),
                              all3 = ProbeTypes(SIGNALS_PROBE3, false);
  ASSERT_GT(abstract2.size(), 10u);
  ASSERT_GT(all3.size(), 300u);
  std::set<std::string> names = all2;
  names.insert(all3.begin(), all3.end());
  size_t found = 0;
  for (const std::string &t : names) {
    const bool expected = abstract2.count(t) && all3.count(t) && !abstract3.count(t);
    EXPECT_EQ(ABSTRACTINGTK2(t), expected) << t;
    found += expected;
  }
  EXPECT_EQ(found, 6u);
}
