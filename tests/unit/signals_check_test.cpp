// Unit tests of the signal check: a signal is accepted when the catalogue
// defines it for the object's class, an ancestor or an interface of either;
// a class outside the hierarchy is reported as unknown; the scan lists both
// kinds in red with the object's id, class and signal and stays valid.
#include <gtest/gtest.h>

#include "testsupport.h"
#include "xml_support.h"

using xt::PLAIN;
using xt::RED;

namespace {

// A small hierarchy with definitions on several of its levels.
void Craft(SIGDATA &s) {
  s.CLASSES["GObject"] = {"", {}};
  s.CLASSES["GtkWidget"] = {"GObject", {"GtkBuildable"}};
  s.CLASSES["GtkBuildable"] = {"", {}};
  s.CLASSES["GtkActivatable"] = {"", {}};
  s.CLASSES["GtkEditable"] = {"", {}};
  s.CLASSES["GtkButton"] = {"GtkWidget", {"GtkActivatable"}};
  s.CLASSES["GtkToggleButton"] = {"GtkButton", {}};
  s.CLASSES["GtkEntry"] = {"GtkWidget", {"GtkEditable"}};
  s.CLASSES["GtkWindow"] = {"GtkWidget", {}};
  s.ADD("clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data", 1);
  s.ADD("toggled", "\tGtkToggleButton PTR\ttogglebutton\tgpointer\tuser_data", 1);
  s.ADD("toggled", "\tGtkCellRendererToggle PTR\tcell\tgchar PTR\tpath\tgpointer\tuser_data", 1);
  s.ADD("changed", "\tGtkEditable PTR\teditable\tgpointer\tuser_data", 1);
  s.ADD("button_press_event",
        "gboolean\tGtkWidget PTR\twidget\tGdkEventButton PTR\tevent\tgpointer\tuser_data", 1);
  s.ADD("sync_action_properties", "\tGtkActivatable PTR\tactivatable\tGtkAction PTR\taction"
                                  "\tgpointer\tuser_data", 1);
}

std::string Builder(const std::string &body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n"
         "  <requires lib=\"gtk+\" version=\"2.16\"/>\n" +
         body + "</interface>\n";
}

} // namespace

TEST(SignalsCheck, AgainstTheClassHierarchy) {
  SIGDATA s;
  Craft(s);
  using S = SIGDATA::SIGNALSTATE;
  const struct {
    const char *cls, *signal;
    S want;
  } cases[] = {
      {"GtkButton", "clicked", S::DEFINED},
      {"GtkToggleButton", "clicked", S::DEFINED},           // an ancestor's
      {"GtkToggleButton", "toggled", S::DEFINED},
      {"GtkButton", "toggled", S::UNDEFINED},               // a subclass's only
      {"GtkButton", "clickd", S::UNDEFINED},                // a typo
      {"GtkWindow", "clicked", S::UNDEFINED},               // another widget's
      {"GtkEntry", "changed", S::DEFINED},                  // an interface's
      {"GtkButton", "changed", S::UNDEFINED},
      {"GtkToggleButton", "sync-action-properties", S::DEFINED}, // an ancestor's interface
      {"GtkEntry", "button-press-event", S::DEFINED},       // "-" as "_"
      {"GtkEntry", "button_press_event", S::DEFINED},
      {"GtkButton", "notify", S::DEFINED},                  // GObject's own
      {"GtkButton", "notify::label", S::DEFINED},           // with a detail
      {"GtkButton", "clicked::x", S::DEFINED},
      {"GtkButton", "clickd::x", S::UNDEFINED},
      {"GtkButton", "", S::UNDEFINED},
      {"MyFancyWidget", "clicked", S::UNKNOWNCLASS},
      {"MyFancyWidget", "notify", S::UNKNOWNCLASS},
      {"", "clicked", S::UNKNOWNCLASS},                     // outside every object
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.cls) + "::" + c.signal);
    EXPECT_EQ(s.CHECKSIGNAL(c.cls, c.signal), c.want);
  }
  // Without a hierarchy nothing can be said, not even for a typo.
  SIGDATA bare;
  bare.ADD("clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data", 1);
  EXPECT_EQ(bare.CHECKSIGNAL("GtkButton", "clickd"), S::UNCHECKED);
  EXPECT_EQ(bare.CHECKSIGNAL("MyFancyWidget", "clicked"), S::UNCHECKED);
}

