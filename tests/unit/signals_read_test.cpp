// Unit tests of the signal definition reader: small crafted files, each read
// with LF and with CR LF line ends, the log lines of the constructor, and the
// class file read beside a definition file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Kestrelgen.h"
#include "testsupport.h"

namespace {

using ENTRIES = std::vector<std::pair<std::string, std::string>>;

// Reads file name inside dir through the constructor, with the log captured.
struct Reading {
  // Owned by the result, so the catalogue outlives the captured streams and the change of folder.
  std::unique_ptr<SIGDATA> sig;
  std::string log;
  // APP.FAILED as the constructor left it, taken before the old value is put back.
  bool failed = false;
};

// Sends both output streams of APP into memory, runs the constructor inside dir and restores the
// global state. The folder is changed because the name is passed without a path and appears in
// that form in the log.
Reading Read(const std::string &dir, const std::string &name) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *sink = open_memstream(&buf, &len);
  FILE *oldout = APP.TERMOUT;
  const uint32_t oldflags = APP.UIFLAGS;
  const bool oldcolours = APP.COLOURS, oldfailed = APP.FAILED;
  APP.TERMOUT = sink;
  APP.TERMERR = sink;
  APP.UIFLAGS = TERMINAL;
  // The logs are compared as whole texts, so no colour codes may be mixed in.
  APP.COLOURS = false;
  // Cleared first, so that a failure seen afterwards belongs to this reading and not to an earlier
  // one.
  APP.FAILED = false;
  const std::string here = CURRENTFOLDER();
  EXPECT_EQ(chdir(dir.c_str()), 0);
  Reading r;
  r.sig = std::make_unique<SIGDATA>(APP, name);
  // Goes back before the caller's temporary folder is removed, so the process never stays in a
  // deleted folder.
  EXPECT_EQ(chdir(here.c_str()), 0);
  r.failed = APP.FAILED;
  APP.TERMOUT = oldout;
  APP.TERMERR = stderr;
  APP.UIFLAGS = oldflags;
  APP.COLOURS = oldcolours;
  APP.FAILED = oldfailed;
  // Closing flushes the stream and gives buf and len their final values, so it has to come before
  // the log is copied. The buffer belongs to the caller of open_memstream and is freed after that.
  std::fclose(sink);
  r.log.assign(buf, len);
  std::free(buf);
  return r;
}

// Lists every definition with its key. A key with several definitions is visited once for each,
// and PO_ gives all its references in one string. The number of entries already stored under that
// key selects the right one: at the third "toggled", seen is 2 and the reference is read at offset
// 8.
ENTRIES Entries(const SIGDATA &sig) {
  ENTRIES out;
  sig.FOREACH([&](std::string &key) {
    std::string pos = sig.PO_(key, 1);
    size_t seen = 0;
    for (const auto &e : out) seen += e.first == key;
    out.push_back({key, sig.DEFINITION(GETINT4(pos, 4 * seen))});
    return 0;
  });
  return out;
}

