// Unit tests of the GUI-XML scan and its analysis report: the worked example,
// the object, signal and requirement rules read from XML elements (format by
// the root element, attributes in any order, enclosing class, templates,
// comments, entities), the counts and colours of the report, malformed and
// missing files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_set>

#include "xml_support.h"

using xt::BLUE;
using xt::PLAIN;
using xt::RED;

namespace {

std::string Builder(const std::string &body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n" + body + "</interface>\n";
}

// gtk and main: the text of the GTK version line and the main window line.
std::string Report(const std::string &gtk, const std::string &main, int nw, int nc,
                   const std::string &folder, const std::string &tail) {
  return "demo.ui >> Read!\n\nRESULTS:\n GTK version: " + gtk + "\n main window: " + main +
         "\nnam. Widgets: " +
         std::to_string(nw) + "\nCallbacks   : " + std::to_string(nc) + "\nFolder " + folder + "/\n" +
         tail;
}

// Mixes ids that look designer-made for their class (vbox1 for GtkVBox, button1 for GtkButton)
// with one that does not (ent-name). The former are left out of the lists, although the signal of
// button1 still counts. That gives two named widgets, the main window and ent-name, and two
// callbacks.
const std::string WORKED = Builder(
    "  <requires lib=\"gtk+\" version=\"2.16\"/>\n"
    "  <object class=\"GtkWindow\" id=\"main\">\n"
    "    <signal name=\"destroy\" handler=\"on_main_destroy\"/>\n"
    "    <child>\n"
    "      <object class=\"GtkVBox\" id=\"vbox1\">\n"
    "        <child>\n"
    "          <object class=\"GtkButton\" id=\"button1\">\n"
    "            <signal name=\"clicked\" handler=\"on_button1_clicked\"/>\n"
    "          </object>\n"
    "        </child>\n"
    "        <child>\n"
    "          <object class=\"GtkEntry\" id=\"ent-name\"/>\n"
    "        </child>\n"
    "      </object>\n"
    "    </child>\n"
    "  </object>\n");

} // namespace

TEST(XmlScan, WorkedExample) {
  xt::LoadSession s;
  // A GTK 2 catalogue with two definitions of clicked; the hierarchy makes
  // the second (the button's own) the one for GtkButton.
  s.ui.SIG2->ADD("destroy", "\tGtkObject PTR\tobject\tgpointer\tuser_data", 1);
  s.ui.SIG2->ADD("clicked", "\tGtkToolButton PTR\ttoolbutton\tgpointer\tuser_data", 1);
  s.ui.SIG2->ADD("clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data", 1);
  s.ui.SIG2->CLASSES["GtkButton"] = {"GtkBin", {}};
  s.ui.SIG2->CLASSES["GtkWindow"] = {"GtkObject", {}};
  const std::string clicked = s.ui.SIG2->PO_("clicked", 1);
  ASSERT_EQ(clicked.size(), 8u);
  s.Write("Kestrelgen.ini", "GtkVersion=2.12\n");
  s.Write("demo.ui", WORKED);
  const std::string out = s.LoadFile("demo.ui");
  XMLDATA &m = s.P();
  EXPECT_EQ(m.GTKVERSION, "2.16");
  EXPECT_EQ(s.ui.SIG, s.ui.SIG2.get());
  EXPECT_EQ(m.MAINWINDOW, "main");
  EXPECT_EQ(xt::Ids(m.WIDGETS), "ent_name");
  EXPECT_EQ(xt::Ids(m.WIDGETIDS), "ent-name");
  EXPECT_EQ(xt::Keys(*m.HANDLERS), "on_main_destroy,on_button1_clicked");
  // Each handler keeps the definition that the lookup chose for its class.
  EXPECT_EQ(m.HANDLERS->REP("on_main_destroy"), INT4(1));
  EXPECT_EQ(m.HANDLERS->REP("on_button1_clicked"), clicked.substr(4));
  EXPECT_TRUE(m.FLAGS & XML_VALID);
  EXPECT_TRUE(m.FORMAT == XMLFORMAT::BUILDER);
  EXPECT_EQ(out, "\nLoad / analyse\n\nFolder " + s.dir.path() +
                     "\nKestrelgen.ini >> Read!\ndemo.bas >> not there yet (new)\n" +
                     Report("2.16 (the file's requirement)", "main (GtkWindow; the only window)", 2, 2, s.dir.path(),
                            "    existing: 0\n     changed: 0\n         new: 2 (to be written)\n"
                            "  deprecated: 0\n"
                            "to be written: demo_kelto.bas\nto be written: demo.bas\nDone!\n"));
}

