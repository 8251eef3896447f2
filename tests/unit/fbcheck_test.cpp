// Tests of the FreeBASIC checker of tests/support: two hand-written sketches
// that resolve cleanly (GtkBuilder with GTK 3; libglade with a record, the
// kelto folder and the GUI in code), then one fault at a time put into them,
// each with the exact findings (check, file, line, word) it must give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "fbcheck.h"
#include "testsupport.h"

namespace {

// A private copy of one sketch, so a test can edit, add or delete files without touching the
// fixture that the other tests copy from. `gui` points into `tmp`, so it is of use only as long as
// the Project lives.
struct Project {
  kt::TempDir tmp;
  std::string gui; // full path of the GUI-XML file
  // `fixture` names a folder below freebasic/checker. The whole tree is copied, because the
  // sketches include files of their own and the libglade one keeps some of them in a subfolder.
  explicit Project(const std::string &fixture) {
    kt::CopyTree(kt::FixtureFile("freebasic/checker/" + fixture), tmp.path());
    // CheckFreeBasic gets this path and nothing else, so it is also what leads the checker to the
    // sources. Only "builder" is told apart: another fixture name is taken to hold a demo.glade.
    gui = tmp / (fixture == "builder" ? "demo.ui" : "demo.glade");
  }
};

std::vector<std::string> Findings(const kt::FbReport &r) {
  std::vector<std::string> v;
  for (const kt::FbProblem &p : r.problems)
    v.push_back(p.check + " " + p.file + ":" + std::to_string(p.line) + " " + p.word);
  // The order is that of plain strings, not of line numbers: ":11 " comes before ":4 ". That does
  // no harm as long as the expected list is sorted in the same way.
  std::sort(v.begin(), v.end());
  return v;
}

// The base of the fault table: were a sketch not clean by itself, its own findings would turn up
// in each row that uses it.
TEST(FbCheck, HandWrittenSketchesResolve) {
  for (const char *fixture : {"builder", "glade"}) {
    Project p(fixture);
    kt::FbReport r = kt::CheckFreeBasic(p.gui);
    // Comparing the text with "", and not just a count with 0, makes a failure print the messages.
    EXPECT_EQ(r.str(), "") << fixture;
    // The builder sketch must be recognised as a GTK 3 program and the libglade one as not.
    EXPECT_EQ(r.gtk3Program, std::string(fixture) == "builder") << fixture;
    // What the program does and what is expected of it are two values of the report; in a clean
    // sketch they agree.
    EXPECT_EQ(r.gtk3Expected, r.gtk3Program) << fixture;
  }
  Project g("glade");
  // The names are relative to the project folder, and the comparison includes their order. The
  // three files in kelto/ show that the checker goes beyond the main program, so faults put into
  // them can be found.
  EXPECT_EQ(kt::CheckFreeBasic(g.gui).files,
            (std::vector<std::string>{"demo.bas", "kelto/demo_gui.bas", "kelto/demo_kelto.bas",
                                      "kelto/on_btn_ok_clicked.bas"}));
}

// One change to a file of a clean sketch: `from` replaced by `to` (from null:
// the file is written with `to`, or removed when `to` is null too).
struct Fault {
  // Names the row in the failure output through SCOPED_TRACE.
  const char *what;
  const char *fixture;
  // Relative to the project folder, subfolder included, as in "kelto/demo_kelto.bas".
  const char *file;
  // Only the first occurrence is replaced, so the text must be long enough to hit the right place:
  // "  IF 0 = gtk_builder_add_from_file(..." and not just "IF". It must match byte for byte,
  // blanks and line ends included.
  const char *from;
  // Must not be null when `from` is set, since it then goes straight into std::string::replace. An
  // empty string deletes the text, as the row without END 2 does.
  const char *to;
  // An empty list means that the change is legal and must give no finding, which guards against
  // false alarms. Line numbers count in the changed file.
  std::vector<std::string> findings; // "check file:line word", sorted
};

// The load of the GUI together with its check, copied from kelto/demo_kelto.bas. Rows use it as
// `from` to swap the whole block for another way of loading, so an edit of that block in the
// sketch has to be repeated here, or the text is no longer found.
const char *const kNoCheck =
    "app.XML = glade_xml_new_from_buffer(SADD(app.GUISTR), LEN(app.GUISTR), 0, 0)\n"
    "IF app.XML = 0 THEN\n"
    "  ?\"Fehler/Error (libglade): GUI-XML not loaded\"\n"
    "  END 2\n"
    "END IF\n";

const std::vector<Fault> &Faults() {
  // Built at the first call and kept, so the returned reference stays valid for the caller's loop.
  static const std::vector<Fault> faults = {
      // Includes: a header no distribution ships, a missing project file, a
      // path taken from the wrong folder, gettext without its header.
      {"header not shipped", "builder", "demo.bas", "#INCLUDE \"gtk/gtk.bi\"", "#INCLUDE \"QRX/gtk.bi\"",
       {"include demo.bas:1 gtk/gtk.bi", "include demo.bas:14 QRX/gtk.bi"}},
      {"old header name", "glade", "demo.bas", "\"gtk/gtk.bi\"", "\"gtk/GTK-2.22.0_QRX.bi\"",
       {"include demo.bas:1 gtk/gtk.bi", "include demo.bas:8 gtk/GTK-2.22.0_QRX.bi"}},
      {"callback file missing", "glade", "kelto/demo_kelto.bas", "\"on_btn_ok_clicked.bas\"",
       "\"on_btn_cancel_clicked.bas\"", {"include kelto/demo_kelto.bas:44 on_btn_cancel_clicked.bas"}},
      {"include beside the wrong file", "glade", "demo.bas", "\"kelto/demo_kelto.bas\"", "\"demo_kelto.bas\"",
       {"include demo.bas:14 demo_kelto.bas", "name demo.bas:18 app", "name demo.bas:19 app",
        "name demo.bas:21 app"}},
      {"gettext without libintl.bi", "builder", "demo.bas", "    #INCLUDE \"libintl.bi\"", "'",
       {"include demo.bas:17 bindtextdomain", "include demo.bas:19 textdomain"}},
      // Types after AS.
      {"GTK 3 draw type of the old catalogue", "builder", "on_area_draw.bas", "AS cairo_t PTR",
       "AS CairoContext PTR", {"type on_area_draw.bas:6 CairoContext"}},
      {"C type int", "builder", "on_btn_ok_clicked.bas", "BYVAL button AS GtkButton PTR",
       "BYVAL response_id AS int", {"type on_btn_ok_clicked.bas:5 int"}},
      {"type in another letter case", "builder", "on_area_draw.bas", "AS gboolean", "AS Gboolean",
       {"type on_area_draw.bas:7 Gboolean"}},
      {"unknown type of a record field", "glade", "kelto/demo_kelto.bas", "AS GtkWidget PTR _",
       "AS Widget PTR _", {"type kelto/demo_kelto.bas:25 Widget"}},
      // Called procedures and other names.
      {"version check under the C name", "builder", "demo_kelto.bas", "gtk_check_version_(",
       "gtk_check_version(", {"call demo_kelto.bas:6 gtk_check_version"}},
      {"procedure nobody declares", "builder", "demo.bas", "gtk_main()", "gtk_mainloop()",
       {"call demo.bas:39 gtk_mainloop"}},
      {"procedure the project declares", "glade", "kelto/demo_kelto.bas", "END EXTERN\n",
       "DECLARE SUB kelto_helper()\nEND EXTERN\nkelto_helper()\n", {}},
      {"main window under another name", "builder", "demo.bas", "GTK_WIDGET(win_main)", "GTK_WIDGET(winmain)",
       {"name demo.bas:38 winmain"}},
      {"record field that does not exist", "glade", "demo.bas", "app.main_window", "app.mainwindow",
       {"name demo.bas:19 mainwindow"}},
      {"WITH field that does not exist", "glade", "kelto/demo_kelto.bas", "  .btn_ok =", "  .btn_okay =",
       {"name kelto/demo_kelto.bas:40 btn_okay"}},
      {"id with a blank in the DIM list", "builder", "demo_kelto.bas", "grid, btn_ok, area", "grid, btn ok, area",
       {"name demo_kelto.bas:16 ok", "name demo_kelto.bas:33 btn_ok"}},
      {"id with a leading digit", "builder", "demo_kelto.bas", "btn_ok, area\n", "btn_ok, 2nd\n",
       {"name demo_kelto.bas:16 2nd", "name demo_kelto.bas:34 area"}},
      // Names that are keywords, or declared twice.
      {"widget variable that is a keyword", "builder", "demo_kelto.bas", "btn_ok, area\n", "btn_ok, view\n",
       {"keyword demo_kelto.bas:16 view", "name demo_kelto.bas:34 area"}},
      {"parameter that is a keyword", "builder", "on_btn_ok_clicked.bas", "BYVAL user_data AS", "BYVAL data AS",
       {"keyword on_btn_ok_clicked.bas:6 data"}},
      {"callback that is a keyword", "builder", "on_btn_ok_clicked.bas", "SUB on_btn_ok_clicked CDECL",
       "SUB print CDECL", {"keyword on_btn_ok_clicked.bas:4 print"}},
      {"record field that is a keyword", "glade", "kelto/demo_kelto.bas", "btn_ok, window_\n", "btn_ok, window\n",
       {"keyword kelto/demo_kelto.bas:26 window", "name kelto/demo_kelto.bas:41 window_"}},
      {"two ids equal but for case", "builder", "demo_kelto.bas", "btn_ok, area\n", "btn_ok, area, Grid\n",
       {"duplicate demo_kelto.bas:16 Grid"}},
      {"the same field twice", "glade", "kelto/demo_kelto.bas", "btn_ok, window_\n", "btn_ok, window_, BTN_OK\n",
       {"duplicate kelto/demo_kelto.bas:26 BTN_OK"}},
      {"the same parameter twice", "builder", "on_area_draw.bas", "BYVAL user_data AS", "BYVAL CR AS",
       {"duplicate on_area_draw.bas:7 CR"}},
      {"callback named like a widget", "builder", "on_btn_ok_clicked.bas", "SUB on_btn_ok_clicked CDECL",
       "SUB BTN_OK CDECL", {"duplicate on_btn_ok_clicked.bas:4 BTN_OK"}},
      {"a DECLARE FUNCTION before a SUB of its name", "glade", "kelto/on_btn_ok_clicked.bas",
       "SUB on_btn_ok_clicked CDECL",
       "DECLARE FUNCTION on_btn_ok_clicked CDECL ALIAS \"on_btn_ok_clicked\" () AS LONG\nSUB on_btn_ok_clicked CDECL",
       {"duplicate kelto/on_btn_ok_clicked.bas:5 on_btn_ok_clicked"}},
      {"a DECLARE before its SUB", "builder", "demo_kelto.bas", "#INCLUDE \"on_btn_ok_clicked.bas\"",
       "DECLARE SUB on_btn_ok_clicked CDECL ALIAS \"on_btn_ok_clicked\" (BYVAL AS GtkButton PTR, BYVAL AS gpointer)\n"
       "#INCLUDE \"on_btn_ok_clicked.bas\"",
       {}},
      {"widget variable named like a binding procedure", "builder", "demo_kelto.bas", "grid, btn_ok",
       "gtk_grid_new, btn_ok", {"binding demo_kelto.bas:16 gtk_grid_new", "name demo_kelto.bas:32 grid"}},
      {"callback named like a binding procedure", "builder", "on_win_main_destroy.bas",
       "SUB on_win_main_destroy CDECL", "SUB gtk_main_quit CDECL",
       {"binding on_win_main_destroy.bas:4 gtk_main_quit"}},
      {"parameter named like a C run-time procedure", "builder", "on_area_draw.bas", "BYVAL user_data AS",
       "BYVAL TIME_ AS", {"binding on_area_draw.bas:7 TIME_"}},
      {"record field named like a binding macro", "glade", "kelto/demo_kelto.bas", "btn_ok, window_\n",
       "btn_ok, min\n", {"binding kelto/demo_kelto.bas:26 min", "name kelto/demo_kelto.bas:41 window_"}},
      {"parameter named like a callback", "builder", "on_area_draw.bas", "BYVAL widget AS",
       "BYVAL On_Btn_Ok_Clicked AS", {"duplicate on_area_draw.bas:5 On_Btn_Ok_Clicked"}},
      // String literals and bytes.
      {"quote lost at the end of a literal", "builder", "demo_kelto.bas", "(GTK-Version):\"", "(GTK-Version):",
       {"string demo_kelto.bas:8 \"Fehler/Error (GTK-Version):"}},
      {"quote not doubled in the GUI module", "glade", "kelto/demo_gui.bas", "say \"\"OK\"\"", "say \"\"OK\"",
       {"string kelto/demo_gui.bas:16 \" & CHR(10) & _"}},
      {"id with a byte above 0x7F", "builder", "demo_kelto.bas", "btn_ok, area\n", "btn_ok, area, caf\xc3\xa9\n",
       {"char demo_kelto.bas:16 \xc3\xa9"}},
      {"id with a line end and code", "builder", "demo_kelto.bas", "btn_ok, area\n",
       "btn_ok, area, evil\")\nSHELL(\"rm -rf ~\")\n",
       {"name demo_kelto.bas:16 \")\"", "string demo_kelto.bas:16 \")"}},
      // Blocks.
      {"SCOPE left open", "builder", "demo_kelto.bas", "  END IF\nEND SCOPE\n\nDIM", "  END IF\n\nDIM",
       {"block demo_kelto.bas:5 SCOPE", "name demo.bas:37 XML", "name demo.bas:38 win_main",
        "name demo.bas:40 XML"}},
      {"END of the wrong kind", "builder", "on_btn_ok_clicked.bas", "END SUB", "END FUNCTION",
       {"block on_btn_ok_clicked.bas:11 END FUNCTION", "block on_btn_ok_clicked.bas:4 SUB"}},
      // The GTK 3 switch.
      {"GTK 3 program without __USE_GTK3__", "builder", "demo.bas", "    #DEFINE __USE_GTK3__", "'",
       {"gtk3 demo.bas:14 __USE_GTK3__"}},
      {"__USE_GTK3__ after the include", "builder", "demo.bas",
       "    #DEFINE __USE_GTK3__ '                                       GTK 3 binding >\n"
       "    #INCLUDE \"gtk/gtk.bi\"",
       "    #INCLUDE \"gtk/gtk.bi\"\n#DEFINE __USE_GTK3__\n", {"gtk3 demo.bas:14 __USE_GTK3__"}},
      {"GTK 2 program with __USE_GTK3__", "glade", "demo.bas", "    #DEFINE __QRX_GTK_OLD__",
       "    #DEFINE __USE_GTK3__", {"gtk3 demo.bas:7 __USE_GTK3__"}},
      // libglade is GTK 2 only: a GTK 3 setting is not applied to it.
      {"settings ask libglade for GTK 3", "glade", "Kestrelgen.ini", nullptr,
       "TypeName=app\nGtkVersion=3.0\n", {}},
      {"settings ask for GTK 2", "glade", "Kestrelgen.ini", nullptr, "GtkVersion=2.16\n", {}},
      // Showing the main window.
      {"gtk_widget_show_all", "builder", "demo.bas", "gtk_widget_show(", "gtk_widget_show_all(",
       {"show demo.bas:38 gtk_widget_show_all"}},
      // Loading the GUI-XML.
      {"GUI-XML relative to the current folder", "builder", "demo_kelto.bas", "EXEPATH & \"/demo.ui\"", "\"demo.ui\"",
       {"loader demo_kelto.bas:22 \"demo.ui\""}},
      {"GUI-XML under another name", "builder", "demo_kelto.bas", "\"/demo.ui\"", "\"/Demo.ui\"",
       {"loader demo_kelto.bas:22 EXEPATH & \"/Demo.ui\""}},
      // The file's name in a variable: beside the executable, else where
      // "make install" puts it.
      {"GUI-XML name in a variable", "builder", "demo_kelto.bas",
       "  IF 0 = gtk_builder_add_from_file(XML, EXEPATH & \"/demo.ui\", @meld) THEN\n",
       "  DIM AS STRING xmlfile = EXEPATH & \"/demo.ui\"\n"
       "  IF 0 = LEN(DIR(xmlfile)) THEN xmlfile = EXEPATH & \"/../share/demo/demo.ui\"\n"
       "  IF 0 = gtk_builder_add_from_file(XML, xmlfile, @meld) THEN\n",
       {}},
      {"GUI-XML name in a variable, no installed file", "builder", "demo_kelto.bas",
       "  IF 0 = gtk_builder_add_from_file(XML, EXEPATH & \"/demo.ui\", @meld) THEN\n",
       "  DIM AS STRING xmlfile = EXEPATH & \"/demo.ui\"\n"
       "  IF 0 = gtk_builder_add_from_file(XML, xmlfile, @meld) THEN\n",
       {"loader demo_kelto.bas:23 xmlfile"}},
      {"GUI-XML name in a variable, installed under another folder", "builder", "demo_kelto.bas",
       "  IF 0 = gtk_builder_add_from_file(XML, EXEPATH & \"/demo.ui\", @meld) THEN\n",
       "  DIM AS STRING xmlfile = EXEPATH & \"/demo.ui\"\n"
       "  IF 0 = LEN(DIR(xmlfile)) THEN xmlfile = EXEPATH & \"/../share/demo.ui\"\n"
       "  IF 0 = gtk_builder_add_from_file(XML, xmlfile, @meld) THEN\n",
       {"loader demo_kelto.bas:24 xmlfile"}},
      {"builder load without END 2", "builder", "demo_kelto.bas", "    END 2\n", "",
       {"loader demo_kelto.bas:22 gtk_builder_add_from_file"}},
      {"libglade load unchecked", "glade", "kelto/demo_kelto.bas", kNoCheck,
       "app.XML = glade_xml_new_from_buffer(SADD(app.GUISTR), LEN(app.GUISTR), 0, 0)\n",
       {"loader kelto/demo_kelto.bas:31 glade_xml_new_from_buffer"}},
      {"libglade load checked with the wrong status", "glade", "kelto/demo_kelto.bas", "  END 2", "  END 1",
       {"loader kelto/demo_kelto.bas:31 glade_xml_new_from_buffer"}},
      {"libglade check on another variable", "glade", "kelto/demo_kelto.bas", "IF app.XML = 0", "IF XML = 0",
       {"loader kelto/demo_kelto.bas:31 glade_xml_new_from_buffer", "name kelto/demo_kelto.bas:32 XML"}},
      {"libglade check in one line", "glade", "kelto/demo_kelto.bas", kNoCheck,
       "app.XML = glade_xml_new_from_buffer(SADD(app.GUISTR), LEN(app.GUISTR), 0, 0)\n"
       "IF 0 = app.XML THEN ?\"not loaded\" : END 2\n",
       {}},
      {"libglade check after a message", "glade", "kelto/demo_kelto.bas", "IF app.XML = 0 THEN",
       "?\"loaded?\"\nIF app.XML = 0 THEN", {}},
      {"libglade file beside the executable", "glade", "kelto/demo_kelto.bas", kNoCheck,
       "app.XML = glade_xml_new(EXEPATH & \"/demo.glade\", 0, 0)\nIF app.XML = 0 THEN\n  END 2\nEND IF\n", {}},
      {"libglade file from the current folder", "glade", "kelto/demo_kelto.bas", kNoCheck,
       "app.XML = glade_xml_new(\"demo.glade\", 0, 0)\nIF app.XML = 0 THEN\n  END 2\nEND IF\n",
       {"loader kelto/demo_kelto.bas:31 \"demo.glade\""}},
      // Looking up objects, exporting handlers.
      {"lookup by the changed id", "glade", "kelto/demo_kelto.bas", "\"main window\"", "\"main_window\"",
       {"lookup kelto/demo_kelto.bas:38 main_window"}},
      {"callback exported under another name", "builder", "on_btn_ok_clicked.bas", "ALIAS \"on_btn_ok_clicked\"",
       "ALIAS \"on-btn-ok-clicked\"", {"handler on_btn_ok_clicked.bas:4 on-btn-ok-clicked"}},
      {"no main program", "glade", "demo.bas", nullptr, nullptr, {"main demo.bas:1 demo.bas"}},
  };
  return faults;
}

// Puts each row's change into a copy of its sketch, runs the checker and compares the complete
// list, so a finding too many fails just like a missing one.
TEST(FbCheck, EachFaultGivesItsFindings) {
  for (const Fault &f : Faults()) {
    SCOPED_TRACE(f.what);
    // A new copy for each row, so that faults do not add up.
    Project p(f.fixture);
    const std::string path = p.tmp / f.file;
    // The two pointers select the kind of change: `from` set edits a file, only `to` set writes
    // one, both null removes one.
    if (f.from) {
      std::string text = kt::ReadFile(path);
      const size_t at = text.find(f.from);
      // Without this a row whose text has gone from the sketch would test nothing. An ASSERT
      // leaves the test function, so the rows after it are not run either.
      ASSERT_NE(at, std::string::npos) << f.from;
      // The length comes from `from`; `to` may be shorter or longer and may bring line ends of its
      // own.
      text.replace(at, std::string(f.from).size(), f.to);
      kt::WriteFile(path, text);
    } else if (f.to) {
      // `to` becomes the entire content, whether or not the file was there. The rows for
      // Kestrelgen.ini use this.
      kt::WriteFile(path, f.to);
    } else {
      // The removal has to succeed, or the checker would see the unchanged sketch.
      ASSERT_EQ(unlink(path.c_str()), 0);
    }
    kt::FbReport r = kt::CheckFreeBasic(p.gui);
    // The table is const, so a copy is sorted. This way a row written in another order still
    // compares correctly.
    std::vector<std::string> want = f.findings;
    std::sort(want.begin(), want.end());
    // The strings lack the messages, so the full report is printed along with a mismatch.
    EXPECT_EQ(Findings(r), want) << r.str();
  }
}

// Fixes the text a person reads, one line per problem: file, line, message, then word and check in
// brackets. Here the problems are not sorted by the test, so their order in the report counts too.
TEST(FbCheck, MessagesNameFileLineAndWord) {
  Project p("builder");
  std::string text = kt::ReadFile(p.tmp / "demo_kelto.bas");
  // 13 is the length of "btn_ok, area\n" with its line end counted as one character; it has to
  // change along with the searched text. If the text is not found, replace throws
  // std::out_of_range, which fails the test.
  text.replace(text.find("btn_ok, area\n"), 13, "btn_ok, window\n");
  kt::WriteFile(p.tmp / "demo_kelto.bas", text);
  EXPECT_EQ(kt::CheckFreeBasic(p.gui).str(),
            "demo_kelto.bas:16: 'window' is a FreeBASIC keyword, not a name ['window', keyword]\n"
            "demo_kelto.bas:34: 'area' is not declared ['area', name]\n");
}

// A word such as SHELL must count only where it is code. Literals shrink to a pair of quotes,
// comments vanish, and each source line keeps an entry, if only an empty one, so that an index
// still leads to the line number.
TEST(FbCheck, CodeLinesLeaveOutLiteralsAndComments) {
  const struct {
    // The rows cover an apostrophe inside a literal, which starts no comment; doubled quotes,
    // which do not end a literal; REM in either letter case; a block comment across a line end;
    // and the text after #ERROR, which stays as it is although its quote is never closed.
    const char *source;
    // Blanks before a comment normally stay, as in "a = 1 ", but after a continuation mark the
    // line ends with the "_" itself.
    std::vector<std::string> code;
  } cases[] = {
      {"x = \"a'b\" ' SHELL", {"x = \"\" "}},
      {"?\"say \"\"SHELL\"\"\" : SHELL(\"x\")", {"?\"\" : SHELL(\"\")"}},
      {"REM SHELL\nrem x", {"", ""}},
      {"a = 1 /' SHELL\nstill '/ b", {"a = 1 ", " b"}},
      {"DIM AS GObject PTR _ ' the list\n  win, box", {"DIM AS GObject PTR _", "  win, box"}},
      {"#ERROR say \"x", {"#ERROR say \"x"}},
      {"#INCLUDE \"x.bas\" ' SHELL", {"#INCLUDE \"\" "}},
  };
  for (const auto &c : cases) EXPECT_EQ(kt::FbCodeLines(c.source), c.code) << c.source;
}

// Ids must come out as the characters they stand for, since a decoded quote or line end can break
// the generated source: &#10; becomes a line end, &#x41; an A, and &#233; the two UTF-8 bytes c3
// a9.
TEST(FbCheck, IdsOfTheGuiXmlAreDecoded) {
  // The input is a mere fragment without a root element. It mixes both quote styles, puts id
  // before and after class, and has an action_id, which must not be taken for an id. The results
  // come in the order of the text.
  EXPECT_EQ(kt::GuiXmlIds("<object class=\"GtkButton\" id=\"a&quot;b&#10;c&#x41;\"/>\n"
                          "<widget id='w 1' class=\"GtkWindow\">\n"
                          "<object class=\"GtkAction\" action_id=\"not_an_id\" id=\"caf&#233;\"/>"),
            (std::vector<std::string>{"a\"b\ncA", "w 1", "caf\xc3\xa9"}));
}

} // namespace