// Puts a CR before each line feed, so one crafted text serves for both kinds of line ends.
std::string CRLF(const std::string &s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// One crafted file with the entries expected from it, in catalogue order.
struct Case {
  const char *what;
  std::string file;
  ENTRIES want;
};

// One signal in the manual's layout, spread over several lines. Other cases append it or put it
// first to see that damaged text nearby leaves it readable.
const std::string kClicked =
    "The \"clicked\" signal\nvoid\nuser_function (GtkButton *button,\n"
    "               gpointer   user_data)\n";

TEST(SignalsRead, CraftedFiles) {
  // The property case shows how the reader searches: after the name "label" it looks for the next
  // word "signal", which is the one in the heading of "clicked". So "label" gets that definition
  // and "clicked" has no entry of its own. Where the file ends early, a name followed by "signal"
  // still gives an entry with empty fields, while a name without it gives none.
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"no heading marker", "Signals of nothing.\nvoid user_function (GtkButton *b, gpointer d)\n",
       {}},
      {"void signal, the manual's layout", kClicked,
       {{"clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data"}}},
      {"gboolean signal, other text around it",
       "Header text (with parentheses).\n\nThe \"button-press-event\" signal\n"
       "gboolean\nuser_function (GtkWidget      *widget,\n"
       "               GdkEventButton *event,\n               gpointer        user_data)\n"
       "Flags: Run Last\n",
       {{"button_press_event",
         "gboolean\tGtkWidget PTR\twidget\tGdkEventButton PTR\tevent\tgpointer\tuser_data"}}},
      {"three classes, one key",
       "The \"toggled\" signal void user_function (GtkToggleButton *b, gpointer d)\n"
       "The \"toggled\" signal void user_function (GtkCellRendererToggle *r, gchar *path, "
       "gpointer d)\n"
       "The \"toggled\" signal void user_function (GtkToggleAction *a, gpointer d)\n",
       {{"toggled", "\tGtkToggleButton PTR\tb\tgpointer\td"},
        {"toggled", "\tGtkCellRendererToggle PTR\tr\tgchar PTR\tpath\tgpointer\td"},
        {"toggled", "\tGtkToggleAction PTR\ta\tgpointer\td"}}},
      {"star right before the line break",
       "The \"create-window\" signal\nGtkNotebook*\nuser_function (GtkNotebook *n, "
       "GtkWidget *page, gint x, gint y, gpointer user_data)",
       {{"create_window", "GtkNotebook PTR\tGtkNotebook PTR\tn\tGtkWidget PTR\tpage\tgint\tx"
                          "\tgint\ty\tgpointer\tuser_data"}}},
      {"TAB and star as the marker's blank; void * is void",
       "The \"a\" signal gboolean\tuser_function (GtkA *a, gpointer u)\n"
       "The \"b\" signal GtkWidget *user_function (GtkB *b, gpointer u)\n"
       "The \"c\" signal void *\nuser_function (GtkC *c, gpointer u)\n",
       {{"a", "gboolean\tGtkA PTR\ta\tgpointer\tu"},
        {"b", "GtkWidget PTR\tGtkB PTR\tb\tgpointer\tu"},
        {"c", "\tGtkC PTR\tc\tgpointer\tu"}}},
      {"multi-word return and parameter types",
       "The \"path\" signal const gchar *\nuser_function (GtkX *x, const   gchar\t *path, "
       "gchar **argv, gpointer)",
       {{"path", "constgchar PTR\tGtkX PTR\tx\tconst gchar PTR\tpath\tgchar PTR PTR\targv"
                 "\tgpointer\tuser_data"}}},
      {"minus signs in names and types",
       "The \"-a-b--c\" signal Gtk-Ret user_function (Gtk-Foo *my-obj, gpointer u)",
       {{"_a_b__c", "Gtk_Ret\tGtk_Foo PTR\tmy_obj\tgpointer\tu"}}},
      {"a property heading takes the next signal's definition",
       "The \"label\" property\n  \"label\" gchar* : Read / Write\n" + kClicked +
           "The \"enter\" signal void user_function (GtkButton *b, gpointer u)\n",
       {{"label", "\tGtkButton PTR\tbutton\tgpointer\tuser_data"},
        {"enter", "\tGtkButton PTR\tb\tgpointer\tu"}}},
      {"file ends inside the parameters",
       kClicked + "The \"x\" signal void user_function (GtkButton *b,",
       {{"clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data"}, {"x", "\t"}}},
      {"file ends before the return type's marker", "The \"x\" signal void user_",
       {{"x", "\t"}}},
      {"file ends before the word signal", kClicked + "The \"x\" sig", {{"clicked",
        "\tGtkButton PTR\tbutton\tgpointer\tuser_data"}}},
      {"file ends inside the name", "The \"x", {}},
  };
  kt::TempDir dir;
  for (const Case &c : cases) {
    // Both runs must give the same entries, so a CR must never end up in a type or a name.
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (crlf ? " (CR LF)" : " (LF)"));
      kt::WriteFile(dir / "Signals9.def", crlf ? CRLF(c.file) : c.file);
      Reading r = Read(dir.path(), "Signals9.def");
      EXPECT_EQ(Entries(*r.sig), c.want);
      // AZ counts definitions and not different keys: the file with "toggled" three times gives 3.
      EXPECT_EQ(r.sig->AZ(), static_cast<int32_t>(c.want.size()));
      // The whole log is compared. There is no class file in the folder, so this also shows that
      // its absence is not reported.
      EXPECT_EQ(r.log, "Signals9.def >> " + std::to_string(c.want.size()) +
                           " definitions found!\n");
      EXPECT_FALSE(r.failed);
    }
  }
}

// A control character makes the catalogue refuse the name. Reading goes on with the next signal,
// and the count holds accepted definitions only.
TEST(SignalsRead, RefusedNameIsReportedAndCounted) {
  kt::TempDir dir;
  kt::WriteFile(dir / "Signals9.def", "The \"bad\x01name\" signal void user_function (GtkA *a, gpointer u)\n" +
                                          kClicked);
  Reading r = Read(dir.path(), "Signals9.def");
  // The report comes in the middle of the line with the file name and the count, which is why that
  // line is split.
  EXPECT_EQ(r.log, "Signals9.def\nundefined char (search) bad\x01name\n >> 1 definitions found!\n");
  EXPECT_EQ(r.sig->AZ(), 1);
  // Four bytes are exactly one reference, so "clicked" was entered once.
  EXPECT_EQ(r.sig->PO_("clicked", 1).size(), 4u);
}