TEST(XmlScan, ReportColoursAndExistingCallbacks) {
  xt::LoadSession s(true);
  s.Write("demo.ui", Builder("<object class=\"GtkWindow\" id=\"w\">\n"
                             "  <signal name=\"a\" handler=\"on_a\"/><signal name=\"b\" handler=\"on_b\"/>\n"
                             "  <signal name=\"c\" handler=\"on_c\"/><signal name=\"d\" handler=\"on_a\"/>\n"
                             "</object>\n"));
  // Its head is the one that would be written (the standard list, as the
  // catalogues are empty), so it counts as existing and not as changed.
  s.Write("on_b.bas", "' mine\nSUB on_b CDECL (BYVAL widget AS GtkWidget PTR, "
                      "BYVAL user_data AS gpointer)\nEND SUB\n");
  s.Write("demo.bas", "' main\n");
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_EQ(xt::Keys(*s.P().HANDLERS), "on_a,on_b,on_c"); // on_a once, its first signal
  const std::string tail = PLAIN + "Callbacks   : 3\n" + PLAIN + "Folder " + BLUE + s.dir.path() + "/\n" +
                           PLAIN + "    existing: " + BLUE + "1" + PLAIN + " (staying unchanged)\n" +
                           PLAIN + "     changed: " + PLAIN + "0\n" +
                           // New files are nothing wrong: not in red.
                           PLAIN + "         new: " + PLAIN + "2" + PLAIN + " (to be written)\n" +
                           PLAIN + "  deprecated: " + PLAIN + "0\n" + PLAIN + "to be written: " +
                           "demo_kelto.bas\n" + PLAIN + "    existing: " + BLUE + "demo.bas\n" + PLAIN +
                           "Done!\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST(XmlScan, ObjectRules) {
  xt::LoadSession s;
  s.Write("demo.ui", Builder(
      "<object class=\"GtkWindow\" id=\"main-win\">\n"
      " <child><object class=\"GtkButton\" id=\"button1\"/></child>\n"
      " <child><object class=\"GtkLabel\" id=\"label3\"/></child>\n"
      " <child><object class=\"GtkButton\" id=\"okButton\"/></child>\n"
      " <child internal-child=\"vbox\"><object class=\"GtkVBox\" id=\"dialog-vbox1\"/></child>\n"
      " <child><object id=\"quitBtn\"\n    class=\"GtkButton\"/></child>\n" // id first, two lines
      " <child><object class=\"GtkButton\" id=\"okButton\"/></child>\n"   // a repeat: an error
      " <child><object id=\"noclass\"/></child>\n"                          // no class: no object
      " <child><object class=\"\" id=\"emptyclass\"/></child>\n"
      "</object>\n"
      "<object class=\"GtkWindow\" id=\"window2\"/>\n"     // designer's name: not listed
      "<object class=\"GtkWindow\" id=\"prefs-win\"/>\n")); // a second window with a name
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_EQ(s.P().MAINWINDOW, "main_win");
  EXPECT_EQ(s.P().MAINWINDOWID, "main-win");
  EXPECT_EQ(xt::Ids(s.P().WIDGETS), "okButton,dialog_vbox1,quitBtn,prefs_win");
  EXPECT_EQ(xt::Ids(s.P().WIDGETIDS), "okButton,dialog-vbox1,quitBtn,prefs-win");
  EXPECT_EQ(IDCOUNT(s.P().WIDGETS), 4);
  // GtkBuilder refuses a file with an id twice: both places are said, as
  // FILE:LINE:COLUMN, and the run fails; the scan's results stand.
  EXPECT_TRUE(s.P().REFUSEDIDS.empty());
  ASSERT_EQ(s.P().DUPLICATEIDS.size(), 1u);
  EXPECT_NE(out.find("demo.ui:10:50: duplicate object id 'okButton' (first at demo.ui:6:50)\n"), std::string::npos)
      << out;
  EXPECT_TRUE(s.ui.FAILED);
  EXPECT_TRUE(s.P().FLAGS & XML_VALID);
}

// The place of an object whose start tag ends its line (the parser meets
// it only at the next byte): the end of the tag, on its own line.
TEST(XmlScan, RepeatedIdsOfTagsThatEndTheirLines) {
  xt::LoadSession s;
  s.Write("demo.ui", "<?xml version=\"1.0\"?>\n<interface>\n"
                     "  <object class=\"GtkWindow\" id=\"w\">\n"
                     "    <child>\n"
                     "      <object class=\"GtkVBox\" id=\"hbox6\">\r\n"
                     "        <child><object class=\"GtkLabel\" id=\"hbox6\">\n"
                     "        </object></child>\n"
                     "      </object>\n"
                     "    </child>\n"
                     "  </object>\n</interface>\n");
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_NE(out.find("demo.ui:6:52: duplicate object id 'hbox6' (first at demo.ui:5:43)\n"), std::string::npos)
      << out;
  EXPECT_TRUE(s.ui.FAILED);
  // The sketch is still written: the generation steps stay open.
  EXPECT_TRUE(s.P().FLAGS & XML_VALID);
  EXPECT_EQ(xt::Ids(s.P().WIDGETS), "hbox6");
}

