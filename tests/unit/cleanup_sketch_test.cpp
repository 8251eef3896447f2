// Unit tests of the untouched-sketch test of the clean-up: a callback file
// as the writer gives it (for any definition of the catalogue, with the
// comment block of any run) is a sketch; every change a user makes to it,
// down to a line end, makes it the user's.
#include <gtest/gtest.h>

#include "Kestrelgen.h"
#include "testsupport.h"

namespace {

class Sketch : public ::testing::Test {
protected:
  SIGDATA sig;
  int32_t clicked = 0, deleted = 0;
  SIGDATA *oldsig = nullptr;
  std::unique_ptr<REPDATA> oldhandlers;
  std::string oldmark, oldname, oldauth;

  void SetUp() override {
    sig.ADD("clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data", 1);
    clicked = GETINT4(sig.PO_("clicked", 1));
    sig.ADD("delete_event", "gboolean\tGtkWidget PTR\twidget\tGdkEvent PTR\tevent\tgpointer\tuser_data", 1);
    deleted = GETINT4(sig.PO_("delete_event", 1));
    oldsig = APP.SIG;
    APP.SIG = &sig;
    oldhandlers = std::move(APP.PROJECT.HANDLERS);
    APP.PROJECT.HANDLERS = std::make_unique<REPDATA>();
    oldmark = ERRMARK;
    ERRMARK = "#ERROR Kestrelgen: insert code!";
    oldname = APP.PROJECT.NAME;
    oldauth = APP.PROJECT.AUTH;
    APP.PROJECT.NAME = "order";
    APP.PROJECT.AUTH = "Jo Author";
  }
  void TearDown() override {
    APP.SIG = oldsig;
    APP.PROJECT.HANDLERS = std::move(oldhandlers);
    ERRMARK = oldmark;
    APP.PROJECT.NAME = oldname;
    APP.PROJECT.AUTH = oldauth;
  }

  // The file the generation run writes for handler, made with definition ref.
  std::string Written(const std::string &handler, int32_t ref) {
    return CALLBACKTOP(APP.PROJECT) + GENCALLBACK(APP, handler, ref);
  }
  static std::string Replace(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
};

} // namespace

// The handler is gone from the design (the handler list does not name it):
// the definition its head was written for is found in the catalogue.
TEST_F(Sketch, WhatTheWriterGivesIsASketchForAnyDefinition) {
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_ok_clicked", Written("on_ok_clicked", clicked)));
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_win_delete_event", Written("on_win_delete_event", deleted)));
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_other", Written("on_other", 0))); // the standard list
  EXPECT_TRUE(UNTOUCHEDSKETCH("on-dash", Written("on-dash", clicked)));
  // As an earlier version wrote it: exported under its own name.
  const std::string ok = Written("on_ok_clicked", clicked);
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_ok_clicked", Replace(Replace(ok, "CDECL (", "CDECL ALIAS \"on_ok_clicked\" ("),
                                                       "gpointer)\n", "gpointer) EXPORT\n")));
  // Written for the main window's destroy signal: it ends the program.
  const std::string quits = Replace(ok, "\n' place your source", "\n" + GENMAINQUIT() + "' place your source");
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_ok_clicked", quits));
  EXPECT_FALSE(UNTOUCHEDSKETCH("on_ok_clicked", Replace(quits, "gtk_main_quit()\n", "gtk_main_quit()\nPRINT 1\n")));
  const std::string other0 = Written("on_other", 0);
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_other", Replace(Replace(other0, "CDECL (", "CDECL ALIAS \"on_other\" ("),
                                                  ") ' Standard-Parameterliste", ") EXPORT ' Standard-Parameterliste")));
  // Written by another run: another time, another author, no author at all,
  // or an e-mail address and a web site besides.
  const std::string sketch = Written("on_ok_clicked", clicked);
  const size_t time = sketch.find("Generierung am") + 14;
  const size_t stampat = sketch.find_first_of("0123456789", time);
  std::string other = sketch;
  other.replace(stampat, 17, "2010-05-04, 14:07");
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_ok_clicked", other)) << other;
  APP.PROJECT.AUTH.clear();
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_ok_clicked", Written("on_ok_clicked", clicked)));
  APP.PROJECT.AUTH = "Someone Else";
  APP.PROJECT.MAIL = "se@example.org";
  APP.PROJECT.WEBS = "https://example.org";
  const std::string full = Written("on_ok_clicked", clicked);
  APP.PROJECT.MAIL.clear();
  APP.PROJECT.WEBS.clear();
  APP.PROJECT.AUTH = "Jo Author";
  EXPECT_TRUE(UNTOUCHEDSKETCH("on_ok_clicked", full));
}

