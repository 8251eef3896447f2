// Unit tests of signature drift: the procedure head read from FreeBASIC
// source as users edit it (case, blanks, continuation lines, comments,
// parameter names), the comparison of kinds and types, and the scan's
// changed count and lists: drifted files, unreadable ones, files without the
// procedure, and callback names whose signals want different heads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "xml_support.h"

using xt::BLUE;
using xt::PLAIN;
using xt::RED;

namespace {

// Renders a head as one comparable string: kind, types joined by ", " and, for a function, the
// result after a blank. CLICKED gives "SUB(GTKBUTTON PTR, GPOINTER)". Parameter names are left
// out, so a case fails on kind, type or result alone. Nothing is converted here: the upper case,
// PTR for POINTER and a leading BYREF all have to come from READHEAD.
std::string Types(const PROCHEAD &h) {
  std::string s;
  for (const std::string &t : h.TYPES) s += (s.empty() ? "" : ", ") + t;
  return (h.FUNCTION ? "FUNCTION(" : "SUB(") + s + ")" + (h.RESULT.empty() ? "" : " " + h.RESULT);
}

// Wraps the objects of a test in a complete GUI-XML document. The body goes in as it is, without
// escaping, so it has to be well-formed XML with balanced object and child tags.
std::string Builder(const std::string &body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n"
         "  <requires lib=\"gtk+\" version=\"2.16\"/>\n" +
         body + "</interface>\n";
}

// Fills the signal table by hand, so the heads the tests expect depend on these lines only. Each
// class names its parent first, and GtkWidget has none. In a signal's text the fields are split by
// tabs: the result type, then type and name of each parameter in turn. An empty first field makes
// a SUB, as for "clicked"; "gboolean" makes delete_event a FUNCTION. The names here take "_" where
// the GUI-XML writes "delete-event".
void Craft(SIGDATA &s) {
  s.CLASSES["GtkWidget"] = {"", {}};
  s.CLASSES["GtkButton"] = {"GtkWidget", {}};
  s.CLASSES["GtkToggleButton"] = {"GtkButton", {}};
  s.CLASSES["GtkDialog"] = {"GtkWidget", {}};
  s.ADD("clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data", 1);
  s.ADD("toggled", "\tGtkToggleButton PTR\ttogglebutton\tgpointer\tuser_data", 1);
  s.ADD("response", "\tGtkDialog PTR\tdialog\tgint\tresponse_id\tgpointer\tuser_data", 1);
  s.ADD("delete_event",
        "gboolean\tGtkWidget PTR\twidget\tGdkEvent PTR\tevent\tgpointer\tuser_data", 1);
}

// A callback whose head fits "clicked" as Craft enters it. The tests use it both ways: connected
// to "clicked" it counts as unchanged, connected to "toggled" it has drifted, because that signal
// wants GtkToggleButton PTR as its first parameter.
const char *const CLICKED =
    "SUB on_ok CDECL ALIAS \"on_ok\" ( _\n"
    "  BYVAL button AS GtkButton PTR, _\n"
    "  BYVAL user_data AS gpointer) EXPORT\n\nEND SUB\n";

} // namespace