// Ids become FreeBASIC names; ids that cannot be one are neither declared nor
// looked up, and are listed in red. Callback names that fbc cannot take get
// no callback (see the generation run), and are listed too.
TEST(XmlScan, NamesTheGeneratedProgramCanUse) {
  xt::LoadSession s;
  s.Write("demo.ui", Builder(
      "<object class=\"GtkWindow\" id=\"win&quot;)&#10;SHELL(&quot;rm -rf ~&quot;)'\">\n"
      " <signal name=\"destroy\" handler=\"print\"/>\n"
      " <child><object class=\"GtkButton\" id=\"error dialog\">\n"
      "  <signal name=\"clicked\" handler=\"OnQuit\"/>\n"
      "  <signal name=\"pressed\" handler=\"onquit\"/>\n"
      "  <signal name=\"released\" handler=\"on-click\"/>\n"
      "  <signal name=\"enter\" handler=\"a&quot;b\"/>\n"
      " </object></child>\n"
      " <child><object class=\"GtkEntry\" id=\"2nd.entry:x\"/></child>\n"
      " <child><object class=\"GtkLabel\" id=\"close\"/></child>\n"
      " <child><object class=\"GtkLabel\" id=\"Close_\"/></child>\n"   // close_ is taken
      " <child><object class=\"GtkLabel\" id=\"tab&#9;bed\"/></child>\n"
      " <child><object class=\"GtkLabel\" id=\"gr\xC3\xBC\xC3\x9F\"/></child>\n"
      " <child><object class=\"GtkLabel\" id=\"XML\"/></child>\n"     // the loader's name: XML_
      " <child><object class=\"GtkLabel\" id=\"onQuit\"/></child>\n"  // a callback's name
      " <child><object class=\"GtkLabel\" id=\"--\"/></child>\n"
      " <child><object class=\"GtkLabel\" id=\"label1\"/></child>\n"  // the designer's:
      " <child><object class=\"GtkLabel\" id=\"LABEL1\"/></child>\n"  // no names, no clash
      "</object>\n"));
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_EQ(s.P().MAINWINDOW, ""); // its id is refused: no main window is shown
  EXPECT_EQ(xt::Ids(s.P().WIDGETS), "error_dialog,_2nd_entry_x,close_,XML_");
  EXPECT_EQ(xt::Ids(s.P().WIDGETIDS), "error dialog,2nd.entry:x,close,XML");
  EXPECT_EQ(s.P().REFUSEDIDS,
            (std::vector<std::string>{"win\")\nSHELL(\"rm -rf ~\")'", "Close_", "tab\tbed",
                                      "gr\xC3\xBC\xC3\x9F", "onQuit", "--"}));
  EXPECT_TRUE(s.P().REFUSEDHANDLERS.empty());
  // Every handler gets a callback; those whose own name is taken (a
  // keyword, a name equal to an earlier one but for case, characters a name
  // cannot hold) one of another name, listed.
  EXPECT_NE(out.find("nam. Widgets: 4\nCallbacks   : 5\n\n"
                     "Callbacks named other than their handler:\n"
                     "  print -> print_ (print_.bas)\n  onquit -> onquit_ (onquit_.bas)\n"
                     "  on-click -> on_click (on_click.bas)\n  a\"b -> a_b (a_b.bas)\n\n"
                     "These ids cannot be declared in FreeBASIC code:\n"
                     "  win\")\\x0ASHELL(\"rm -rf ~\")'\n  Close_\n  tab\\x09bed\n"
                     "  gr\xC3\xBC\xC3\x9F\n  onQuit\n  --\n"
                     "Rename properly before further operation!\n\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    existing: 0\n     changed: 0\n         new: 5 (to be written)\n"),
            std::string::npos)
      << out;
}