// An interface may require another (GtkCellEditable requires GtkEditable
// ...): a class that implements the first has the signals of both, read
// from a class file as the program reads its own.
TEST(SignalsCheck, InterfacesThatInterfacesRequireCount) {
  kt::TempDir dir;
  kt::WriteFile(dir / "Classes2.def", "# class parent interfaces\n"
                                      "GObject -\n"
                                      "GtkWidget GObject\n"
                                      "GtkRequired -\n"
                                      "GtkRequiring - GtkRequired\n"
                                      "GtkDeeper - GtkRequiring\n"
                                      "GtkImpl GtkWidget GtkRequiring\n"
                                      "GtkDeep GtkWidget GtkDeeper\n");
  SIGDATA s;
  ASSERT_TRUE(s.READCLASSES(dir / "Classes2.def"));
  s.ADD("required_sig", "\tGtkRequired PTR\trequired\tgpointer\tuser_data", 1);
  s.ADD("requiring_sig", "\tGtkRequiring PTR\trequiring\tgpointer\tuser_data", 1);
  using S = SIGDATA::SIGNALSTATE;
  for (const char *cls : {"GtkImpl", "GtkDeep"}) {
    SCOPED_TRACE(cls);
    EXPECT_EQ(s.CHECKSIGNAL(cls, "required-sig"), S::DEFINED);
    EXPECT_EQ(s.CHECKSIGNAL(cls, "requiring-sig"), S::DEFINED);
    EXPECT_EQ(SIGCLASSWORD(s.DEFINITION(GETINT4(s.FIND(cls, "required_sig")))), "GtkRequired");
  }
  EXPECT_EQ(s.CHECKSIGNAL("GtkWidget", "required-sig"), S::UNDEFINED);
}

TEST(SignalsCheck, ScanListsThemInRedAndStaysValid) {
  xt::LoadSession s(true);
  Craft(*s.ui.SIG2);
  // The window's own signal stands after its child object: it belongs to
  // the window. The same bad signal twice on one object is listed once;
  // a gtk_ handler and a signal without handler are checked too, since
  // GtkBuilder refuses the signal whatever it calls.
  s.Write("demo.ui", Builder(
      "<object class=\"GtkWindow\" id=\"win\">\n"
      "  <child><object class=\"GtkButton\" id=\"okButton\">\n"
      "    <signal name=\"clickd\" handler=\"on_ok\"/>\n"
      "    <signal name=\"clicked\" handler=\"on_ok2\"/>\n"
      "    <signal name=\"toggled\" handler=\"on_ok3\"/>\n"
      "  </object></child>\n"
      "  <signal name=\"clicked\" handler=\"gtk_main_quit\"/>\n"
      "  <signal name=\"clicked\" handler=\"\"/>\n"
      "  <signal name=\"notify::title\" handler=\"on_title\"/>\n"
      "  <child><object class=\"MyFancyWidget\" id=\"fancy\">\n"
      "    <signal name=\"sparkle\" handler=\"on_sparkle\"/>\n"
      "  </object></child>\n"
      "  <child><object class=\"GtkButton\" id=\"other\">\n"
      "    <signal name=\"clickd\" handler=\"on_ok\"/>\n"
      "    <signal name=\"clickd\" handler=\"on_other\"/>\n"
      "  </object></child>\n"
      "</object>\n"));
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_TRUE(s.P().FLAGS & XML_VALID);
  EXPECT_FALSE(s.ui.FAILED);
  // The callbacks are kept as before; on_ok gets the standard list.
  EXPECT_EQ(xt::Keys(*s.P().HANDLERS), "on_ok,on_ok2,on_ok3,on_title,on_sparkle,on_other");
  EXPECT_EQ(s.P().HANDLERS->REP("on_ok"), INT4(0));
  const std::string want =
      PLAIN + "Callbacks   : 6\n" + RED +
      "\nSignals their object's class does not have (GtkBuilder refuses them):\n" + PLAIN +
      // Where the first <signal> element of each stands: its line, and the
      // end of its start tag in that line.
      "demo.ui:6:44: " + RED + "okButton GtkButton::clickd\n" + PLAIN + "demo.ui:8:46: " + RED +
      "okButton GtkButton::toggled\n" + PLAIN + "demo.ui:10:51: " + RED + "win GtkWindow::clicked\n" +
      PLAIN + "demo.ui:17:44: " + RED + "other GtkButton::clickd\n" + RED +
      "Classes the signal catalogue does not know (their signals are not checked):\n" + PLAIN +
      "demo.ui:14:50: " + RED + "fancy MyFancyWidget::sparkle\n" + PLAIN + "\n" + PLAIN + "Folder ";
  EXPECT_NE(out.find(want), std::string::npos) << out;
}

