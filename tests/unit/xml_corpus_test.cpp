// Unit tests of the scan on real Glade files from Debian packages (the
// corpus): every figure of the report and the main lists must be what an
// independent XML reading gives. The table was computed with Python's
// ElementTree applying the same rules (format by the root element; objects
// are <object>/<widget> elements with a class, a <template> an object of its
// parent class; first <requires lib="gtk+">; handlers once each, none for
// "gtk_" functions; refused: handler names that are no FreeBASIC identifier or
// are keywords) and spot-checked with xmllint --xpath counts. Since then
// ids that repeat an earlier one (ignoring case) are no longer counted: the
// generated program declares each name once (desmume: 6, mialmpick: 2), and
// an id that is a FreeBASIC keyword names its variable with an underscore
// (window_).
#include <gtest/gtest.h>

#include <glib.h>

#include <map>
#include <utility>

#include "xml_support.h"

namespace {

struct CorpusCase {
  const char *file;
  char format;          // 'B' GtkBuilder, 'L' libglade
  const char *required; // version of the first requirement for gtk+
  const char *needs3;   // without one: the first class only GTK 3 can build
  const char *main;     // MAINWINDOW
  const char *mainClass;
  int widgets;          // nam. Widgets
  int callbacks;        // Callbacks
  int renamed;          // handlers whose callback has another name (on-preferences-closed)
  const char *firstWidget, *lastWidget, *firstHandler, *lastHandler;
};

// clang-format off
const CorpusCase CORPUS[] = {
    {"desmume__DeSmuMe.glade", 'L', "", "", "wMainW", "GtkWindow", 157, 42, 0, "wgVBox", "okbutton1", "on_wMainW_key_press_event", "on_button_joy_key_clicked"},
    {"desmume__DeSmuMe_Dtools.glade", 'L', "", "", "wtools_2_MemView", "GtkDialog", 36, 30, 0, "wtools_1_IOregs", "closebutton3", "on_wtools_1_IOregs_show", "on_wtools_4_palette_changed"},
    {"firewall-config__firewall-config.glade", 'B', "3.6", "", "mainWindow", "GtkWindow", 622, 152, 0, "aboutdialog_vbox1", "zoneBaseDialogTargetLabel1", "on_automaticHelpersDialogValueCombobox_changed", "onZoneBaseDialogTargetCheckToggled"},
    {"gnome-system-tools__users.ui", 'B', "2.16", "", "users_dialog", "GtkWindow", 138, 12, 0, "users_admin", "user_new_notice_sizegroup", "on_user_new", "on_user_new_login_changed"},
    {"gtg__prefs.ui", 'B', "3.22", "", "Preferences", "GtkWindow", 30, 4, 4, "main_window_box", "ui_combobox", "on-preferences-closed", "submit-new-mapping"},
    {"gtg__task_editor.ui", 'B', "3.22", "", "TaskEditor", "GtkWindow", 84, 26, 0, "editor_menu_popover", "renderer_text", "toggle_recurring_status", "on_tag_toggled"},
    {"gtk-3-examples__builder.ui", 'B', "", "GtkGrid", "window_", "GtkWindow", 2, 0, 0, "quit", "quit", "", ""},
    {"lxterminal__lxterminal-preferences.ui", 'B', "2.18", "", "lxterminal_preferences", "GtkDialog", 110, 0, 0, "geometry_columns_adjustment", "label_shortcuts", "", ""},
    {"mialmpick__mia-lmpick.glade", 'L', "", "", "mainwindow", "GtkWindow", 41, 36, 0, "file1", "landmark_table", "on_mainwindow_destroy_event", "on_landmark_table_selection_changed"},
    {"orca__orca-setup.ui", 'B', "3.16", "", "orcaSetupWindow", "GtkDialog", 269, 49, 0, "brailleFlashTimeAdjustment", "textAttributesTabLabel", "windowDestroyed", "brailleIndicatorChanged"},
    {"pycode-browser__gui.glade", 'L', "", "", "frm_treeview", "GtkWindow", 10, 6, 0, "btnExecute", "Terminal", "on_frm_treeview_delete_event", "on_treeview_cursor_changed"},
    {"pycode-browser__gui.ui", 'B', "", "", "frm_treeview", "GtkWindow", 14, 6, 0, "menuitem1", "Terminal", "execute_clicked", "on_treeview_cursor_changed"},
    {"synaptic__window_main.ui", 'B', "", "GtkBox", "window_main", "GtkWindow", 152, 49, 0, "vbox1", "progressbar_main", "on_open_activate", "on_radiobutton_origin_toggled"},
    {"synaptic__window_setopt.ui", 'B', "3.0", "", "window_setopt", "GtkDialog", 9, 2, 0, "dialog_vbox2", "entry_value", "on_button_close_clicked", "on_button_apply_clicked"},
};
// clang-format on


std::string First(const std::string &ids) { return ids.substr(0, ids.find(',')); }
std::string Last(const std::string &ids) {
  const size_t c = ids.rfind(',');
  return c == std::string::npos ? ids : ids.substr(c + 1);
}

} // namespace