// A name the sketch declares never repeats one that the binding (with the C
// run-time headers it includes) or the program itself declares: an object
// variable steps aside with underscores (time -> time__, as the binding has
// time_), a callback gets a name of its own that steps aside from both and
// from the objects' names; the lookup text stays the id.
TEST(XmlScan, NamesStepAsideFromTheBindingAndTheProgramsOwn) {
  const struct {
    const char *what, *file, *ini, *body;
    const char *widgets;           // the object names, main window first
    std::vector<std::string> refused; // handlers whose callback has another name
    const char *routines;          // the callbacks' names, lower case, sorted
  } cases[] = {
      {"GtkBuilder", "demo.ui", "",
       "<object class=\"GtkWindow\" id=\"time\">\n"
       " <signal name=\"drag-drop\" handler=\"remove\"/>\n"
       " <signal name=\"show\" handler=\"on_show\"/>\n"
       " <signal name=\"hide\" handler=\"Clock\"/>\n"
       " <signal name=\"map\" handler=\"meld\"/>\n"
       " <signal name=\"unmap\" handler=\"main\"/>\n"
       " <child><object class=\"GtkButton\" id=\"remove\"/></child>\n"
       " <child><object class=\"GtkLabel\" id=\"Min\"/></child>\n"
       " <child><object class=\"GtkLabel\" id=\"ctime\"/></child>\n"
       " <child><object class=\"GtkLabel\" id=\"rename\"/></child>\n"
       " <child><object class=\"GtkLabel\" id=\"glade_xml_get_widget\"/></child>\n"
       " <child><object class=\"GtkLabel\" id=\"app\"/></child>\n"
       "</object>\n",
       "time__,remove_,Min_,ctime_,rename_,glade_xml_get_widget_,app", {"remove", "Clock", "meld", "main"},
       "clock_,main_,meld_,on_show,remove_2"},
      {"a record", "demo.ui", "TypeName=app\n",
       "<object class=\"GtkWindow\" id=\"win\">\n"
       " <signal name=\"show\" handler=\"app\"/>\n"
       " <signal name=\"hide\" handler=\"APPDATA\"/>\n"
       " <signal name=\"map\" handler=\"on_map\"/>\n"
       " <child><object class=\"GtkLabel\" id=\"App\"/></child>\n"
       " <child><object class=\"GtkLabel\" id=\"appData\"/></child>\n"
       "</object>\n",
       "win,App_,appData_", {"app", "APPDATA"}, "app_2,appdata_2,on_map"},
      {"libglade", "demo.glade", "",
       "<widget class=\"GtkWindow\" id=\"win\">\n"
       " <signal name=\"show\" handler=\"GladeXML\"/>\n"
       " <signal name=\"hide\" handler=\"glade_xml_new\"/>\n"
       " <signal name=\"map\" handler=\"on_map\"/>\n"
       " <child><widget class=\"GtkLabel\" id=\"glade_xml_get_widget\"/></child>\n"
       " <child><widget class=\"GtkLabel\" id=\"gladexmlprivate\"/></child>\n"
       "</widget>\n",
       "win,glade_xml_get_widget_,gladexmlprivate_", {"GladeXML", "glade_xml_new"},
       "glade_xml_new_,gladexml_,on_map"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    xt::LoadSession s;
    if (*c.ini) s.Write("Kestrelgen.ini", c.ini);
    const bool glade = std::string(c.file) == "demo.glade";
    s.Write(c.file, glade ? "<?xml version=\"1.0\"?>\n<glade-interface>\n" + std::string(c.body) +
                                "</glade-interface>\n"
                          : Builder(c.body));
    const std::string out = s.LoadFile(c.file);
    const std::string widgets = s.P().MAINWINDOW + "," + xt::Ids(s.P().WIDGETS);
    EXPECT_EQ(widgets, c.widgets);
    EXPECT_EQ(s.P().MAINWINDOWID + "," + xt::Ids(s.P().WIDGETIDS),
              std::string(glade ? "win,glade_xml_get_widget,gladexmlprivate"
                                : *c.ini ? "win,App,appData"
                                         : "time,remove,Min,ctime,rename,glade_xml_get_widget,app"));
    EXPECT_EQ(s.P().RENAMED, c.refused);
    std::vector<std::string> routines(s.P().ROUTINES.begin(), s.P().ROUTINES.end());
    std::sort(routines.begin(), routines.end());
    std::string joined;
    for (const std::string &r : routines) joined += (joined.empty() ? "" : ",") + r;
    EXPECT_EQ(joined, c.routines);
    EXPECT_TRUE(s.P().REFUSEDIDS.empty());
    for (const std::string &h : c.refused) EXPECT_NE(out.find("\n  " + h + " -> "), std::string::npos) << out;
  }
}

// The binding a design's ids step aside from is that of the design's own
// GTK version, chosen by the file before its names are checked, also in the
// first load of a run (no catalogue was active before): GdkRGBA and
// GtkGridClass are types of GTK 3's binding only, GdkGC and GdkFont of GTK 2's
// only. Callbacks step aside from the names of both bindings, so that a
// project moved between GTK 2 and GTK 3 keeps its callback files.
TEST(XmlScan, NamesStepAsideFromTheBindingOfTheFilesGtkVersion) {
  const struct {
    const char *version, *widgets;
  } cases[] = {
      {"3.0", "win,gdkrgba_,gdkgc"},
      {"2.24", "win,gdkrgba,gdkgc_"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.version);
    xt::LoadSession s;
    ASSERT_EQ(s.ui.SIG, nullptr); // as at the start of a terminal run
    s.Write("demo.ui", Builder(std::string("<requires lib=\"gtk+\" version=\"") + c.version + "\"/>\n"
                               "<object class=\"GtkWindow\" id=\"win\">\n"
                               " <signal name=\"show\" handler=\"GtkGridClass\"/>\n"
                               " <signal name=\"hide\" handler=\"GdkFont\"/>\n"
                               " <child><object class=\"GtkLabel\" id=\"gdkrgba\"/></child>\n"
                               " <child><object class=\"GtkLabel\" id=\"gdkgc\"/></child>\n"
                               "</object>\n"));
    s.LoadFile("demo.ui");
    EXPECT_EQ(s.P().MAINWINDOW + "," + xt::Ids(s.P().WIDGETS), c.widgets);
    EXPECT_TRUE(s.P().REFUSEDCLASHES.empty());
    std::vector<std::string> routines(s.P().ROUTINES.begin(), s.P().ROUTINES.end());
    std::sort(routines.begin(), routines.end());
    EXPECT_EQ(routines, (std::vector<std::string>{"gdkfont_", "gtkgridclass_"}));
  }
}

// The program's own names (libglade's declarations aside, which repeat the
// binding's on purpose) are free in both bindings, and no keyword.
TEST(XmlScan, TheProgramsOwnNamesAreFree) {
  const std::unordered_set<std::string> builder = OWNNAMES(XMLFORMAT::BUILDER, "app");
  EXPECT_EQ(builder.count("appdata") + builder.count("app") + builder.count("meld"), 3u);
  for (const std::string &name : builder)
    for (bool gtk3 : {false, true}) EXPECT_FALSE(FBBINDING(name, gtk3) || FBKEYWORD(name)) << name;
  const std::unordered_set<std::string> glade = OWNNAMES(XMLFORMAT::LIBGLADE, "");
  // libglade's 14 and its connection's 4 for the record's 2 and GtkBuilder's
  // connection's 2.
  EXPECT_EQ(glade.size(), builder.size() - 4 + 18);
}

// A digit cannot start a FreeBASIC name: the name gets a leading "_", the
// lookup keeps the id. The generated program's own names (its loader, its
// GUI string, its constants), in any case, are neither an object's name nor
// a callback.
TEST(XmlScan, LeadingDigitsAndTheProgramsOwnNames) {
  const std::vector<std::string> own = {"xml", "guistr", "proj_name", "proj_desc", "proj_vers",
                                        "proj_year", "proj_auth", "proj_mail", "proj_webs",
                                        "proj_lice"};
  // As ids in one file, as handlers in another (so that neither is refused
  // for a clash with the other): GUIstr, PROJ_name, ...
  std::string ids = "<object class=\"GtkWindow\" id=\"w\">\n"
                    " <child><object class=\"GtkLabel\" id=\"0day\"/></child>\n"
                    " <child><object class=\"GtkLabel\" id=\"9lives\"/></child>\n";
  std::string handlers = "<object class=\"GtkWindow\" id=\"w\">\n";
  for (const std::string &name : own) {
    std::string mixed = name;
    for (size_t i = 0; i * 2 < mixed.size(); ++i)
      mixed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[i])));
    ids += " <child><object class=\"GtkLabel\" id=\"" + mixed + "\"/></child>\n";
    handlers += " <signal name=\"show\" handler=\"" + mixed + "\"/>\n";
  }
  xt::LoadSession s;
  s.Write("ids.ui", Builder(ids + "</object>\n"));
  s.Write("handlers.ui", Builder(handlers + "</object>\n"));
  s.LoadFile("ids.ui");
  std::vector<std::string> names, lookups;
  IDFOREACH(s.P().WIDGETS, [&](const std::string &n) { names.push_back(n); });
  IDFOREACH(s.P().WIDGETIDS, [&](const std::string &id) { lookups.push_back(id); });
  ASSERT_EQ(names.size(), lookups.size());
  std::map<std::string, std::string> nameOf;
  for (size_t i = 0; i < names.size(); ++i) nameOf[lookups[i]] = names[i];
  EXPECT_EQ(nameOf["0day"], "_0day") << xt::Ids(s.P().WIDGETIDS);
  EXPECT_EQ(nameOf["9lives"], "_9lives") << xt::Ids(s.P().WIDGETIDS);
  for (const std::string &n : names)
    EXPECT_EQ(std::count(own.begin(), own.end(), FBLOWER(n)), 0) << n << " declared";

  s.LoadFile("handlers.ui");
  std::set<std::string> renamed;
  for (const std::string &h : s.P().RENAMED) renamed.insert(FBLOWER(h));
  EXPECT_EQ(renamed, std::set<std::string>(own.begin(), own.end()));
  for (const std::string &r : s.P().ROUTINES) EXPECT_EQ(std::count(own.begin(), own.end(), r), 0) << r;
}

