// Unit tests of the name checks: ids of the designer's making, and callback
// names that fbc and gas refuse (check mode and the coloured display).
#include <gtest/gtest.h>

#include <set>

#include "xml_support.h"

using xt::BLUE;
using xt::PLAIN;
using xt::RED;

TEST(XmlNames, DesignerMadeIds) {
  XMLDATA m;
  const struct {
    const char *cls, *id;
    int user;
  } cases[] = {
      {"GtkButton", "button1", 0}, {"GtkVBox", "vbox2", 0},
      {"GtkWindow", "window1", 0}, {"GtkLabel", "label3", 0},
      {"GtkButton", "Button", 0},  {"GtkButton", "BUTTON12", 0},
      {"GtkButton", "123", 0},     {"GtkButton", "", 0},
      {"GtkButton", "okButton", 1}, {"GtkVBox", "dialog_vbox1", 1},
      {"GtkButton", "gtkbutton1", 0}, // the whole class name, any case
      {"GtkButton", "xgtkbutton", 1}, // longer than the class name
      {"GtkEntry", "ent_name", 1},  {"GtkButton", "button1a", 1},
  };
  for (const auto &c : cases) EXPECT_EQ(m.USERNAME(c.cls, c.id), c.user) << c.cls << " " << c.id;
}

TEST(XmlNames, CheckModeCollectsRefusedNames) {
  xt::Session s;
  CODEBUF.clear();
  const char *passing[] = {"on_button1_clicked", "_x9", "", "Dim", "a"};
  for (const char *n : passing) {
    std::string t = n;
    s.P().CHECKHANDLERNAME(t, 1);
  }
  EXPECT_EQ(CODEBUF, "");
  const char *refused[] = {"1st_handler", "on-click", "on.click", "on click", "on_\xc3\xa4"};
  for (const char *n : refused) {
    std::string t = n;
    s.P().CHECKHANDLERNAME(t, 1);
  }
  EXPECT_EQ(CODEBUF, "\x01" "1st_handler\x01on-click\x01on.click\x01on click\x01on_\xc3\xa4");
  EXPECT_EQ(s.Take(), ""); // check mode writes nothing
  CODEBUF.clear();
}

TEST(XmlNames, DisplayModeColoursTheOffendingStretches) {
  xt::Session s(true);
  std::string list = "\x01on-click\x01" "2nd_btn";
  s.P().CHECKHANDLERNAME(list, 0);
  EXPECT_EQ(s.Take(), PLAIN + "\n  " + PLAIN + "on" + RED + "-" + PLAIN + "click\n  " + RED + "2" +
                          PLAIN + "nd_btn\n");
  // Several offending bytes in a row form one red stretch; a digit after them
  // starts a plain one.
  list = "\x01on..9x";
  s.P().CHECKHANDLERNAME(list, 0);
  EXPECT_EQ(s.Take(), PLAIN + "\n  " + PLAIN + "on" + RED + ".." + PLAIN + "9x\n");
  list = "\x01" "a b-";
  s.P().CHECKHANDLERNAME(list, 0);
  EXPECT_EQ(s.Take(), PLAIN + "\n  " + PLAIN + "a" + RED + " " + PLAIN + "b" + RED + "-\n");
}

TEST(XmlNames, FindValTakesAnAttributeValue) {
  EXPECT_EQ(XMLDATA::FINDVAL("<object class=\"GtkWindow\" id=\"main\">", " class=\""), "GtkWindow");
  EXPECT_EQ(XMLDATA::FINDVAL("<object class=\"GtkWindow\" id=\"main\">", "id=\""), "main");
  EXPECT_EQ(XMLDATA::FINDVAL("<object class=\"Gtk", " class=\""), "Gtk");
  EXPECT_EQ(XMLDATA::FINDVAL("<object>", "id=\""), "");
}

// The FreeBASIC name of a handler's callback: bytes a name cannot hold
// become "_", a leading digit gets one before it, a name without letter or
// digit "on" before it, at most 64 characters; a taken name gets "_", then
// "_2", "_3" ...
TEST(XmlNames, CallbackRoutineOfAnyHandlerName) {
  const std::set<std::string> taken = {"close", "connect", "on_ok", "on_ok_", "x", "x_", "x_2"};
  auto istaken = [&](const std::string &n) { return taken.count(n) != 0; };
  const struct {
    std::string handler, routine;
  } cases[] = {
      {"on_button1_clicked", "on_button1_clicked"}, {"close", "close_"},
      {"window-root-quit", "window_root_quit"},     {"on_ok", "on_ok_2"},
      {"x", "x_3"},                                 {"2nd", "_2nd"},
      {"---", "on___"},                             {"gr\xC3\xBCn", "gr__n"},
      {"a\"b\\c\td", "a_b_c_d"},                    {"../up", "___up"},
      {std::string(100, 'a'), std::string(64, 'a')},
      // Cut to 64 before the letter: what is kept needs one of its own.
      {std::string(70, '~') + "on_ok", "on" + std::string(62, '_')},
  };
  for (const auto &c : cases) EXPECT_EQ(CALLBACKROUTINE(c.handler, istaken), c.routine) << c.handler;
}

// The functions of the C library and the others a sketched program loads are
// no callback's name, whichever build made the sketch: those the binding
// does not take are in the library table; a name of the design's own is not.
TEST(XmlNames, LibrarySymbolsAreTakenByTheBindingOrTheTable) {
  for (const char *name : {"connect", "send", "socket", "bind", "signal", "free", "malloc", "XOpenDisplay",
                           "g_module_open", "glade_xml_new", "gtk_grid_new", "gtk_widget_show_all"})
    EXPECT_TRUE(LIBRARYSYMBOL(name) || FBBINDING(name, false) || FBBINDING(name, true) || FBKEYWORD(name)) << name;
  for (const char *name : {"connect", "free", "XOpenDisplay", "sqrtf"}) EXPECT_TRUE(LIBRARYSYMBOL(name)) << name;
  for (const char *name : {"on_ok_clicked", "CONNECT", "connect_", "", "zzzz"})
    EXPECT_FALSE(LIBRARYSYMBOL(name)) << name;
}

// A text as a FreeBASIC string expression: printable ASCII in literals of at
// most 60 bytes, every other byte and the double quote by CHR(), four pieces
// a line.
TEST(XmlNames, StringExpressionHoldsAnyByte) {
  const struct {
    std::string text, expr;
  } cases[] = {
      {"on_ok", "\"on_ok\""},
      {"", "\"\""},
      {"a\"b", "\"a\" & CHR(34) & \"b\""},
      {"back\\slash", "\"back\\slash\""}, // no escapes in a plain literal
      {"\t\xC3\xA9", "CHR(9, 195, 169)"},
      {"'rem", "\"'rem\""},
      {std::string(61, 'x'), "\"" + std::string(60, 'x') + "\" & \"x\""},
      {"a\"b\"c\"d", "\"a\" & CHR(34) & \"b\" & CHR(34) & _\n  \"c\" & CHR(34) & \"d\""},
  };
  for (const auto &c : cases) EXPECT_EQ(FBSTRING(c.text, "  "), c.expr) << c.text;
  // A run of other bytes is cut into CHR() of 16 codes at most.
  const std::string many = FBSTRING(std::string(17, '\x01'), "");
  EXPECT_EQ(many, "CHR(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1) & CHR(1)");
}
