// Unit tests of the choice of a signal definition: the comparison of class
// name ends on a catalogue without hierarchy, the hierarchy before it, and
// the real catalogues with their class files (GTK 2 and GTK 3).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Kestrelgen.h"
#include "testsupport.h"
#include "xml_support.h"

namespace {

// Follows a reference from FIND the way a caller does: the four bytes become a number, the number
// selects a definition, and the class word is cut from it. Reference 0 yields an empty word, which
// is why the tables below write "" for "nothing found".
std::string Word(const SIGDATA &sig, const std::string &ref) {
  return SIGCLASSWORD(sig.DEFINITION(GETINT4(ref)));
}

// Each value is the return type followed by pairs of type and name, all parted by TABs. An empty
// first field stands for void, hence the leading TAB. The order of the calls matters: the first
// definition added gets reference 1, and tests below compare with that number.
SIGDATA Toggled() {
  SIGDATA s;
  s.ADD("toggled", "\tGtkToggleButton PTR\ttogglebutton\tgpointer\tuser_data", 1);
  s.ADD("toggled", "\tGtkCellRendererToggle PTR\tcell\tgchar PTR\tpath\tgpointer\tuser_data", 1);
  s.ADD("toggled", "\tGtkToggleAction PTR\taction\tgpointer\tuser_data", 1);
  s.ADD("button_press_event",
        "gboolean\tGtkWidget PTR\twidget\tGdkEventButton PTR\tevent\tgpointer\tuser_data", 1);
  // Both definitions of this key return a pointer, so the rule that such signals are chosen only
  // for the class itself can be tested with two candidates.
  s.ADD("create_window", "GtkNotebook PTR\tGtkNotebook PTR\tnotebook\tgpointer\tuser_data", 1);
  s.ADD("create_window", "GtkWidget PTR\tGtkWidget PTR\twidget\tgpointer\tuser_data", 1);
  return s;
}

// CLASSES stays empty here, so only the comparison of names can decide. The signal is asked for
// with minus signs as well as underscores, although the catalogue's keys hold underscores only.
TEST(SignalsFind, WrittenRuleWithoutHierarchy) {
  const SIGDATA s = Toggled();
  struct {
    const char *cls, *signal, *want;
  } cases[] = {
      {"GtkToggleButton", "toggled", "GtkToggleButton"},
      {"GtkCheckButton", "toggled", "GtkToggleButton"},
      {"GtkRadioButton", "toggled", ""},
      {"GtkButton", "toggled", "GtkToggleButton"},        // Button ends ToggleButton
      {"GtkCellRendererToggle", "toggled", "GtkCellRendererToggle"},
      {"Gtk", "toggled", "GtkToggleButton"},              // short class: any candidate
      {"GtkLabel", "button-press-event", "GtkWidget"},    // defined once: any class
      {"GtkLabel", "button_press_event", "GtkWidget"},
      {"GtkMyNotebook", "create-window", ""},             // pointer returns: never chosen
      {"GtkNotebook", "create-window", "GtkNotebook"},    // but the class itself is
      {"GtkLabel", "no-such-signal", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.signal);
    const std::string ref = s.FIND(c.cls, c.signal);
    // A search without success must also give four bytes, since Word and other callers decode the
    // result without looking at its length.
    ASSERT_EQ(ref.size(), 4u);
    EXPECT_EQ(Word(s, ref), c.want);
    // An empty word alone could also come from a definition without a class, so the reference
    // itself has to be zero too.
    if (!*c.want) {
      EXPECT_EQ(ref, INT4(0));
    }
  }
  // Compares the reference and not just the class word, which ties the result to the first
  // definition added by Toggled.
  EXPECT_EQ(s.FIND("GtkToggleButton", "toggled"), INT4(1));
  EXPECT_EQ(SIGDATA().FIND("GtkButton", "clicked"), INT4(0));
}

// The braces fill a CLASSES entry with the parent first and then the list of interfaces.
// GtkRadioButton has no definition of its own: the search goes over GtkCheckButton, which has none
// either, to GtkToggleButton. Without hierarchy the same question finds nothing.
TEST(SignalsFind, HierarchyBeforeTheWrittenRule) {
  SIGDATA s = Toggled();
  s.ADD("toggled", "\tGtkToggleToolButton PTR\tbutton\tgpointer\tuser_data", 1);
  s.CLASSES["GtkRadioButton"] = {"GtkCheckButton", {"GtkBuildable"}};
  s.CLASSES["GtkCheckButton"] = {"GtkToggleButton", {"GtkBuildable"}};
  s.CLASSES["GtkToggleButton"] = {"GtkButton", {"GtkBuildable"}};
  s.CLASSES["GtkRadioToolButton"] = {"GtkToggleToolButton", {}};
  // The parent GtkCellRenderer has neither a definition of "toggled" nor an entry in CLASSES, so
  // the match can only come from the interface.
  s.CLASSES["GtkCellRendererFancy"] = {"GtkCellRenderer", {"GtkFancyToggle"}};
  s.ADD("toggled", "\tGtkFancyToggle PTR\tfancy\tgpointer\tuser_data", 1);
  struct {
    const char *cls, *want;
  } cases[] = {
      {"GtkRadioButton", "GtkToggleButton"},         // the written rule finds none
      {"GtkRadioToolButton", "GtkToggleToolButton"}, // nor here
      {"GtkCellRendererFancy", "GtkFancyToggle"},    // from an interface
      {"GtkToggleButton", "GtkToggleButton"},
      {"GtkCheckButton", "GtkToggleButton"},
      {"GtkRadioMenuItem", ""},                      // not in the hierarchy: written rule
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cls);
    EXPECT_EQ(Word(s, s.FIND(c.cls, "toggled")), c.want);
  }
}