TEST(XmlScan, SignalRules) {
  xt::LoadSession s;
  s.Write("demo.ui", Builder(
      "<object class=\"GtkWindow\" id=\"w\">\n"
      "  <signal name=\"destroy\" handler=\"gtk_main_quit\"/>\n"       // GTK function
      "  <signal handler=\"on_w_delete\" name=\"delete-event\"/>\n"    // handler first
      "  <signal name=\"show\" handler=\"\"/>\n"                         // no handler
      "  <signal name=\"\" handler=\"on_nameless\"/>\n"                  // no signal name
      "  <!-- <signal name=\"hide\" handler=\"on_commented\"/> -->\n"
      "  <signal name=\"map\"\n          handler=\"on&#95;w&amp;map\"/>\n" // entities decoded
      "  <signal name=\"unmap\" handler=\"on-w-unmap\"/>\n"
      "  <signal name=\"realize\" handler=\"on-w-unmap\"/>\n"
      "  <signal name=\"focus\" handler=\"2nd_focus\"/>\n"
      "</object>\n"
      "<!-- <object class=\"GtkButton\" id=\"commentedButton\"/> -->\n"));
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_EQ(xt::Keys(*s.P().HANDLERS), "on_w_delete,on_w&map,on-w-unmap,2nd_focus");
  EXPECT_EQ(xt::Ids(s.P().WIDGETS), "");
  // The renamed callbacks, each once.
  EXPECT_NE(out.find("Callbacks   : 4\n\nCallbacks named other than their handler:\n"
                     "  on_w&map -> on_w_map (on_w_map.bas)\n  on-w-unmap -> on_w_unmap (on_w_unmap.bas)\n"
                     "  2nd_focus -> _2nd_focus (_2nd_focus.bas)\nFolder "),
            std::string::npos)
      << out;
}

TEST(XmlScan, HandlerWithASeparatorByteIsRefusedInRed) {
  xt::LoadSession s(true);
  s.Write("demo.ui", Builder("<object class=\"GtkWindow\" id=\"w\">\n"
                             "  <signal name=\"destroy\" handler=\"on_\x01x\"/>\n"
                             "  <signal name=\"show\" handler=\"on_&#2;y\"/>\n"
                             "  <signal name=\"hide\" handler=\"on_w_hide\"/>\n"
                             "</object>\n"));
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_EQ(xt::Keys(*s.P().HANDLERS), "on_w_hide");
  // The texts stand in red right after the file name; the report's " >> Read!"
  // completes that line.
  const std::string line = BLUE + "demo.ui" + RED + "undefined char (search)" + RED +
                           "undefined char (search)" + PLAIN + " >> Read!\n";
  EXPECT_NE(out.find(line), std::string::npos) << out;
}

// The id lists are separated by 0x01: an id holding a separator byte is not
// listed, and the report shows it in red with the byte spelled out.
TEST(XmlScan, IdWithASeparatorByteIsNotListedAndSaidSoInRed) {
  // The id with the raw byte is written as two adjacent literals because the B of Button is a
  // hexadecimal digit and would otherwise become part of the escape.
  xt::LoadSession s(true);
  s.Write("demo.ui", Builder("<object class=\"GtkWindow\" id=\"w\">\n"
                             " <child><object class=\"GtkButton\" id=\"ok\x01" "Button\"/></child>\n"
                             " <child><object class=\"GtkLabel\" id=\"&#2;\"/></child>\n"
                             " <child><object class=\"GtkEntry\" id=\"entName\"/></child>\n"
                             "</object>\n"));
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_EQ(xt::Ids(s.P().WIDGETS), "entName");
  EXPECT_EQ(xt::Ids(s.P().WIDGETIDS), "entName");
  EXPECT_EQ(IDCOUNT(s.P().WIDGETS), 1);
  // The refused list keeps the real bytes, while the report prints them as visible text such as
  // \x01. The stored id is therefore still the one in the file, and the terminal receives no
  // control byte.
  EXPECT_EQ(s.P().REFUSEDIDS, (std::vector<std::string>{"ok\x01" "Button", "\x02"}));
  EXPECT_NE(out.find(RED + "ok\\x01Button"), std::string::npos) << out;
  EXPECT_NE(out.find(RED + "\\x02"), std::string::npos) << out;
  // The main window w and entName make 2; the refused ids are not counted.
  EXPECT_NE(out.find("nam. Widgets: 2\n"), std::string::npos) << out;
}