// Each source holds one definition of on_ok that READHEAD has to find, whatever stands around it.
// The wanted text is in the form Types gives. In the case with other procedures first, each decoy
// carries a type of its own or another name, so a wrong pick shows up in the types: INTEGER from
// the comments, LONG from the declaration, the string and on_ok_too.
TEST(XmlDrift, ReadsTheHeadAsUsersWriteIt) {
  const struct {
    const char *what, *source, *want;
  } cases[] = {
      {"as written", CLICKED, "SUB(GTKBUTTON PTR, GPOINTER)"},
      {"case, blanks, names, POINTER",
       "  sub   On_OK  cdecl alias \"on_ok\"(byval b as gtkbutton pointer,ByVal   x As  GPOINTER)  Export\n",
       "SUB(GTKBUTTON PTR, GPOINTER)"},
      {"continuation lines with comments and CR LF",
       "Sub on_ok Cdecl Alias \"on_ok\" ( _ ' the button\r\n"
       "      byval button As GtkButton Ptr, _   'its widget\r\n"
       "\tbyval user_data As gpointer _\r\n"
       "  ) Export\r\nEnd Sub\r\n",
       "SUB(GTKBUTTON PTR, GPOINTER)"},
      {"a forgotten continuation inside the parentheses",
       "SUB on_ok CDECL ALIAS \"on_ok\" (\n  BYVAL button AS GtkButton PTR,\n"
       "  BYVAL user_data AS gpointer) EXPORT\n",
       "SUB(GTKBUTTON PTR, GPOINTER)"},
      {"comments, REM, a declaration and other procedures first",
       "' SUB on_ok (BYVAL x AS INTEGER) EXPORT\n"
       "/' SUB on_ok (BYVAL y AS INTEGER) EXPORT\n  still a comment '/\n"
       "DECLARE SUB on_ok CDECL (BYVAL w AS LONG)\n"
       "SUB on_ok_too (BYVAL v AS LONG)\nEND SUB\n"
       "DIM s AS STRING = \"SUB on_ok (BYVAL u AS LONG)\"\n"
       "REM a remark ends at the line end, a _ there too _\n"
       "PUBLIC SUB on_ok CDECL ALIAS \"on_ok\" (BYVAL button AS GtkButton PTR, BYVAL d AS gpointer) EXPORT\n",
       "SUB(GTKBUTTON PTR, GPOINTER)"},
      {"BYREF, a default value, a statement after a colon",
       "DIM x AS LONG : SUB on_ok (BYREF b AS GtkButton PTR, BYVAL d AS gpointer = 0) EXPORT\n",
       "SUB(BYREF GTKBUTTON PTR, GPOINTER)"},
      {"a function with a pointer result",
       "FUNCTION on_ok CDECL ALIAS \"on_ok\" ( _\n  BYVAL w AS GtkWidget PTR) AS CONST gchar PTR EXPORT\n",
       "FUNCTION(GTKWIDGET PTR) CONST GCHAR PTR"},
      {"no parameters", "SUB on_ok() EXPORT\n", "SUB()"},
      {"no parentheses", "SUB on_ok EXPORT\n", "SUB()"},
      {"a string with a quote in the alias", "SUB on_ok ALIAS \"on\"\"ok\" (BYVAL w AS gint) EXPORT\n",
       "SUB(GINT)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The lower-case name is searched for in each case, so sources that write On_OK also prove
    // that the search ignores case.
    const PROCHEAD h = READHEAD(c.source, "on_ok");
    // Without a head there are no types to compare, so the test ends here; the trace above names
    // the case that stopped it.
    ASSERT_TRUE(h.FOUND);
    EXPECT_EQ(Types(h), c.want);
  }
  // Texts that mention the name but define nothing: an empty file, a comment, an END SUB line, a
  // longer name that begins with on_ok, a declaration and a string literal. None of them may count
  // as a head.
  for (const char *none : {"", "' SUB on_ok (BYVAL w AS gint)\n", "END SUB on_ok\n",
                           "SUB on_okay (BYVAL w AS gint) EXPORT\n",
                           "DECLARE SUB on_ok (BYVAL w AS gint)\n", "x = \"SUB on_ok\"\n"}) {
    SCOPED_TRACE(none);
    EXPECT_FALSE(READHEAD(none, "on_ok").FOUND);
  }
  // The head on one line, as the report shows it.
  EXPECT_EQ(READHEAD("Sub On_Ok Cdecl Alias \"on_ok\" ( _ ' x\n  ByVal b As GtkButton Ptr, _\n"
                     "  ByVal d As gpointer) Export ' done\n", "on_ok").TEXT,
            "Sub On_Ok Cdecl Alias \"on_ok\" (ByVal b As GtkButton Ptr, ByVal d As gpointer) Export");
}

// Every case is compared with the head of CLICKED and differs from it in one respect, so a wrong
// answer points at the part of the comparison that failed. The first case changes only names,
// letter case and layout, and has to count as the same.
TEST(XmlDrift, ComparesKindTypesCountAndResultNotNames) {
  const PROCHEAD base = READHEAD(CLICKED, "on_ok");
  const struct {
    const char *what, *source;
    bool same;
  } cases[] = {
      {"other names", "sub on_ok(byval x as GTKBUTTON ptr, byval y as GPointer) export", true},
      {"another type", "SUB on_ok (BYVAL b AS GtkToggleButton PTR, BYVAL d AS gpointer) EXPORT", false},
      {"a C type word", "SUB on_ok (BYVAL b AS GtkButton PTR, BYVAL d AS int) EXPORT", false},
      {"one pointer less", "SUB on_ok (BYVAL b AS GtkButton, BYVAL d AS gpointer) EXPORT", false},
      {"a parameter more",
       "SUB on_ok (BYVAL b AS GtkButton PTR, BYVAL e AS gint, BYVAL d AS gpointer) EXPORT", false},
      {"a parameter less", "SUB on_ok (BYVAL b AS GtkButton PTR) EXPORT", false},
      {"by reference", "SUB on_ok (BYREF b AS GtkButton PTR, BYVAL d AS gpointer) EXPORT", false},
      {"a function", "FUNCTION on_ok (BYVAL b AS GtkButton PTR, BYVAL d AS gpointer) AS gboolean EXPORT",
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SAMEHEAD(base, READHEAD(c.source, "on_ok")), c.same);
  }
  // The table above has only SUB as its base, so the result type is checked here: gboolean against
  // gint differs with equal parameters, while other letter case and another parameter name do not
  // matter.
  const PROCHEAD f = READHEAD("FUNCTION on_ok (BYVAL w AS gpointer) AS gboolean EXPORT", "on_ok");
  EXPECT_FALSE(SAMEHEAD(f, READHEAD("FUNCTION on_ok (BYVAL w AS gpointer) AS gint EXPORT", "on_ok")));
  EXPECT_TRUE(SAMEHEAD(f, READHEAD("function ON_OK (byval q as GPOINTER) as GBOOLEAN export", "on_ok")));
  EXPECT_FALSE(SAMEHEAD(PROCHEAD(), PROCHEAD())); // no head is never the same
}

// Members are built in the order they are declared and destroyed in reverse, so reachable has to
// stay above s: it is in place before the session exists and outlives it. GoogleTest makes a new
// fixture for each test, so no files, handlers or drifts carry over from one test to the next.
class DriftScan : public ::testing::Test {
protected:
  kt::ReachableTemp reachable; // before the session's folder is made
  xt::LoadSession s{true};
  // Runs after both members are built and before the test's body, so the signal table is filled
  // before the first load looks up a signal.
  void SetUp() override { Craft(*s.ui.SIG2); }
};

TEST_F(DriftScan, ChangedFilesAreCountedAndListedAndNeverRewritten) {
  // on_ok moved from a button's "clicked" to a toggle button's "toggled";
  // on_resp was written with the C word int; on_close kept its head (with
  // other names and another layout); on_gone's file holds no procedure;
  // on_new has no file yet.
  s.Write("demo.ui", Builder(
      "<object class=\"GtkDialog\" id=\"dlg\">\n"
      "  <signal name=\"response\" handler=\"on_resp\"/>\n"
      "  <signal name=\"delete-event\" handler=\"on_close\"/>\n"
      "  <child><object class=\"GtkToggleButton\" id=\"tog\">\n"
      "    <signal name=\"toggled\" handler=\"on_ok\"/>\n"
      "    <signal name=\"clicked\" handler=\"on_gone\"/>\n"
      "    <signal name=\"clicked\" handler=\"on_new\"/>\n"
      "  </object></child>\n"
      "</object>\n"));
  s.Write("on_ok.bas", CLICKED);
  // Kept in a variable because the file is compared with it byte by byte after the load.
  const std::string resp = "SUB on_resp CDECL ALIAS \"on_resp\" ( _\n  BYVAL dialog AS GtkDialog PTR, _\n"
                           "  BYVAL response_id AS int, _\n  BYVAL user_data AS gpointer) EXPORT\nEND SUB\n";
  s.Write("on_resp.bas", resp);
  // Differs from the signal's head in case, parameter names and line breaks only, so this file
  // counts as existing but not as changed.
  s.Write("on_close.bas", "function on_close cdecl alias \"on_close\" (byval w as gtkwidget ptr, _\n"
                          "   byval e as gdkevent ptr, byval u as gpointer) as gboolean export\n"
                          "  return 0\nend function\n");
  s.Write("on_gone.bas", "' emptied by hand\n");
  const std::string out = s.LoadFile("demo.ui");
  // The lines below index the list, so a wrong count has to end the test here.
  ASSERT_EQ(s.P().DRIFTS.size(), 3u);
  EXPECT_EQ(s.P().DRIFTS[0].HANDLER, "on_resp"); // in the handler list's order
  EXPECT_EQ(s.P().DRIFTS[1].HANDLER, "on_ok");
  EXPECT_EQ(s.P().DRIFTS[2].HANDLER, "on_gone");
  // One unbroken piece of the output, from the counts to the start of the next section, so an
  // extra line in between fails the test too. The changed files are also among the existing ones:
  // on_resp, on_close, on_ok and on_gone make 4, and all but on_close make the 3. Only on_new is
  // new. The old head is the file's own, put on one line; the new one has the signal's parameter
  // names and neither ALIAS nor EXPORT.
  const std::string want =
      PLAIN + "    existing: " + BLUE + "4" + PLAIN + " (staying unchanged)\n" + PLAIN +
      "     changed: " + RED + "3" + PLAIN + " (head differs from the signal's)\n" + PLAIN +
      "         new: " + PLAIN + "1" + PLAIN + " (to be written)\n" + PLAIN + "  deprecated: " + PLAIN +
      "0\n" + RED + "\nCallback files whose head differs from their signal's (the files stay unchanged):\n" +
      PLAIN + "  " + BLUE + "on_resp.bas" + PLAIN + ": dlg GtkDialog::response\n" + PLAIN + "    old: " + RED +
      "SUB on_resp CDECL ALIAS \"on_resp\" (BYVAL dialog AS GtkDialog PTR, BYVAL response_id AS int, "
      "BYVAL user_data AS gpointer) EXPORT\n" +
      PLAIN + "    new: SUB on_resp CDECL (BYVAL dialog AS GtkDialog PTR, "
      "BYVAL response_id AS gint, BYVAL user_data AS gpointer)\n" +
      PLAIN + "  " + BLUE + "on_ok.bas" + PLAIN + ": tog GtkToggleButton::toggled\n" + PLAIN + "    old: " + RED +
      "SUB on_ok CDECL ALIAS \"on_ok\" (BYVAL button AS GtkButton PTR, BYVAL user_data AS gpointer) EXPORT\n" +
      PLAIN + "    new: SUB on_ok CDECL (BYVAL togglebutton AS GtkToggleButton PTR, "
      "BYVAL user_data AS gpointer)\n" +
      PLAIN + "  " + BLUE + "on_gone.bas" + PLAIN + ": tog GtkToggleButton::clicked\n" + PLAIN + "    old: " +
      RED + "(no SUB or FUNCTION of this name)\n" + PLAIN +
      "    new: SUB on_gone CDECL (BYVAL button AS GtkButton PTR, "
      "BYVAL user_data AS gpointer)\n" +
      PLAIN + "\n" + PLAIN + "to be written: ";
  EXPECT_NE(out.find(want), std::string::npos) << out;
  EXPECT_EQ(kt::ReadFile(s.dir / "on_ok.bas"), CLICKED);
  EXPECT_EQ(kt::ReadFile(s.dir / "on_resp.bas"), resp);
  // A drifted head is only reported; unlike an unreadable file it does not mark the run as failed.
  EXPECT_FALSE(s.ui.FAILED);
}

// on_any is connected four times but with three different heads, as b1 and b2 both use "clicked".
// on_same is connected twice with one head and so is no conflict.
TEST_F(DriftScan, OneNameForSignalsWithDifferentHeads) {
  s.Write("demo.ui", Builder(
      "<object class=\"GtkDialog\" id=\"dlg\">\n"
      "  <signal name=\"response\" handler=\"on_any\"/>\n"
      "  <child><object class=\"GtkButton\" id=\"b1\">\n"
      "    <signal name=\"clicked\" handler=\"on_any\"/>\n"
      "    <signal name=\"clicked\" handler=\"on_same\"/>\n"
      "  </object></child>\n"
      "  <child><object class=\"GtkButton\" id=\"b2\">\n"
      "    <signal name=\"clicked\" handler=\"on_any\"/>\n" // same head as b1's: one line
      "    <signal name=\"clicked\" handler=\"on_same\"/>\n"
      "  </object></child>\n"
      "  <child><object class=\"GtkToggleButton\" id=\"t\">\n"
      "    <signal name=\"toggled\" handler=\"on_any\"/>\n"
      "  </object></child>\n"
      "</object>\n"));
  const std::string out = s.LoadFile("demo.ui");
  ASSERT_EQ(s.P().CONFLICTS.size(), 1u) << out;
  // No callback file was written, so there is no old head that could differ: conflicts are found
  // from the signals alone.
  EXPECT_TRUE(s.P().DRIFTS.empty());
  // The first connection's head is the measure and stays plain; the heads that differ from it are
  // red.
  const std::string want =
      RED + "\nCallbacks connected to signals with different heads:\n" + PLAIN + "  " + BLUE + "on_any" +
      PLAIN + "\n" + PLAIN + "    dlg GtkDialog::response: " + PLAIN +
      "SUB on_any CDECL (BYVAL dialog AS GtkDialog PTR, BYVAL response_id AS gint, "
      "BYVAL user_data AS gpointer)\n" +
      PLAIN + "    b1 GtkButton::clicked: " + RED +
      "SUB on_any CDECL (BYVAL button AS GtkButton PTR, BYVAL user_data AS gpointer)\n" +
      PLAIN + "    t GtkToggleButton::toggled: " + RED +
      "SUB on_any CDECL (BYVAL togglebutton AS GtkToggleButton PTR, "
      "BYVAL user_data AS gpointer)\n" +
      PLAIN + "\n" + PLAIN + "to be written: ";
  EXPECT_NE(out.find(want), std::string::npos) << out;
}

TEST_F(DriftScan, OnlyTheFirstHeadOfTheNameCounts) {
  // Files as the program writes them are the usual case. Each of the others
  // also holds the head it would write now, but not where the first SUB of
  // the name stands: in a block comment before it, after it, or behind a
  // statement.
  s.Write("demo.ui", Builder("<object class=\"GtkToggleButton\" id=\"t\">\n"
                             "  <signal name=\"toggled\" handler=\"on_ok\"/>\n"
                             "</object>\n"));
  // This load, with no callback file there yet, reads the handler from the GUI-XML; GENHANDLER
  // below needs it to know which signal on_ok belongs to.
  s.LoadFile("demo.ui");
  const std::string now = GENHANDLER(s.ui, "on_ok");
  // Cuts the generated text after the first ")" that ends a line. The 2 keeps both the parenthesis
  // and the line feed, and the CR LF case below takes that line feed off again to put its own line
  // end there.
  const std::string head = now.substr(0, now.find(")\n") + 2);
  const std::string top = "' ^^^\n'< a header >\n' vvv\n";
  const struct {
    const char *what;
    std::string source;
    bool drifted;
  } cases[] = {
      {"as written", top + now, false},
      {"as written, CR LF", top + head.substr(0, head.size() - 1) + "\r\nEND SUB\r\n", false},
      {"the new head in a block comment first", top + "/'\n" + head + "'/\n" + CLICKED, true},
      {"the new head after the old one", top + CLICKED + "\n' " + head + head, true},
      {"a statement first", "#INCLUDE ONCE \"x.bi\"\n" + now, false},
      {"a statement first, then the old head", "DIM x AS INTEGER\n" + std::string(CLICKED) + head,
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The same file is overwritten for each case and loaded again, so every load has to replace
    // the list of drifts: a case that expects 0 follows one that expects 1.
    s.Write("on_ok.bas", c.source);
    s.LoadFile("demo.ui");
    EXPECT_EQ(s.P().DRIFTS.size(), c.drifted ? 1u : 0u);
    EXPECT_EQ(kt::ReadFile(s.dir / "on_ok.bas"), c.source);
  }
}

TEST_F(DriftScan, ManyFilesAreComparedLikeAFew) {
  // Enough callback files for the comparison to go on several threads: the
  // drifted ones are still found, listed in the handler list's order.
  const int n = 700;
  // The ids and handlers are written in rising order, 0 to 699, which is the order the handler
  // list is then expected to have.
  std::string objects;
  for (int i = 0; i < n; ++i)
    objects += "<object class=\"GtkToggleButton\" id=\"t" + std::to_string(i) +
               "\"><signal name=\"toggled\" handler=\"on_" + std::to_string(i) + "\"/></object>\n";
  s.Write("demo.ui", Builder(objects));
  // The first load only makes the handlers known, so that GENHANDLER can write a matching file for
  // each; the comparison under test is the second load.
  s.LoadFile("demo.ui");
  // One near the start, one in the middle and the very last, n - 1, so that drifts lie far apart
  // in the list. The set yields them in rising order, the same as the handler list.
  const std::set<int> drifted = {3, 350, 699};
  for (int i = 0; i < n; ++i) {
    const std::string h = "on_" + std::to_string(i);
    std::string text = GENHANDLER(s.ui, h);
    // 15 is the length of "GtkToggleButton". Only its first occurrence is replaced, and the check
    // of OLDHEAD below makes sure that this one was in the head.
    if (drifted.count(i)) text.replace(text.find("GtkToggleButton"), 15, "GtkButton");
    s.Write(h + ".bas", text);
  }
  s.LoadFile("demo.ui");
  ASSERT_EQ(s.P().DRIFTS.size(), drifted.size());
  size_t k = 0;
  for (int i : drifted) {
    EXPECT_EQ(s.P().DRIFTS[k].HANDLER, "on_" + std::to_string(i));
    // "GtkToggleButton PTR" does not contain "GtkButton PTR", so this matches only the altered
    // head.
    EXPECT_NE(s.P().DRIFTS[k].OLDHEAD.find("GtkButton PTR"), std::string::npos);
    ++k;
  }
}

TEST_F(DriftScan, UnreadableFileIsListed) {
  s.Write("demo.ui", Builder("<object class=\"GtkButton\" id=\"b\">\n"
                             "  <signal name=\"clicked\" handler=\"on_locked\"/>\n"
                             "</object>\n"));
  // The head fits the signal, so the file can get into the list for one reason only: it cannot be
  // read.
  s.Write("on_locked.bas", CLICKED);
  ASSERT_EQ(chmod((s.dir / "on_locked.bas").c_str(), 0), 0);
  // The ordinary user who runs the load below has to be able to list and enter the folder; only
  // the callback file itself is to be closed to him.
  ASSERT_EQ(chmod(s.dir.path().c_str(), 0755), 0);
  // root reads every file: the load runs as an ordinary user then.
  kt::AsOrdinaryUser([&] {
    const std::string out = s.LoadFile("demo.ui");
    // Inside the lambda a failed ASSERT leaves only the lambda, so the file's mode is still put
    // back afterwards.
    ASSERT_EQ(s.P().DRIFTS.size(), 1u) << out;
    EXPECT_TRUE(s.P().DRIFTS[0].UNREADABLE);
    EXPECT_NE(out.find("    old: " + RED + "(the file cannot be read)\n"), std::string::npos) << out;
    EXPECT_TRUE(s.ui.FAILED);
  });
  chmod((s.dir / "on_locked.bas").c_str(), 0644);
}

// Each stray file holds only a comment, so it would be listed as soon as it were compared. An
// empty list therefore proves that it was passed over.
TEST_F(DriftScan, RefusedNamesAndKeltoFolder) {
  // A refused name gets no file, so its stray file is not compared; with
  // the kelto folder the files there are compared, not those beside.
  s.Write("Kestrelgen.ini", "Kelto=1\n");
  s.Write("demo.ui", Builder("<object class=\"GtkButton\" id=\"b\">\n"
                             "  <signal name=\"clicked\" handler=\"on-bad\"/>\n"
                             "  <signal name=\"clicked\" handler=\"on_ok\"/>\n"
                             "  <signal name=\"toggled\" handler=\"on_t\"/>\n"
                             "</object>\n"));
  kt::MakeDirs(s.dir / "kelto");
  s.Write("kelto/on-bad.bas", "' nothing\n");
  s.Write("kelto/on_ok.bas", CLICKED);
  s.Write("on_t.bas", "' beside, not in the callback folder\n");
  s.LoadFile("demo.ui");
  EXPECT_TRUE(s.P().DRIFTS.empty());
  // The counterpart to the check above: the same kind of file, now in the callback folder, is
  // listed. The count of one also shows that on-bad.bas is still left out.
  s.Write("kelto/on_t.bas", "' in the callback folder\n");
  s.LoadFile("demo.ui");
  ASSERT_EQ(s.P().DRIFTS.size(), 1u);
  EXPECT_EQ(s.P().DRIFTS[0].HANDLER, "on_t");
}
