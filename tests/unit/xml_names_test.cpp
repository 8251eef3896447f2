// Unit tests of the name checks: ids of the designer's making, and callback
// names that fbc and gas refuse (check mode and the coloured display).
#include <gtest/gtest.h>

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