// Calls the scanner without a load session, so the raw sequence of items can be seen before any
// name rule is applied. The signal on_w stands after the nested button has closed, and belongs to
// the window only if the scanner returns to the outer class at that point.
TEST(XmlScan, SignalsBelongToTheEnclosingObject) {
  XMLSCAN scan;
  std::string error;
  ASSERT_TRUE(SCANXML(Builder("<object class=\"GtkWindow\" id=\"w\">\n"
                              "  <child><object class=\"GtkButton\" id=\"b\">"
                              "<signal name=\"clicked\" handler=\"on_b\"/></object></child>\n"
                              "  <signal name=\"destroy\" handler=\"on_w\"/>\n"
                              "</object>\n"
                              "<template class=\"MyWin\" parent=\"GtkApplicationWindow\">\n"
                              "  <signal name=\"show\" handler=\"on_t\"/>\n"
                              "</template>\n"
                              "<signal name=\"orphan\" handler=\"on_o\"/>\n"),
                      ".ui", scan, error))
      << error;
  // Writes each item as one short token, so a single comparison covers kind, order, name and class
  // together.
  std::string seen;
  for (const XMLITEM &it : scan.ITEMS)
    seen += (it.SIGNAL ? "S:" + it.HANDLER + "@" : "O:" + it.ID + "@") + it.CLASS + " ";
  // A template appears as an object with an empty id and the class of its parent attribute, not
  // its own class name; its signals get that parent class too. A signal outside any object is
  // still reported, with an empty class.
  EXPECT_EQ(seen, "O:w@GtkWindow O:b@GtkButton S:on_b@GtkButton S:on_w@GtkWindow "
                  "O:@GtkApplicationWindow S:on_t@GtkApplicationWindow S:on_o@ ");
}

// GtkBuilder loads a template only into its registered class ("Unhandled
// tag: 'template'" otherwise), also beside a window: nothing is taken.
TEST(XmlScan, TemplateDesignIsRefused) {
  // The empty string gives the template on its own, the other a valid window before it. The window
  // must not be kept either, so a refusal has to cover what was read before the template.
  for (const char *beside : {"", "<object class=\"GtkWindow\" id=\"win\"/>\n"}) {
    xt::LoadSession s;
    s.Write("demo.ui", Builder(std::string(beside) +
                               "<template class=\"ExampleWindow\" parent=\"GtkWindow\">\n"
                               "  <child><object class=\"GtkButton\" id=\"hello\">\n"
                               "    <signal name=\"clicked\" handler=\"on_hello\"/></object></child>\n"
                               "</template>\n"));
    const std::string out = s.LoadFile("demo.ui");
    EXPECT_FALSE(s.P().FLAGS & XML_VALID);
    EXPECT_EQ(s.P().MAINWINDOW, "");
    EXPECT_EQ(xt::Ids(s.P().WIDGETS), "");
    EXPECT_EQ(s.P().HANDLERS->AZ(), 0);
    EXPECT_NE(out.find("demo.ui >> a composite widget template, not a program's window "
                       "(ExampleWindow): GtkBuilder loads it only into its own registered class!\n"),
              std::string::npos)
        << out;
  }
}

// The element that stands for an object depends on the root: widget under glade-interface, object
// under interface. Each design contains one element of the other kind, whose id would appear in
// the widget list if both kinds were accepted.
TEST(XmlScan, FormatFollowsTheRootElement) {
  const std::string libglade =
      "<glade-interface>\n<widget class=\"GtkWindow\" id=\"win\">\n"
      "  <signal name=\"destroy\" handler=\"on_win_destroy\"/>\n"
      "  <child><widget class=\"GtkButton\" id=\"okBtn\"/></child>\n"
      "  <child><object class=\"GtkButton\" id=\"notAnObject\"/></child>\n"
      "</widget>\n</glade-interface>\n";
  const std::string builder = Builder("<object class=\"GtkWindow\" id=\"win\">\n"
                                      "  <child><object class=\"GtkButton\" id=\"okBtn\"/></child>\n"
                                      "  <child><widget class=\"GtkButton\" id=\"notAWidget\"/></child>\n"
                                      "</object>\n");
  // Contains both kinds of element under an unknown root, so a scanner that guessed the format
  // from the elements or from the extension would find something to take.
  const std::string other = "<root><widget class=\"GtkWindow\" id=\"win\"/>"
                            "<object class=\"GtkButton\" id=\"okBtn\"/></root>";
  const struct {
    const char *file;
    std::string text;
    XMLFORMAT format;
    const char *widgets;
  } cases[] = {
      {"demo.glade", libglade, XMLFORMAT::LIBGLADE, "okBtn"},
      {"demo.ui", libglade, XMLFORMAT::LIBGLADE, "okBtn"},     // the root decides
      {"demo.glade", builder, XMLFORMAT::BUILDER, "okBtn"},    // Glade 3's .glade files
      {"demo.gtkbuilder", builder, XMLFORMAT::BUILDER, "okBtn"}, // the other builder name
  };
  // The libglade and the builder text are each loaded under more than one extension with the same
  // expected result, which shows that the extension does not take part in the choice.
  for (const auto &c : cases) {
    xt::LoadSession s;
    s.Write(c.file, c.text);
    s.LoadFile(c.file);
    EXPECT_TRUE(s.P().FORMAT == c.format) << c.file << "\n" << c.text;
    EXPECT_EQ(xt::Ids(s.P().WIDGETS), c.widgets) << c.file << "\n" << c.text;
    EXPECT_TRUE(s.P().FLAGS & XML_VALID);
  }
  // Neither root: no design of Glade's, whatever the extension.
  for (const char *file : {"demo.glade", "demo.ui"}) {
    xt::LoadSession s;
    s.Write(file, other);
    const std::string log = s.LoadFile(file);
    EXPECT_FALSE(s.P().FLAGS & XML_VALID) << file;
    EXPECT_NE(log.find(" >> a file whose root element is <root>, not a Glade design!\n"), std::string::npos)
        << log;
  }
}