TEST(SignalsCheck, LibgladeWidgetsAndRenamedCallbacksBeforeTheList) {
  xt::LoadSession s;
  Craft(*s.ui.SIG2);
  s.Write("demo.glade",
          "<?xml version=\"1.0\"?>\n<glade-interface>\n"
          "<widget class=\"GtkWindow\" id=\"main\">\n"
          "  <signal name=\"clickd\" handler=\"on-bad\"/>\n"
          "</widget>\n</glade-interface>\n");
  const std::string out = s.LoadFile("demo.glade");
  // One empty line between the two blocks, and one after the list.
  EXPECT_NE(out.find("  on-bad -> on_bad (on_bad.bas)\n\n"
                     "Signals their object's class does not have (GtkBuilder refuses them):\n"
                     "demo.glade:4:43: main GtkWindow::clickd\n\nFolder "),
            std::string::npos)
      << out;
}

TEST(SignalsCheck, GoodSignalsPassAndNothingIsCheckedWithoutHierarchy) {
  for (const bool hierarchy : {true, false}) {
    SCOPED_TRACE(hierarchy);
    xt::LoadSession s;
    Craft(*s.ui.SIG2);
    if (!hierarchy) s.ui.SIG2->CLASSES.clear();
    s.Write("demo.ui", Builder("<object class=\"GtkToggleButton\" id=\"tb\">\n"
                               "  <signal name=\"clicked\" handler=\"on_c\"/>\n"
                               "  <signal name=\"toggled\" handler=\"on_t\"/>\n"
                               "  <signal name=\"sparkle\" handler=\"on_s\"/>\n"
                               "</object>\n"));
    const std::string out = s.LoadFile("demo.ui");
    const std::string list = "Signals their object's class does not have (GtkBuilder refuses "
                             "them):\ndemo.ui:7:42: tb GtkToggleButton::sparkle\n\nFolder ";
    EXPECT_EQ(out.find(list) != std::string::npos, hierarchy) << out;
    EXPECT_EQ(out.find("Classes the"), std::string::npos) << out;
    EXPECT_EQ(s.P().SIGNALWARNINGS.size(), hierarchy ? 1u : 0u);
  }
}

// FILE:LINE:COLUMN names the file as the user spelled it, so that an editor
// finds it on a file system that tells case apart.
TEST(SignalsCheck, PlacesNameTheFileAsTheUserSpelledIt) {
  for (const char *file : {"MAIN.UI", "Demo.Ui", "demo.GTKBUILDER"}) {
    SCOPED_TRACE(file);
    xt::LoadSession s;
    Craft(*s.ui.SIG2);
    s.Write(file, Builder("<object class=\"GtkToggleButton\" id=\"tb\">\n"
                          "  <signal name=\"sparkle\" handler=\"on_s\"/>\n"
                          "</object>\n"));
    const std::string out = s.LoadFile(file);
    EXPECT_NE(out.find("\n" + std::string(file) + ":5:42: tb GtkToggleButton::sparkle\n"), std::string::npos) << out;
  }
}

TEST(SignalsCheck, TemplateDesignGetsNoSignalCheck) {
  xt::LoadSession s;
  Craft(*s.ui.SIG2);
  // A template is refused as a whole (GtkBuilder loads it only into its own
  // class): none of its signals, nor those of its children, is listed.
  s.Write("demo.ui", Builder("<template class=\"ExampleWindow\" parent=\"GtkWindow\">\n"
                             "  <signal name=\"button-press-event\" handler=\"on_press\"/>\n"
                             "  <signal name=\"sparkle\" handler=\"on_sparkle\"/>\n"
                             "  <child><object class=\"GtkButton\" id=\"btn\">\n"
                             "    <signal name=\"sparkle\" handler=\"on_btn_sparkle\"/>\n"
                             "  </object></child>\n"
                             "  <signal name=\"toggled\" handler=\"on_toggled\"/>\n"
                             "</template>\n"));
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_NE(out.find("a composite widget template"), std::string::npos) << out;
  EXPECT_EQ(out.find("Signals their"), std::string::npos) << out;
  EXPECT_EQ(out.find("Classes the"), std::string::npos) << out;
  EXPECT_TRUE(s.P().SIGNALWARNINGS.empty());
}
