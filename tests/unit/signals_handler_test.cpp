// Unit tests of the callback texts: SUB, FUNCTION and the standard parameter
// list, as GENHANDLER writes them from the handler list and the catalogue;
// parameter names that step aside from the binding's names and the
// callbacks', and types the binding lacks, with the comment that names them.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "Kestrelgen.h"
#include "testsupport.h"

namespace {

// Gives each test a small catalogue and an empty handler list inside the global APP, and puts the
// former ones back afterwards.
class SignalsHandler : public ::testing::Test {
protected:
  SIGDATA sig;
  // References of the definitions added by SetUp, as numbers, ready to be passed to Handler.
  int32_t clicked = 0, deleted = 0, text = 0, single = 0;
  std::string oldmark;
  SIGDATA *oldsig = nullptr;
  std::unique_ptr<REPDATA> oldhandlers;

  void SetUp() override {
    clicked = GETINT4(Add("clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data"));
    deleted = GETINT4(Add("delete_event", "gboolean\tGtkWidget PTR\twidget\tGdkEvent PTR"
                                          "\tevent\tgpointer\tuser_data"));
    text = GETINT4(Add("get_text", "gchar PTR\tGtkTextView PTR\tthing\tgpointer\tuser_data"));
    single = GETINT4(Add("one", "\tGtkTextView PTR\tthing"));
    oldmark = ERRMARK;
    // GENHANDLER writes this mark into each body. It is set to the text that kBody contains, so
    // the expected texts do not depend on what ran before.
    ERRMARK = "#ERROR Kestrelgen: insert code!";
    oldsig = APP.SIG;
    APP.SIG = &sig;
    // Moved out, not copied: the fixture owns the former list until TearDown hands it back.
    oldhandlers = std::move(APP.PROJECT.HANDLERS);
    APP.PROJECT.HANDLERS = std::make_unique<REPDATA>();
  }
  void TearDown() override {
    ERRMARK = oldmark;
    APP.SIG = oldsig;
    APP.PROJECT.HANDLERS = std::move(oldhandlers);
    // ParameterNamesStepAsideFromTakenNames fills this list. Left in place, its names would change
    // the parameter names in later tests.
    APP.PROJECT.ROUTINES.clear();
  }
  // Adds a definition and returns its reference as four bytes. PO_ gives the references of a key
  // one after another, so the last four bytes belong to the newest one, even if the key was there
  // before.
  std::string Add(const std::string &key, const std::string &value) {
    sig.ADD(key, value, 1);
    const std::string pos = sig.PO_(key, 1);
    return pos.substr(pos.size() - 4);
  }
  // Enters a callback the way a loaded project does: the name is the key and the reference to its
  // definition is the value, packed into four bytes.
  void Handler(const std::string &name, int32_t ref) {
    APP.PROJECT.HANDLERS->ADD(name, INT4(ref), 0);
  }
};

// The part between the head and the closing lines, the same for SUB and FUNCTION. A FUNCTION adds
// its RETURN line after it.
const std::string kBody =
    "\n"
    "' place your source code here / eigenen Quelltext hier einfuegen\n"
    "#ERROR Kestrelgen: insert code!\n"
    "\n";

TEST_F(SignalsHandler, StandardParameterList) {
  const std::string want =
      "SUB on_button1_clicked CDECL ( _\n"
      "  BYVAL widget AS GtkWidget PTR, _\n"
      "  BYVAL user_data AS gpointer) ' Standard-Parameterliste\n" +
      kBody + "END SUB\n";
  EXPECT_EQ(GENHANDLER(APP, "on_button1_clicked"), want); // not in the list
  Handler("on_button1_clicked", 0);
  EXPECT_EQ(GENHANDLER(APP, "on_button1_clicked"), want); // reference 0
  APP.PROJECT.HANDLERS->ADD("on_empty", "", 0);
  EXPECT_EQ(GENHANDLER(APP, "on_empty"),
            "SUB on_empty CDECL ( _\n"
            "  BYVAL widget AS GtkWidget PTR, _\n"
            "  BYVAL user_data AS gpointer) ' Standard-Parameterliste\n" +
                kBody + "END SUB\n");
  // A reference that leads nowhere in the current catalogue counts as none.
  Handler("on_far", 100000);
  EXPECT_NE(GENHANDLER(APP, "on_far").find("' Standard-Parameterliste"), std::string::npos);
  Handler("on_b_clicked", clicked);
  APP.SIG = nullptr;
  EXPECT_NE(GENHANDLER(APP, "on_b_clicked").find("' Standard-Parameterliste"),
            std::string::npos);
}

TEST_F(SignalsHandler, SubFromItsDefinition) {
  Handler("on_button1_clicked", clicked);
  EXPECT_EQ(GENHANDLER(APP, "on_button1_clicked"),
            "SUB on_button1_clicked CDECL ( _\n"
            "  BYVAL button AS GtkButton PTR, _\n"
            "  BYVAL user_data AS gpointer)\n" +
                kBody + "END SUB\n");
}

TEST_F(SignalsHandler, FunctionsAndTheirReturnTypes) {
  Handler("on_win_delete_event", deleted);
  EXPECT_EQ(GENHANDLER(APP, "on_win_delete_event"),
            "FUNCTION on_win_delete_event CDECL ( _\n"
            "  BYVAL widget AS GtkWidget PTR, _\n"
            "  BYVAL event AS GdkEvent PTR, _\n"
            "  BYVAL user_data AS gpointer) AS gboolean\n" +
                kBody +
                "RETURN 0 ' your value here!\n"
                "\n"
                "END FUNCTION\n");
  Handler("on_text", text);
  EXPECT_EQ(GENHANDLER(APP, "on_text"),
            "FUNCTION on_text CDECL ( _\n"
            "  BYVAL thing AS GtkTextView PTR, _\n"
            "  BYVAL user_data AS gpointer) AS gchar PTR\n" +
                kBody + "RETURN 0 ' your value here!\n\nEND FUNCTION\n");
}

TEST_F(SignalsHandler, NamesWithMinusAndASingleParameter) {
  Handler("on-b-x", single);
  EXPECT_EQ(GENHANDLER(APP, "on-b-x"),
            "SUB on_b_x CDECL ( _\n"
            "  BYVAL thing AS GtkTextView PTR)\n" +
                kBody + "END SUB\n");
}

// A parameter that would repeat a name of the binding (crt/time.bi's time_
// and clock, the macro min), a callback's name or an earlier parameter's
// takes the next free form; the lookup of the binding ignores case.
TEST_F(SignalsHandler, ParameterNamesStepAsideFromTakenNames) {
  const int32_t drop = GETINT4(Add("drag_drop", "gboolean\tGtkWidget PTR\twidget\tGdkDragContext PTR"
                                                "\tcontext\tgint\tMin\tguint\ttime\tguint\tclock"
                                                "\tgpointer\tTime__\tgpointer\tuser_data"));
  Handler("on_drop", drop);
  APP.PROJECT.ROUTINES = {"on_drop", "context"};
  EXPECT_EQ(GENHANDLER(APP, "on_drop"),
            "FUNCTION on_drop CDECL ( _\n"
            "  BYVAL widget AS GtkWidget PTR, _\n"
            "  BYVAL context_ AS GdkDragContext PTR, _\n"
            "  BYVAL Min_ AS gint, _\n"
            "  BYVAL time__ AS guint, _\n"
            "  BYVAL clock_ AS guint, _\n"
            "  BYVAL Time___ AS gpointer, _\n"
            "  BYVAL user_data AS gpointer) AS gboolean\n" +
                kBody + "RETURN 0 ' your value here!\n\nEND FUNCTION\n");
  EXPECT_EQ(FBFREENAME("remove", false), "remove_");
  EXPECT_EQ(FBFREENAME("ReName", true), "ReName_");
  EXPECT_EQ(FBFREENAME("button", true), "button");
  EXPECT_EQ(FBFREENAME("window", false), "window_");
  EXPECT_TRUE(FBBINDING("GTK_WIDGET", false) && FBBINDING("gtkwidget", true));
  EXPECT_FALSE(FBBINDING("gtk_widgetx", true));
  EXPECT_FALSE(FBBINDING("", false));
  // GTK 3 only, and GTK 2 only.
  EXPECT_TRUE(FBBINDING("GtkEventController", true) && !FBBINDING("GtkEventController", false));
  EXPECT_TRUE(FBBINDING("GtkFileChooserButton", false) && !FBBINDING("GtkFileChooserDefault", false));
}

// Types the binding lacks: a class becomes its nearest declared ancestor, an
// interface the type it requires, a class without one GObject, a pointer to
// an unknown type gpointer, an enum gint and flags guint; the comment at the
// end of the head line names the signal's type, also on the last line and
// for the return type.
TEST_F(SignalsHandler, TypesTheBindingLacksBecomeDeclaredOnes) {
  sig.CLASSES["GtkFancyButton"] = {"GtkNewButton", {}};
  sig.CLASSES["GtkNewButton"] = {"GtkButton", {}};
  sig.CLASSES["GtkButton"] = {"GtkBin", {}};
  sig.CLASSES["GtkLoner"] = {"-", {}};
  sig.CLASSES["GtkPadLike"] = {"GInterface", {"GdkDevice"}};
  const struct {
    const char *type, *head;
  } cases[] = {
      {"GtkFancyButton PTR", "GtkButton PTR"},
      {"const GtkFancyButton PTR", "const GtkButton PTR"},
      {"GtkPadLike PTR", "GdkDevice PTR"},
      {"GtkLoner PTR", "GObject PTR"},
      {"GtkUnknown PTR PTR", "gpointer PTR"},
      {"GdkDragCancelReason", "gint"},
      {"GdkNewFlags", "guint"},
      {"GdkNewMask", "guint"},
      {"GtkButton PTR", "GtkButton PTR"},
      {"gint", "gint"},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(FBHEADTYPE(&sig, c.type, false), c.head) << c.type;
  EXPECT_EQ(FBHEADTYPE(nullptr, "GtkFancyButton PTR", false), "gpointer");

  const int32_t fancy = GETINT4(Add("fancy", "GdkNewFlags\tGtkFancyButton PTR\tbutton\tgint\tn"
                                             "\tGdkDragCancelReason\treason"));
  Handler("on_fancy", fancy);
  EXPECT_EQ(GENHANDLER(APP, "on_fancy"),
            "FUNCTION on_fancy CDECL ( _\n"
            "  BYVAL button AS GtkButton PTR, _ ' real type / echter Typ: GtkFancyButton PTR\n"
            "  BYVAL n AS gint, _\n"
            "  BYVAL reason AS gint) AS guint ' real type / echter Typ: GdkDragCancelReason,"
            " GdkNewFlags\n" +
                kBody + "RETURN 0 ' your value here!\n\nEND FUNCTION\n");
}

// The second argument is put unchanged before every name. Input that is not made of full pairs
// still gives a list: an empty text counts as one empty pair, and a type without a name gets an
// empty name.
TEST(SignalsParList, Pairs) {
  EXPECT_EQ(GENPARLIST("", ""), "( AS )");
  EXPECT_EQ(GENPARLIST("A\ta", "_"), "(_a AS A)");
  EXPECT_EQ(GENPARLIST("A PTR\ta\tgpointer\tuser_data", " BYVAL "),
            "( BYVAL a AS A PTR, BYVAL user_data AS gpointer)");
  EXPECT_EQ(GENPARLIST("A\ta\tB", "-"), "(-a AS A,- AS B)");
}

TEST(SignalsParList, ReservedWordsOfFreeBasicGetAnUnderscore) {
  // "Width" shows that reserved words are found in any case while the parameter keeps its own
  // spelling.
  EXPECT_EQ(GENPARLIST("GtkWindow PTR\twindow\tguint\ttime\tgint\tWidth\tgpointer\tuser_data", " "),
            "( window_ AS GtkWindow PTR, time_ AS guint, Width_ AS gint, user_data AS gpointer)");
  for (const char *word : {"string", "type", "data", "end", "step", "select", "len", "abstract",
                           "CBool", "__fastcall", "Object"})
    EXPECT_TRUE(FBKEYWORD(word)) << word;
  // Words that only contain a reserved word, such as "objects" or "window_", are free. The latter
  // matters because it is the form a renamed parameter takes.
  for (const char *word : {"widget", "event", "user_data", "button", "x", "window_", "objects", ""})
    EXPECT_FALSE(FBKEYWORD(word)) << word;
}

// The compiler's own list, every word in upper and lower case.
TEST(SignalsParList, EveryWordOfTheCompilersListIsReserved) {
  const std::string list = kt::ReadFile(std::string(KESTRELGEN_TESTS_DIR) + "/freebasic/keywords.txt");
  // With an empty list the loop would check nothing, so a missing file has to stop the test here.
  ASSERT_FALSE(list.empty());
  size_t words = 0;
  for (size_t p = 0, e; p < list.size(); p = e + 1) {
    e = list.find('\n', p);
    // The last word counts even if no line break follows it; p then becomes size + 1 and ends the
    // loop.
    if (e == std::string::npos) e = list.size();
    std::string word = list.substr(p, e - p);
    if (word.empty()) continue;
    ++words;
    EXPECT_TRUE(FBKEYWORD(word)) << word;
    // The cast is needed because toupper is undefined for negative values, which a plain char may
    // hold.
    for (char &c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(FBKEYWORD(word)) << word;
  }
  // Guards against a list that was cut short, which the loop alone would accept.
  EXPECT_GT(words, 300u);
}

} // namespace