TEST(XmlCorpus, EveryFileLoadsWithTheCountsOfAnXmlReading) {
  // The template file is refused (below).
  EXPECT_EQ(kt::CorpusFiles().size(), std::size(CORPUS) + 1) << "a corpus file without a row in the table";
  ASSERT_EQ(kt::CorpusFiles().size(), kt::CORPUS_SIZE);

  for (const CorpusCase &c : CORPUS) {
    // Once with an empty GTKVERSION (it stays empty), once with 2.8 from the
    // settings (the requirement raises it).
    for (const bool withVersion : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (withVersion ? " GtkVersion=2.8" : ""));
      xt::LoadSession s;
      s.RealClasses();
      kt::CopyFile(kt::CorpusFile(c.file), s.dir / c.file);
      if (withVersion) s.Write("Kestrelgen.ini", "GtkVersion=2.8\n");
      const std::string out = s.LoadFile(c.file);
      const XMLDATA &m = s.P();
      ASSERT_TRUE(m.FLAGS & XML_VALID) << out;
      // The version and what asks for it: the file's requirement, a class
      // only GTK 3 can build, or the settings.
      const char *asked = *c.required ? c.required : *c.needs3 ? "3.0" : "";
      std::string version, line = "none (GTK 2, no version check)";
      if (*asked)
        line = XMLDATA::GTKVERSSTR(asked, ".", 2) + " (" +
               (*c.required ? "the file's requirement" : c.needs3) + ")";
      if (withVersion) {
        version = *asked ? XMLDATA::GTKVERSSTR(asked, ".", 0) : "2.8";
        if (!*asked) line = "2.8 (the settings)";
      }
      EXPECT_EQ(kt::ReportRow(out, " GTK version: "), line);
      EXPECT_EQ(kt::ReportRow(out, " main window: ").rfind(m.MAINWINDOWID + " (" + c.mainClass + "; ", 0), 0u);
      EXPECT_EQ(kt::ReportRow(out, "nam. Widgets: "), std::to_string(c.widgets));
      EXPECT_EQ(kt::ReportRow(out, "Callbacks   : "), std::to_string(c.callbacks));
      const int fresh = c.callbacks;
      EXPECT_EQ(kt::ReportRow(out, "         new: "), fresh ? std::to_string(fresh) + " (to be written)" : "0");
      EXPECT_EQ(m.RENAMED.size(), static_cast<size_t>(c.renamed));
      EXPECT_EQ(m.GTKVERSION, version);
      const bool gtk3 = *asked && XMLDATA::GTKVERS(asked) >= XMLDATA::GTKVERS("3.0") && c.format == 'B';
      EXPECT_EQ(s.ui.SIG, gtk3 ? s.ui.SIG3.get() : s.ui.SIG2.get());
      EXPECT_TRUE(m.FORMAT == (c.format == 'L' ? XMLFORMAT::LIBGLADE : XMLFORMAT::BUILDER));
      EXPECT_EQ(m.MAINWINDOW, c.main);
      const std::string ids = xt::Ids(m.WIDGETS), handlers = xt::Keys(*m.HANDLERS);
      EXPECT_EQ(First(ids), c.firstWidget);
      EXPECT_EQ(Last(ids), c.lastWidget);
      EXPECT_EQ(First(handlers), c.firstHandler);
      EXPECT_EQ(Last(handlers), c.lastHandler);
      EXPECT_EQ(IDCOUNT(m.WIDGETIDS), IDCOUNT(m.WIDGETS));
    }
  }
}