// Catches a search that takes the first catalogue entry whose class is somewhere in the lineage.
// For GtkChild that would be GtkIface, while the lineage order of GtkChild, GtkParent, GtkGrand,
// GtkIface gives GtkParent.
TEST(SignalsFind, NearestClassOfTheLineageWins) {
  // The catalogue lists the farther classes first: an interface of the
  // class, then its grandparent, then its parent.
  SIGDATA s;
  s.ADD("changed", "\tGtkIface PTR\tiface\tgpointer\tuser_data", 1);
  s.ADD("changed", "\tGtkGrand PTR\tgrand\tgpointer\tuser_data", 1);
  s.ADD("changed", "\tGtkParent PTR\tparent\tgpointer\tuser_data", 1);
  s.CLASSES["GtkChild"] = {"GtkParent", {"GtkIface"}};
  s.CLASSES["GtkParent"] = {"GtkGrand", {}};
  // An empty parent ends the chain.
  s.CLASSES["GtkGrand"] = {"", {}};
  s.CLASSES["GtkLone"] = {"GtkGrand", {"GtkIface"}};
  struct {
    const char *cls, *want;
  } cases[] = {
      {"GtkChild", "GtkParent"},  // the parent before the grandparent and the interface
      {"GtkParent", "GtkParent"},
      {"GtkGrand", "GtkGrand"},
      {"GtkLone", "GtkGrand"},    // an ancestor before an implemented interface
      {"GtkOther", ""},           // not in the hierarchy, no class name ends alike
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cls);
    EXPECT_EQ(Word(s, s.FIND(c.cls, "changed")), c.want);
  }
}

// GtkA and GtkB are each other's parent, and GtkI names itself and GtkA as interfaces. A walk that
// does not remember the classes it has met would never return.
TEST(SignalsFind, LoopInTheHierarchyEnds) {
  SIGDATA s = Toggled();
  s.CLASSES["GtkA"] = {"GtkB", {"GtkI"}};
  s.CLASSES["GtkB"] = {"GtkA", {}};
  s.CLASSES["GtkI"] = {"", {"GtkI", "GtkA"}};
  // Each name appears once, the ancestors before the interface. None of the three has a definition
  // of "toggled", so the search after it ends with 0.
  EXPECT_EQ(s.LINEAGE("GtkA"), (std::vector<std::string>{"GtkA", "GtkB", "GtkI"}));
  EXPECT_EQ(s.FIND("GtkA", "toggled"), INT4(0));
}