TEST(XmlScan, RequirementRaisesTheVersionAndChoosesTheCatalogue) {
  const struct {
    const char *ini, *body, *version;
    bool gtk3;
    const char *line; // the report's GTK version line
  } cases[] = {
      {"GtkVersion=2.16\n", "<requires lib=\"gtk+\" version=\"2.24\"/>", "2.24", false,
       "2.24 (the file's requirement)"},
      {"", "<requires lib=\"gtk+\" version=\"2.24\"/>", "", false, "2.24 (the file's requirement)"},
      // chosen, not raised
      {"", "<requires lib=\"gtk+\" version=\"3.0\"/>", "", true, "3.0 (the file's requirement)"},
      {"GtkVersion=2.16\n", "<requires lib=\"gtk+\" version=\"3.0\"/>", "3", true,
       "3.0 (the file's requirement)"},
      {"GtkVersion=3.10\n", "<requires lib=\"gtk+\" version=\"2.16\"/>", "3.10", true,
       "3.10 (the settings)"},
      {"GtkVersion=3.10\n", "", "3.10", true, "3.10 (the settings)"},
      {"", "", "", false, "none (GTK 2, no version check)"},
      // Only the first requirement for gtk+ counts; other libraries do not.
      {"GtkVersion=2.8\n",
       "<requires lib=\"gnome\" version=\"9.0\"/><requires lib=\"gtk+\" version=\"2.18\"/>"
       "<requires lib=\"gtk+\" version=\"3.0\"/>",
       "2.18", false, "2.18 (the file's requirement)"},
      // A comment is no requirement.
      {"GtkVersion=2.8\n", "<!-- <requires lib=\"gtk+\" version=\"3.0\"/> -->", "2.8", false,
       "2.8 (the settings)"},
  };
  for (const auto &c : cases) {
    xt::LoadSession s;
    // An empty text means that no settings file is written at all, so the case runs on a load
    // without one.
    if (*c.ini) s.Write("Kestrelgen.ini", c.ini);
    s.Write("demo.ui", Builder(std::string(c.body) + "\n"));
    const std::string out = s.LoadFile("demo.ui");
    EXPECT_EQ(s.P().GTKVERSION, c.version) << c.ini << c.body;
    // Compares addresses: the active catalogue has to be one of the two that the session owns, not
    // a copy with equal content.
    EXPECT_EQ(s.ui.SIG, c.gtk3 ? s.ui.SIG3.get() : s.ui.SIG2.get()) << c.ini << c.body;
    EXPECT_NE(out.find(std::string(" GTK version: ") + c.line + "\n"), std::string::npos) << out;
  }
}

// With the whole design on one line, nothing may depend on line ends or indentation. The
// declaration's version attribute comes first on that line, so the requirement has to be read from
// its own element.
TEST(XmlScan, MinifiedFileReadsLikeAnIndentedOne) {
  xt::LoadSession s;
  s.Write("Kestrelgen.ini", "GtkVersion=2.8\n");
  s.Write("demo.ui",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><interface><requires lib=\"gtk+\" "
          "version=\"3.10\"/><object class=\"GtkWindow\" id=\"w\"><signal name=\"destroy\" "
          "handler=\"on_w_destroy\"/><child><object class=\"GtkEntry\" id=\"nameEntry\"/></child>"
          "</object></interface>");
  s.LoadFile("demo.ui");
  EXPECT_EQ(s.P().GTKVERSION, "3.10"); // not the XML declaration's 1.0
  EXPECT_EQ(s.P().MAINWINDOW, "w");
  EXPECT_EQ(xt::Ids(s.P().WIDGETS), "nameEntry");
  EXPECT_EQ(xt::Keys(*s.P().HANDLERS), "on_w_destroy");
}

TEST(XmlScan, ByteOrderMarkIsNoError) {
  xt::LoadSession s;
  // The three bytes before the declaration are the UTF-8 byte order mark. They have to be skipped
  // before parsing, as an XML declaration must stand at the very start of the text.
  s.Write("demo.ui", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<interface>"
                     "<object class=\"GtkWindow\" id=\"w\"/></interface>\n");
  s.LoadFile("demo.ui");
  EXPECT_TRUE(s.P().FLAGS & XML_VALID);
  EXPECT_EQ(s.P().MAINWINDOW, "w");
}

// An empty root is a valid design, unlike a file that cannot be parsed: the report is written in
// full with zeros. A count of 0 new files comes without the note about writing.
TEST(XmlScan, EmptyInterfaceGivesZeroCounts) {
  xt::LoadSession s;
  s.Write("demo.ui", "<interface/>");
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_NE(out.find(Report("none (GTK 2, no version check)",
                            "none (the design has no window with an id: the program shows nothing)",
                            0, 0, s.dir.path(),
                            "    existing: 0\n     changed: 0\n         new: 0\n  deprecated: 0\n")),
            std::string::npos)
      << out;
  EXPECT_TRUE(s.P().FLAGS & XML_VALID);
}