namespace {

// The class and signal of each handler's first signal element, by a plain
// reading with GLib's markup parser: the class of the enclosing object or
// widget element (a template's parent class).
struct FirstUse {
  std::map<std::string, std::pair<std::string, std::string>> uses;
  std::vector<std::string> classes;
};

void OpenElement(GMarkupParseContext *, const gchar *element, const gchar **names, const gchar **values,
                 gpointer data, GError **) {
  auto *f = static_cast<FirstUse *>(data);
  std::map<std::string, std::string> a;
  for (size_t i = 0; names[i]; ++i) a[names[i]] = values[i];
  const std::string e = element;
  if (e == "object" || e == "widget") f->classes.push_back(a["class"]);
  else if (e == "template") f->classes.push_back(a["parent"]);
  else if (e == "signal" && !a["handler"].empty() && !f->classes.empty())
    f->uses.emplace(a["handler"], std::make_pair(f->classes.back(), a["name"]));
}

void CloseElement(GMarkupParseContext *, const gchar *element, gpointer data, GError **) {
  auto *f = static_cast<FirstUse *>(data);
  const std::string e = element;
  if ((e == "object" || e == "widget" || e == "template") && !f->classes.empty()) f->classes.pop_back();
}

FirstUse ReadUses(const std::string &text) {
  FirstUse f;
  GMarkupParser parser{};
  parser.start_element = OpenElement;
  parser.end_element = CloseElement;
  GMarkupParseContext *ctx = g_markup_parse_context_new(&parser, G_MARKUP_TREAT_CDATA_AS_TEXT, &f, nullptr);
  GError *err = nullptr;
  const bool ok = g_markup_parse_context_parse(ctx, text.data(), text.size(), &err) &&
                  g_markup_parse_context_end_parse(ctx, &err);
  EXPECT_TRUE(ok) << (err ? err->message : "");
  if (err) g_error_free(err);
  g_markup_parse_context_free(ctx);
  return f;
}

} // namespace

// With the real catalogues, every handler keeps the definition of its own
// object's class and signal (the nearest class of the lineage), whatever
// other classes connect the same signal in the file: a GtkToolButton's
// "clicked" is the tool button's, a GtkButton's the button's.
TEST(XmlCorpus, EveryHandlerGetsTheDefinitionOfItsOwnClassAndSignal) {
  auto checkFile = [](const std::string &name, const std::string &text) {
    SCOPED_TRACE(name);
    xt::LoadSession s;
    s.ui.SIG2 = xt::RealCatalogue("Signals2.def");
    s.ui.SIG3 = xt::RealCatalogue("Signals3.def");
    s.Write(name, text);
    const std::string out = s.LoadFile(name);
    const XMLDATA &m = s.P();
    EXPECT_TRUE(m.FLAGS & XML_VALID) << out;
    const FirstUse f = ReadUses(text);
    size_t checked = 0;
    m.HANDLERS->FOREACH([&](std::string &h) {
      const auto use = f.uses.find(h);
      EXPECT_NE(use, f.uses.end()) << h;
      if (use == f.uses.end()) return 0;
      EXPECT_EQ(m.HANDLERS->REP(h), FINDSIGNAL(s.ui, use->second.first, use->second.second))
          << h << ": " << use->second.first << " " << use->second.second;
      ++checked;
      return 0;
    });
    return checked;
  };
  const std::string both =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n"
      " <object class=\"GtkWindow\" id=\"w\"><child><object class=\"GtkVBox\" id=\"box\">\n"
      "  <child><object class=\"GtkButton\" id=\"b\"><signal name=\"clicked\" handler=\"on_b_clicked\"/></object></child>\n"
      "  <child><object class=\"GtkToolButton\" id=\"t\"><signal name=\"clicked\" handler=\"on_t_clicked\"/></object></child>\n"
      " </object></child></object>\n</interface>\n";
  EXPECT_EQ(checkFile("demo.ui", both), 2u);
  {
    xt::LoadSession s;
    s.ui.SIG2 = xt::RealCatalogue("Signals2.def");
    s.ui.SIG3 = xt::RealCatalogue("Signals3.def");
    s.Write("demo.ui", both);
    s.LoadFile("demo.ui");
    EXPECT_NE(GENHANDLER(s.ui, "on_b_clicked").find("BYVAL button AS GtkButton PTR"), std::string::npos)
        << GENHANDLER(s.ui, "on_b_clicked");
    EXPECT_NE(GENHANDLER(s.ui, "on_t_clicked").find("AS GtkToolButton PTR"), std::string::npos)
        << GENHANDLER(s.ui, "on_t_clicked");
  }
  const std::vector<std::string> files = kt::CorpusFiles();
  ASSERT_EQ(files.size(), kt::CORPUS_SIZE);
  size_t handlers = 0;
  for (const std::string &f : files)
    if (!kt::TemplateDesign(f)) handlers += checkFile(f, kt::ReadFile(kt::CorpusFile(f)));
  EXPECT_GT(handlers, 400u);
}