// Without a catalogue the answer must be reference 0 and not an access through the null pointer.
// The checks are EXPECTs, so a failure still reaches the line that restores APP.SIG.
TEST(SignalsFind, FindSignalWithoutCatalogue) {
  SIGDATA *old = APP.SIG;
  APP.SIG = nullptr;
  EXPECT_EQ(FINDSIGNAL(APP, "GtkButton", "clicked"), INT4(0));
  SIGDATA s = Toggled();
  APP.SIG = &s;
  EXPECT_EQ(FINDSIGNAL(APP, "GtkCheckButton", "toggled"), INT4(1));
  // Must happen before s goes out of scope, or APP.SIG would point to a destroyed object for the
  // tests that follow.
  APP.SIG = old;
}

// The real catalogues, read from the source tree's data folder.
std::unique_ptr<SIGDATA> Real(const std::string &file) { return xt::RealCatalogue(file); }

TEST(SignalsFind, RealCatalogues) {
  // These signals have the same owner in both GTK versions. GtkSpinButton shows two routes:
  // "activate" comes from its parent GtkEntry, "changed" from the interface GtkEditable.
  struct {
    const char *cls, *signal, *want;
  } both[] = {
      {"GtkToolButton", "clicked", "GtkToolButton"},
      {"GtkButton", "clicked", "GtkButton"},
      {"GtkSpinButton", "activate", "GtkEntry"},
      {"GtkSpinButton", "changed", "GtkEditable"},
      {"GtkRadioButton", "toggled", "GtkToggleButton"},
      {"GtkCheckButton", "toggled", "GtkToggleButton"},
      {"GtkRadioMenuItem", "toggled", "GtkCheckMenuItem"},
      {"GtkWindow", "button-press-event", "GtkWidget"},
      {"GtkWindow", "realize", "GtkWidget"},
      {"GtkWindow", "popup-menu", "GtkWidget"},
      {"GtkTreeView", "popup-menu", "GtkWidget"},
      {"GtkFileChooserButton", "selection-changed", "GtkFileChooser"},
      {"GtkToggleToolButton", "toggled", "GtkToggleToolButton"},
      {"GtkRadioToolButton", "toggled", "GtkToggleToolButton"},
      {"GtkTreeSelection", "changed", "GtkTreeSelection"},
  };
  for (const char *file : {"Signals2.def", "Signals3.def"}) {
    auto sig = Real(file);
    // Stops here if the data files were not read properly; otherwise every case below would fail
    // and hide the real cause.
    ASSERT_GT(sig->AZ(), 400);
    ASSERT_GT(sig->CLASSES.size(), 200u);
    for (const auto &c : both) {
      SCOPED_TRACE(std::string(file) + ": " + c.cls + " " + c.signal);
      EXPECT_EQ(Word(*sig, sig->FIND(c.cls, c.signal)), c.want);
    }
  }
  // Classes that only GTK 3 has.
  auto sig3 = Real("Signals3.def");
  struct {
    const char *cls, *signal, *want;
  } gtk3[] = {
      {"GtkHeaderBar", "button-press-event", "GtkWidget"},
      {"GtkListBoxRow", "activate", "GtkListBoxRow"},
      {"GtkModelButton", "clicked", "GtkButton"},
      {"GtkSearchEntry", "changed", "GtkEditable"},
      {"GtkSwitch", "activate", "GtkSwitch"},
      {"GtkPopover", "closed", "GtkPopover"},
  };
  for (const auto &c : gtk3) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.signal);
    EXPECT_EQ(Word(*sig3, sig3->FIND(c.cls, c.signal)), c.want);
  }
}

} // namespace