TEST(XmlScan, KeltoFolderHoldsTheCallbacksAndTheDeclarations) {
  xt::LoadSession s;
  s.Write("Kestrelgen.ini", "Kelto=1\nGlade=1\nMake=1\n");
  s.Write("demo.ui", Builder("<object class=\"GtkWindow\" id=\"w\">"
                             "<signal name=\"a\" handler=\"on_a\"/><signal name=\"b\" handler=\"on_b\"/>"
                             "</object>\n"));
  kt::MakeDirs(s.dir / "kelto");
  s.Write("kelto/on_a.bas", "' mine\n");
  s.Write("on_b.bas", "' not in the callback folder\n");
  s.Write("kelto/demo_kelto.bas", "' old\n");
  s.Write("makefile", "all:\n");
  const std::string out = s.LoadFile("demo.ui");
  // The callback file in the kelto folder holds no procedure: it is listed
  // as changed; the one beside the project is not looked at.
  EXPECT_NE(out.find("Folder " + s.dir.path() + "/kelto/\n    existing: 1 (staying unchanged)\n"
                     "     changed: 1 (head differs from the signal's)\n"
                     "         new: 1 (to be written)\n  deprecated: 0\n\n"
                     "Callback files whose head differs from their signal's (the files stay "
                     "unchanged):\n  on_a.bas: w GtkWindow::a\n"
                     "    old: (no SUB or FUNCTION of this name)\n"
                     "    new: SUB on_a CDECL (BYVAL widget AS GtkWidget PTR, "
                     "BYVAL user_data AS gpointer)\n\n"
                     "to be written: demo_kelto.bas\nto be written: demo_gui.bas\n"
                     "Folder " + s.dir.path() + "\nto be written: demo.bas\n"
                     "    existing: makefile\nDone!\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(CURRENTFOLDER(), s.dir.path());
}

TEST(XmlScan, ProjectFileLinesFollowTheSwitches) {
  xt::LoadSession s;
  s.Write("Kestrelgen.ini", "ReadMe=1\nGeany=1\nFbIde=1\nFbEdit=1\nJelly=1\nWin=1\nRc=1\n");
  s.Write("demo.ui", "<interface/>");
  s.Write("demo.fbp", "x");
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_NE(out.find("to be written: demo.bas\nto be written: readme.txt\nto be written: demo.geany\n"
                     "to be written: demo.fbide.fbp\n    existing: demo.fbp\nto be written: demo.jfp\n"
                     "to be written: demo.rc\nDone!\n"),
            std::string::npos)
      << out;
}

TEST(XmlScan, MalformedFileIsReportedWithItsLineAndNotTaken) {
  xt::LoadSession s(true);
  s.Write("demo.ui", "<interface>\n  <object class=\"GtkWindow\" id=\"w\">\n"
                     "    <signal name=\"destroy\" handler=\"on_w\"/>\n  </child>\n</interface>\n");
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_FALSE(s.P().FLAGS & XML_VALID);
  EXPECT_EQ(s.P().MAINWINDOW, "");
  EXPECT_EQ(s.P().HANDLERS->AZ(), 0);
  EXPECT_EQ(s.P().NAME, "demo"); // the project stays, to be mended
  const std::string head = RED + "demo.ui >> not well-formed XML: Error on line 4";
  EXPECT_NE(out.find(head), std::string::npos) << out;
  EXPECT_EQ(out.find("RESULTS"), std::string::npos);
  EXPECT_EQ(out.back(), '\n');

  // In turn: an empty file, a root left open, a wrong nesting, an entity that XML does not define,
  // and a byte that is not valid UTF-8. All are expected to give the same kind of message with a
  // line number.
  const char *broken[] = {"", "<interface>", "<interface><object class=\"a\"></interface>",
                          "<interface>&nbsp;</interface>", "<interface>\xff</interface>"};
  for (const char *b : broken) {
    xt::LoadSession t;
    t.Write("demo.ui", b);
    const std::string o = t.LoadFile("demo.ui");
    EXPECT_FALSE(t.P().FLAGS & XML_VALID) << b;
    EXPECT_NE(o.find("demo.ui >> not well-formed XML: Error on line "), std::string::npos) << o;
  }

  // The parser's message quotes bytes of the file: a line end or a
  // terminal escape among them stays on the one red line.
  xt::LoadSession q;
  // The invalid byte is followed by a line end, a terminal escape and a word that imitates the
  // report. The literal is split before the e because that letter is a hexadecimal digit and would
  // extend the escape \xf5.
  q.Write("demo.ui", "<interface>\n<p>Tr\xf5" "e\n\x1b[2JRESULTS:\n</p>\n</interface>\n");
  const std::string o = q.LoadFile("demo.ui");
  const size_t at = o.find("not well-formed XML: ");
  // The position is used for cutting out the line below, so a missing message has to stop the test
  // here.
  ASSERT_NE(at, std::string::npos) << o;
  // Cuts at the first real line end. Had one been copied from the file, the piece would end too
  // early and the escaped text would not be found in it.
  const std::string line = o.substr(at, o.find('\n', at) - at);
  EXPECT_NE(line.find("\\x0A\\x1B[2JRESULTS:\\x0A"), std::string::npos) << line;
  EXPECT_EQ(o.find("\x1b[2J"), std::string::npos);
}

// Unlike a malformed file, which keeps its project name, a missing one gives a new project: the
// name is replaced and the extension becomes .ui even though .glade was asked for. The message
// still shows the requested name.
TEST(XmlScan, MissingFileMakesANewProject) {
  xt::LoadSession s;
  const std::string out = s.LoadFile("gone.glade");
  EXPECT_EQ(s.P().NAME, "New_file");
  EXPECT_EQ(s.P().EXT, ".ui");
  EXPECT_FALSE(s.P().FLAGS & XML_VALID);
  const std::string last = "\ngone.glade >> Cannot open file: No such file or directory\n";
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
}