// Whatever the user changed, the file is kept: the judgement errs on the
// side of the user's work.
TEST_F(Sketch, EveryChangeMakesItTheUsersFile) {
  const std::string s = Written("on_ok_clicked", clicked);
  const std::string mark = "#ERROR Kestrelgen: insert code!\n";
  struct Case {
    const char *what;
    std::string text;
  } cases[] = {
      {"code for the insert-code line", Replace(s, mark, "  PRINT \"hi\"\n")},
      {"code besides it", Replace(s, mark, mark + "  PRINT \"hi\"\n")},
      {"insert-code line removed", Replace(s, mark, "")},
      {"a comment of the user", Replace(s, "END SUB\n", "' to do: ask the server\nEND SUB\n")},
      {"a line after the end", s + "\n"},
      {"line ends made CR LF", kt::Crlf(s)},
      {"a parameter renamed", Replace(s, "BYVAL button AS", "BYVAL btn AS")},
      {"a note in the comment block", Replace(s, "' vvvv", "'< my notes\n' vvvv")},
      {"the comment block gone", s.substr(s.find("SUB on_ok_clicked"))},
      {"another routine's name", Replace(s, "SUB on_ok_clicked CDECL", "SUB on_ok CDECL")},
      {"an earlier version's head, changed",
       Replace(Replace(Replace(s, "CDECL (", "CDECL ALIAS \"on_ok_clicked\" ("), "gpointer)\n", "gpointer) EXPORT\n"),
               mark, "")},
      {"a byte order mark", "\xEF\xBB\xBF" + s},
      {"empty", ""},
  };
  for (const Case &c : cases) EXPECT_FALSE(UNTOUCHEDSKETCH("on_ok_clicked", c.text)) << c.what;
  // A sketch of another handler is no sketch of this one.
  EXPECT_FALSE(UNTOUCHEDSKETCH("on_cancel_clicked", s));
}

// Both kinds of run start a new project from the same values: the defaults
// a window writes at its first start are the model a terminal run starts
// from, so that reading them changes nothing.
TEST(NewProject, WindowDefaultsAreTheTerminalsBuiltInValues) {
  kt::TempDir dir;
  USERINT terminal, window;
  for (USERINT *ui : {&terminal, &window}) {
    ui->TERMOUT = ui->TERMERR = std::tmpfile();
    ui->PROJECT.UI = ui;
    ui->PROJECT.PATH = dir.path();
  }
  terminal.UIFLAGS = TERMINAL;
  window.UIFLAGS = WINDOW;
  const std::string here = CURRENTFOLDER();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  window.PROJECT.READINI(1); // no defaults file: the built-in values, and the file
  ASSERT_TRUE(kt::Exists(dir / "Kestrelgen.ini"));
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "after reading the written file" : "built in");
    const XMLDATA &t = terminal.PROJECT, &w = window.PROJECT;
    EXPECT_EQ(t.FLAGS, w.FLAGS);
    EXPECT_EQ(t.VERS, w.VERS);
    for (const std::string XMLDATA::*f : {&XMLDATA::AUTH, &XMLDATA::MAIL, &XMLDATA::WEBS, &XMLDATA::DESC,
                                          &XMLDATA::TYPENAME, &XMLDATA::GTKVERSION, &XMLDATA::LICE})
      EXPECT_EQ(t.*f, w.*f);
    EXPECT_EQ(terminal.UIFLAGS & ~TERMINAL, window.UIFLAGS & ~WINDOW);
    terminal.PROJECT.READINI(1, dir / "Kestrelgen.ini"); // as a new project's load takes it
  }
  EXPECT_EQ(chdir(here.c_str()), 0);
  std::fclose(terminal.TERMOUT);
  std::fclose(window.TERMOUT);
}