// The constructor still delivers a usable object. The failure shows in the log and in APP.FAILED,
// while both the definitions and the classes stay empty.
TEST(SignalsRead, MissingFileLeavesAnEmptyCatalogue) {
  kt::TempDir dir;
  Reading r = Read(dir.path(), "Signals9.def");
  EXPECT_EQ(r.log, "Signals9.def >> Cannot open file: No such file or directory\n");
  EXPECT_EQ(r.sig->AZ(), 0);
  EXPECT_TRUE(r.sig->CLASSES.empty());
  EXPECT_TRUE(r.failed);
}

// The three readers share one SIGTEXT and move its AT forward, so they have to be called in the
// order name, return type, parameters. Here they run without the constructor, on text with CR LF
// line ends.
TEST(SignalsRead, ReadersContinueWhereThePreviousStopped) {
  const std::string text = "x The \"row-activated\" signal\r\nvoid\r\nuser_function (GtkTreeView *t,"
                           " GtkTreePath *p, gpointer u) rest";
  // Holds only pointers into text, which therefore must stay alive and unchanged while f is used.
  SIGTEXT f{text.data(), text.data() + text.size()};
  EXPECT_EQ(SIGDATA::READNAME(f), "row_activated");
  EXPECT_EQ(SIGDATA::READTYP(f), "");
  EXPECT_EQ(SIGDATA::READPAR(f), "GtkTreeView PTR\tt\tGtkTreePath PTR\tp\tgpointer\tu");
  // READPAR stops right behind the closing parenthesis. Making a string from AT works because the
  // text ends with a zero byte.
  EXPECT_EQ(std::string(f.AT), " rest");
  // An empty name tells the caller that no further signal follows.
  EXPECT_EQ(SIGDATA::READNAME(f), "");

  // Works in place and changes every minus sign, those at both ends included.
  std::string s = "-a-b-";
  SIGDATA::CHECKMINUS(s);
  EXPECT_EQ(s, "_a_b_");
}

// The name of the class file comes from replacing "Signals" in the file name and keeping the
// folder. "Signals/mine.def" has the word only in its folder, so it gives an empty name, which
// means no class file.
TEST(SignalsRead, ClassFileBesideTheDefinitionFile) {
  EXPECT_EQ(SIGDATA::CLASSFILE("Signals2.def"), "Classes2.def");
  EXPECT_EQ(SIGDATA::CLASSFILE("data/Signals3.def"), "data/Classes3.def");
  EXPECT_EQ(SIGDATA::CLASSFILE("Signals/mine.def"), "");
  EXPECT_EQ(SIGDATA::CLASSFILE("mine.def"), "");

  kt::TempDir dir;
  kt::WriteFile(dir / "Signals9.def", kClicked);
  // Each line holds a class, its parent and then its interfaces, parted by blanks or TABs. Comment
  // lines and empty lines are skipped, and line ends are mixed on purpose: a CR left over would
  // show in "GtkBuildable", the last word of its line.
  kt::WriteFile(dir / "Classes9.def",
                "# comment line\r\nGObject -\r\n\r\nGtkButton GtkBin AtkImplementorIface "
                "GtkBuildable\r\nGtkBin\tGtkContainer\nGtkEditable GInterface\n");
  Reading r = Read(dir.path(), "Signals9.def");
  EXPECT_EQ(r.log, "Signals9.def >> 1 definitions found!\n");
  ASSERT_EQ(r.sig->CLASSES.size(), 4u);
  // The minus sign in the file means "no parent" and is stored as an empty string.
  EXPECT_EQ(r.sig->CLASSES["GObject"].PARENT, "");
  EXPECT_EQ(r.sig->CLASSES["GtkButton"].PARENT, "GtkBin");
  EXPECT_EQ(r.sig->CLASSES["GtkButton"].IFACES,
            (std::vector<std::string>{"AtkImplementorIface", "GtkBuildable"}));
  EXPECT_EQ(r.sig->CLASSES["GtkBin"].PARENT, "GtkContainer");
  // GtkContainer has no line of its own but still belongs to the lineage as the parent of GtkBin;
  // the chain ends there. The interfaces of GtkButton come after all ancestors.
  EXPECT_EQ(r.sig->LINEAGE("GtkButton"),
            (std::vector<std::string>{"GtkButton", "GtkBin", "GtkContainer",
                                      "AtkImplementorIface", "GtkBuildable"}));
  // A class that the file does not know has a lineage of just itself, so a search can still
  // compare its own name.
  EXPECT_EQ(r.sig->LINEAGE("Unknown"), std::vector<std::string>{"Unknown"});
}

} // namespace