// A composite widget's template is loaded by GtkBuilder only into its own
// registered class: no program's window, so nothing is taken from it.
TEST(XmlCorpus, TemplateDesignIsRefusedInRed) {
  xt::LoadSession s(true);
  s.RealClasses();
  kt::CopyFile(kt::CorpusFile("gjs__gtk3-template.ui"), s.dir / "demo.ui");
  const std::string out = s.LoadFile("demo.ui");
  EXPECT_FALSE(s.P().FLAGS & XML_VALID);
  EXPECT_NE(out.find(xt::RED + "demo.ui >> a composite widget template, not a program's window (ExampleWindow): "
                               "GtkBuilder loads it only into its own registered class!\x1b[0m\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("RESULTS"), std::string::npos) << out;
  EXPECT_EQ(s.P().HANDLERS->AZ(), 0);
}

// The main window of every corpus design, and why: the one a person would
// call main. Beside them the designs the choice went wrong on before, each
// with the window the file has first: gummi's errorwindow before its
// mainwindow, an error_dialog before a main_window, a dyno-window before a
// window-root (none of them visible).
TEST(XmlCorpus, MainWindowOfEveryDesign) {
  const std::map<std::string, std::string> corpus = {
      {"desmume__DeSmuMe.glade", "wMainW (GtkWindow; visible)"},
      {"desmume__DeSmuMe_Dtools.glade", "wtools_2_MemView (GtkDialog; the largest)"},
      {"firewall-config__firewall-config.glade", "mainWindow (GtkWindow; visible)"},
      {"gnome-system-tools__users.ui", "users_dialog (GtkWindow; no dialog)"},
      {"gtg__prefs.ui", "Preferences (GtkWindow; it connects destroy or delete-event)"},
      {"gtg__task_editor.ui", "TaskEditor (GtkWindow; the only window)"},
      {"gtk-3-examples__builder.ui", "window (GtkWindow; the only window)"},
      {"lxterminal__lxterminal-preferences.ui", "lxterminal_preferences (GtkDialog; the only window)"},
      {"mialmpick__mia-lmpick.glade", "mainwindow (GtkWindow; the only window)"},
      {"orca__orca-setup.ui", "orcaSetupWindow (GtkDialog; the only window)"},
      {"pycode-browser__gui.glade", "frm_treeview (GtkWindow; the only window)"},
      {"pycode-browser__gui.ui", "frm_treeview (GtkWindow; the only window)"},
      {"synaptic__window_main.ui", "window_main (GtkWindow; the only window)"},
      {"synaptic__window_setopt.ui", "window_setopt (GtkDialog; the only window)"},
  };
  size_t seen = 0;
  for (const std::string &f : kt::CorpusFiles()) {
    const std::string name = f.substr(f.rfind('/') + 1);
    if (kt::TemplateDesign(name)) continue;
    SCOPED_TRACE(name);
    ASSERT_EQ(corpus.count(name), 1u) << "a corpus file without its main window in the table";
    xt::LoadSession s;
    s.RealClasses();
    kt::CopyFile(kt::CorpusFile(name), s.dir / name);
    EXPECT_EQ(kt::ReportRow(s.LoadFile(name), " main window: "), corpus.at(name));
    ++seen;
  }
  EXPECT_EQ(seen, corpus.size());
  auto window = [](const char *cls, const char *id, const char *inside) {
    return std::string("<object class=\"") + cls + "\" id=\"" + id + "\">" + inside + "</object>\n";
  };
  const char *big = "<child><object class=\"GtkVBox\" id=\"v\"><child><object class=\"GtkLabel\" id=\"l\"/></child>"
                    "</object></child>";
  const struct {
    std::string body;
    const char *main;
  } designs[] = {
      {window("GtkWindow", "errorwindow", "<property name=\"title\">Error</property>") +
           window("GtkWindow", "mainwindow", ""),
       "mainwindow (GtkWindow; its id)"},
      {window("GtkDialog", "error_dialog", big) + window("GtkWindow", "main_window", ""),
       "main_window (GtkWindow; its id)"},
      {window("GtkWindow", "dyno-window", big) + window("GtkWindow", "window-root", ""),
       "window-root (GtkWindow; its id)"},
  };
  for (const auto &d : designs) {
    SCOPED_TRACE(d.main);
    xt::LoadSession s;
    s.RealClasses();
    s.Write("demo.ui", "<?xml version=\"1.0\"?>\n<interface>\n" + d.body + "</interface>\n");
    EXPECT_EQ(kt::ReportRow(s.LoadFile("demo.ui"), " main window: "), d.main);
  }
}
