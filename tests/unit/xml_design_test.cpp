// Unit tests of what a design asks of the program sketched around it: which
// window is the main window (and how the report names it), which GTK version
// its classes need without a requirement (and how the report says why), and
// whether the main program connects the end of the program to the main
// window's destroy signal.
#include <gtest/gtest.h>

#include "codebas_support.h"
#include "xml_support.h"

namespace {

std::string Builder(const std::string &body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n" + body + "</interface>\n";
}

std::string Libglade(const std::string &body) {
  return "<?xml version=\"1.0\"?>\n<glade-interface>\n" + body + "</glade-interface>\n";
}

std::string Window(const char *cls, const char *id, bool visible, const std::string &inside = "") {
  return std::string("<object class=\"") + cls + "\" id=\"" + id + "\">" +
         (visible ? "<property name=\"visible\">True</property>" : "") + inside + "</object>\n";
}


} // namespace

TEST(DesignMainWindow, ChoiceAmongTheWindowClasses) {
  const std::string hidden = "<property name=\"visible\">False</property>";
  const struct {
    const char *what;
    std::string body;
    const char *main; // the report's main window line
  } cases[] = {
      {"first window in file order", Window("GtkWindow", "one", false) + Window("GtkWindow", "two", false),
       "one (GtkWindow; the first)"},
      {"a visible window before a hidden one",
       Window("GtkWindow", "errorwindow", false) + Window("GtkWindow", "mainwindow", true),
       "mainwindow (GtkWindow; visible)"},
      {"plain windows before dialogs",
       Window("GtkDialog", "key_prompt", false) + Window("GtkAboutDialog", "about", false) +
           Window("GtkApplicationWindow", "win_todo", false),
       "win_todo (GtkApplicationWindow; no dialog)"},
      {"a visible dialog before a hidden window",
       Window("GtkWindow", "spare", false) + Window("GtkAssistant", "wizard", true), "wizard (GtkAssistant; visible)"},
      {"dialogs alone: the first", Window("GtkFileChooserDialog", "open", false) + Window("GtkDialog", "ask", false),
       "open (GtkFileChooserDialog; the first)"},
      {"visible spelled otherwise", Window("GtkWindow", "a", false) +
                                        "<object class=\"GtkWindow\" id=\"b\"><property name=\"visible\"> yes "
                                        "</property></object>\n",
       "b (GtkWindow; visible)"},
      {"visible as a number", Window("GtkWindow", "a", false) +
                                  "<object class=\"GtkWindow\" id=\"b\"><property name=\"visible\">1"
                                  "</property></object>\n",
       "b (GtkWindow; visible)"},
      {"visible False is hidden", Window("GtkWindow", "a", false) +
                                      "<object class=\"GtkWindow\" id=\"b\">" + hidden + "</object>\n",
       "a (GtkWindow; the first)"},
      // Only the object's own property counts, not a child's.
      {"a visible child does not make its window visible",
       Window("GtkWindow", "a", false,
              "<child><object class=\"GtkButton\" id=\"btn\"><property name=\"visible\">True</property>"
              "</object></child>") +
           Window("GtkWindow", "b", true),
       "b (GtkWindow; visible)"},
      // A window without an id cannot be looked up.
      {"no id", "<object class=\"GtkWindow\"><property name=\"visible\">True</property></object>\n" +
                    Window("GtkDialog", "dlg", false),
       "dlg (GtkDialog; the only window)"},
      // The tie-breakers among windows none of which is visible, in order.
      {"an id that says main", Window("GtkWindow", "dyno-window", false) + Window("GtkWindow", "window-root", false),
       "window-root (GtkWindow; its id)"},
      {"an id that says main, a dialog", Window("GtkDialog", "error_dialog", false) + Window("GtkDialog", "main_dialog", false),
       "main_dialog (GtkDialog; its id)"},
      {"visible before an id", Window("GtkWindow", "mainwindow", false) + Window("GtkWindow", "other", true),
       "other (GtkWindow; visible)"},
      {"a quit before a title",
       "<object class=\"GtkWindow\" id=\"a\"><property name=\"title\">A</property></object>\n"
       "<object class=\"GtkWindow\" id=\"b\"><signal name=\"delete-event\" handler=\"on_b_delete\"/></object>\n",
       "b (GtkWindow; it connects destroy or delete-event)"},
      {"a plain window before a titled dialog that quits",
       Window("GtkWindow", "a", false) +
           "<object class=\"GtkDialog\" id=\"b\"><property name=\"title\"> B </property>"
           "<signal name=\"destroy\" handler=\"on_b_destroy\"/></object>\n",
       "a (GtkWindow; no dialog)"},
      {"a title before the largest",
       Window("GtkWindow", "a", false, "<child><object class=\"GtkButton\" id=\"btn\"/></child>") +
           "<object class=\"GtkWindow\" id=\"b\"><property name=\"title\"> B </property></object>\n",
       "b (GtkWindow; its title)"},
      {"the largest",
       Window("GtkWindow", "a", false) +
           Window("GtkWindow", "b", false, "<child><object class=\"GtkButton\" id=\"btn\"/></child>"),
       "b (GtkWindow; the largest)"},
      {"no window at all", Window("GtkListStore", "store", false) + Window("GtkMenu", "popup", true),
       "none (the design has no window with an id: the program shows nothing)"},
      {"a class the class files do not know", Window("HdyApplicationWindow", "w", true),
       "none (the design has no window with an id: the program shows nothing)"},
      // The chosen window's id names no variable (a double quote in it).
      {"an id that cannot be declared", "<object class=\"GtkWindow\" id=\"a&quot;b\"/>\n",
       "none (GtkWindow: its id cannot be declared: the program shows nothing)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    xt::LoadSession s;
    s.RealClasses();
    s.Write("demo.ui", Builder(c.body));
    const std::string out = s.LoadFile("demo.ui");
    ASSERT_TRUE(s.P().FLAGS & XML_VALID) << out;
    EXPECT_EQ(kt::ReportRow(out, " main window: "), c.main) << out;
    const std::string main = c.main;
    EXPECT_EQ(s.P().MAINWINDOWID, main.rfind("none", 0) == 0 ? "" : main.substr(0, main.find(' ')));
    EXPECT_EQ(s.P().MAINWINDOW.empty(), main.rfind("none", 0) == 0);
  }
}

TEST(DesignMainWindow, LibgladeTopLevelsOnly) {
  xt::LoadSession s;
  s.RealClasses();
  // desmume: the about dialog stands first, the visible main window later.
  s.Write("demo.glade", Libglade("<widget class=\"GtkAboutDialog\" id=\"wAboutDlg\"/>\n"
                                 "<widget class=\"GtkWindow\" id=\"wMainW\">"
                                 "<property name=\"visible\">True</property></widget>\n"));
  const std::string out = s.LoadFile("demo.glade");
  EXPECT_EQ(kt::ReportRow(out, " main window: "), "wMainW (GtkWindow; visible)") << out;
  EXPECT_EQ(xt::Ids(s.P().WIDGETS), "wAboutDlg");
}

TEST(DesignGtkVersion, ClassesOnlyGtk3CanBuildAskForGtk3) {
  const struct {
    const char *what;
    const char *ini;
    std::string body;
    const char *line; // the report's GTK version line
    bool gtk3;        // the GTK 3 catalogue
    bool mixed;       // the mixing is said in red
  } cases[] = {
      {"a class only GTK 3 has", "", Window("GtkWindow", "w", true, "<child><object class=\"GtkGrid\" id=\"g\"/></child>"),
       "3.0 (GtkGrid)", true, false},
      {"a class GTK 2 registers as abstract", "GtkVersion=2.16\n",
       Window("GtkWindow", "w", true, "<child><object class=\"GtkBox\" id=\"b\"/></child>"), "3.0 (GtkBox)",
       true, false},
      {"the first such class is named", "",
       Window("GtkHeaderBar", "h", false) + Window("GtkStack", "s", false), "3.0 (GtkHeaderBar)", true, false},
      {"GTK 2 classes only", "", Window("GtkWindow", "w", true, "<child><object class=\"GtkVBox\" id=\"v\"/></child>"),
       "none (GTK 2, no version check)", false, false},
      {"a higher setting stays", "GtkVersion=3.22\n", Window("GtkGrid", "g", false), "3.22 (the settings)", true,
       false},
      // The file's own requirement wins over its classes.
      {"a requirement for GTK 2", "",
       "<requires lib=\"gtk+\" version=\"2.24\"/>\n" + Window("GtkGrid", "g", false),
       "2.24 (the file's requirement)", false, false},
      // Classes of both: no version builds it; said, and GTK 2 is kept.
      {"mixed without a requirement", "", Window("GtkGrid", "g", false) + Window("GtkOptionMenu", "o", false),
       "none (GTK 2, no version check)", false, true},
      {"mixed with a requirement", "",
       "<requires lib=\"gtk+\" version=\"3.10\"/>\n" + Window("GtkOptionMenu", "o", false) + Window("GtkGrid", "g", false),
       "3.10 (the file's requirement)", true, true},
      // Markup GTK 2's GtkBuilder stops at ("Unhandled tag"): a menu model
      // beside the windows, an object's style classes.
      {"a menu model", "",
       "<menu id=\"app-menu\"><section><item><attribute name=\"label\">Quit</attribute></item></section></menu>\n" +
           Window("GtkWindow", "w", true),
       "3.0 (<menu>)", true, false},
      {"style classes", "",
       Window("GtkWindow", "w", true,
              "<child><object class=\"GtkButton\" id=\"b\"><style><class name=\"flat\"/></style></object></child>"),
       "3.0 (<style>)", true, false},
      {"a class before the markup is named", "",
       "<menu id=\"m\"/>\n" + Window("GtkWindow", "w", true, "<child><object class=\"GtkGrid\" id=\"g\"/></child>"),
       "3.0 (GtkGrid)", true, false},
      // GtkUIManager's own <menu> inside an object, and a <style> outside
      // any object, are read by GTK 2 as well (or by no GtkBuilder at all).
      {"a UI manager's menus", "",
       "<object class=\"GtkUIManager\" id=\"uim\"><ui><menubar name=\"bar\"><menu action=\"file\"/></menubar>"
       "</ui></object>\n" +
           Window("GtkWindow", "w", true),
       "none (GTK 2, no version check)", false, false},
      {"markup with a requirement for GTK 2", "",
       "<requires lib=\"gtk+\" version=\"2.24\"/>\n<menu id=\"m\"/>\n" + Window("GtkWindow", "w", true),
       "2.24 (the file's requirement)", false, false},
      {"markup beside a class only GTK 2 has", "", "<menu id=\"m\"/>\n" + Window("GtkOptionMenu", "o", false),
       "none (GTK 2, no version check)", false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    xt::LoadSession s(true);
    s.RealClasses();
    if (*c.ini) s.Write("Kestrelgen.ini", c.ini);
    s.Write("demo.ui", Builder(c.body));
    const std::string out = kt::StripAnsi(s.LoadFile("demo.ui"));
    EXPECT_EQ(kt::ReportRow(out, " GTK version: "), c.line) << out;
    EXPECT_EQ(s.ui.SIG, c.gtk3 ? s.ui.SIG3.get() : s.ui.SIG2.get());
    EXPECT_EQ(XMLDATA::GTKVERS(s.P().EFFECTIVEGTK()) >= XMLDATA::GTKVERS("3.0"), c.gtk3);
    const bool said = out.find("The design mixes classes only GTK 2 has with classes only GTK 3 has (") !=
                      std::string::npos;
    EXPECT_EQ(said, c.mixed) << out;
  }
}

// A GtkBuilder design with classes GTK registers in neither version (an
// application's own widgets, another library's) loads only in a program that
// registers them: the report names them, each once, in file order.
TEST(DesignClasses, ClassesGtkDoesNotRegisterAreNamed) {
  const std::string tail = " (GTK registers none of them: the design loads only once the program does)";
  const struct {
    const char *what;
    std::string text;
    const char *line; // the report's row, "" for none
  } cases[] = {
      {"an application's widget",
       Builder(Window("GtkDialog", "dlg", true, "<child><object class=\"UndoableEntry\" id=\"e\"/></child>")),
       "UndoableEntry"},
      {"several, one twice, a top level among them",
       Builder(Window("CatfishWindow", "w", true) +
               Window("GtkWindow", "win", true,
                      "<child><object class=\"GtkSourceView\" id=\"src\"/></child>"
                      "<child><object class=\"CatfishWindow\" id=\"w2\"/></child>")),
       "CatfishWindow, GtkSourceView"},
      {"GTK 2 and GTK 3 classes alone",
       Builder(Window("GtkWindow", "win", true,
                      "<child><object class=\"GtkVBox\" id=\"v\"/></child><child><object class=\"GtkGrid\" id=\"g\"/></child>")),
       ""},
      // libglade builds what it knows and warns of the rest.
      {"libglade", Libglade("<widget class=\"GtkWindow\" id=\"win\"><child><widget class=\"Custom\" id=\"c\"/></child></widget>\n"),
       ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    xt::LoadSession s;
    s.RealClasses();
    const std::string file = c.text.find("<glade-interface>") != std::string::npos ? "demo.glade" : "demo.ui";
    s.Write(file, c.text);
    const std::string out = kt::StripAnsi(s.LoadFile(file));
    ASSERT_TRUE(s.P().FLAGS & XML_VALID) << out;
    EXPECT_EQ(kt::ReportRow(out, " unknown classes: "), *c.line ? c.line + tail : "<missing>") << out;
    // A notice, no refusal: the sketch is written all the same.
    EXPECT_EQ(out.find("unknown classes"), out.rfind("unknown classes")) << out;
  }
}

// A requirement of GTK 4, in either library name, refuses the file; GTK 3
// is taken.
TEST(DesignGtkVersion, Gtk4RequirementsAreRefused) {
  const struct {
    const char *requires;
    bool refused;
  } cases[] = {
      {"<requires lib=\"gtk\" version=\"4.0\"/>", true},
      {"<requires lib=\"gtk+\" version=\"4.0\"/>", true},
      // GTK 4's own name without a version: still GTK 4 (GTK 2 and 3 are "gtk+").
      {"<requires lib=\"gtk\"/>", true},
      {"<requires lib=\"gtk\" version=\"\"/>", true},
      {"<requires lib=\"gtk+\" version=\"3.24\"/>", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.requires);
    xt::LoadSession s;
    s.RealClasses();
    s.Write("demo.ui", Builder(std::string(c.requires) + "\n" + Window("GtkWindow", "w", true)));
    const std::string out = s.LoadFile("demo.ui");
    EXPECT_EQ(!(s.P().FLAGS & XML_VALID), c.refused) << out;
    EXPECT_EQ(out.find("a GTK 4 design: FreeBASIC has no GTK 4 binding") != std::string::npos, c.refused) << out;
  }
}

// Without a requirement, what only GTK 4 writes (GTK 3 refuses each of
// these: "Unhandled tag", or, for an object inline in a property, a crash)
// refuses the file as a GTK 4 design; a stated GTK 3 requirement is taken
// at its word, and GTK 3's own markup is no sign.
TEST(DesignGtkVersion, WhatOnlyGtk4WritesRefusesADesignThatRequiresNothing) {
  const struct {
    const char *requires;
    std::string body;
    const char *shown; // "" when the file is taken
  } cases[] = {
      {"", "<property name=\"child\"><object class=\"GtkLabel\" id=\"l\"/></property>",
       "<property name=\"child\"> holding an <object>"},
      {"", "<child><object class=\"GtkLabel\" id=\"l\"><layout><property name=\"column\">0</property></layout></object></child>",
       "<layout>"},
      {"", "<binding name=\"title\"><lookup name=\"name\">l</lookup></binding>", "<binding>"},
      {"", "<property name=\"title\"><closure type=\"gchararray\" function=\"f\"/></property>", "<closure>"},
      {"<requires lib=\"gtk+\" version=\"3.24\"/>",
       "<property name=\"child\"><object class=\"GtkLabel\" id=\"l\"/></property>", ""},
      // GTK 3's own: a child, a style class, a packing property, a
      // property naming another object by its id.
      {"", "<child><object class=\"GtkLabel\" id=\"l\"><style><class name=\"x\"/></style></object>"
           "<packing><property name=\"expand\">True</property></packing></child>"
           "<property name=\"focus\">l</property>", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.body);
    xt::LoadSession s;
    s.RealClasses();
    s.Write("demo.ui", Builder(std::string(c.requires) + "\n" + Window("GtkWindow", "w", true, c.body)));
    const std::string out = s.LoadFile("demo.ui");
    const bool refused = *c.shown != 0;
    EXPECT_EQ(!(s.P().FLAGS & XML_VALID), refused) << out;
    EXPECT_EQ(out.find(std::string("a GTK 4 design: FreeBASIC has no GTK 4 binding (only GTK 4 writes ") +
                       c.shown + ")") != std::string::npos,
              refused)
        << out;
  }
}

// No file of the corpus (real designs of GTK 2 and GTK 3 programs) shows
// anything of GTK 4.
TEST(DesignGtkVersion, NoCorpusDesignShowsGtk4Markup) {
  for (const std::string &f : kt::CorpusFiles()) {
    SCOPED_TRACE(f);
    XMLSCAN scan;
    std::string error;
    const std::string ext = f.substr(f.rfind('.'));
    ASSERT_TRUE(SCANXML(kt::ReadFile(std::string(KESTRELGEN_CORPUS_DIR) + "/" + f), ext, scan, error)) << error;
    EXPECT_EQ(scan.GTK4MARKUP, "");
    EXPECT_EQ(NOTGLADE(scan), "");
  }
}

// A file whose root is <ui> is named by what it holds: a GtkUIManager
// description (menu bars, tool bars, pop-ups, accelerators) or a Qt form.
TEST(DesignRoot, UiFilesAreNamedByTheirContents) {
  const struct {
    const char *body;
    const char *said;
  } cases[] = {
      {"<popup name=\"context\"><menuitem action=\"Copy\"/></popup>", "a GtkUIManager file"},
      {"<accelerator action=\"Quit\"/>", "a GtkUIManager file"},
      {"<menubar name=\"main\"/><toolbar name=\"tools\"/>", "a GtkUIManager file"},
      {"<class>Form</class><widget class=\"QWidget\" name=\"Form\"/>", "a Qt Designer file"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.body);
    xt::LoadSession s;
    s.Write("demo.ui", std::string("<?xml version=\"1.0\"?>\n<ui>") + c.body + "</ui>\n");
    const std::string out = s.LoadFile("demo.ui");
    EXPECT_FALSE(s.P().FLAGS & XML_VALID) << out;
    EXPECT_NE(out.find(std::string("demo.ui >> ") + c.said + ", not a Glade design!"), std::string::npos) << out;
  }
}

TEST(DesignGtkVersion, LibgladeIsGtk2WhateverTheSettings) {
  xt::LoadSession s;
  s.RealClasses();
  s.Write("Kestrelgen.ini", "GtkVersion=3.0\n");
  s.Write("demo.glade", Libglade("<widget class=\"GtkWindow\" id=\"win\"/>\n"));
  const std::string out = s.LoadFile("demo.glade");
  // Said once, in the version line; the setting itself is kept.
  EXPECT_EQ(kt::ReportRow(out, " GTK version: "), "2 (libglade is GTK 2 only; not applied: 3.0)") << out;
  EXPECT_EQ(out.find("libglade is GTK 2 only"), out.rfind("libglade is GTK 2 only"));
  EXPECT_EQ(s.P().GTKVERSION, "3");
  EXPECT_EQ(s.P().EFFECTIVEGTK(), "");
  EXPECT_EQ(s.ui.SIG, s.ui.SIG2.get());
}

// The main program and the declarations module written for a libglade file
// with a GTK 3 setting: GTK 2 includes, no version check.
TEST(DesignGtkVersion, LibgladeSketchHasNoGtk3) {
  cbt::Env env;
  cbt::LoadLicences();
  kt::TempDir dir;
  env.Enter(dir.path());
  XMLDATA &p = APP.PROJECT;
  p.NAME = "demo";
  p.EXT = ".glade";
  p.FORMAT = XMLFORMAT::LIBGLADE;
  p.GTKVERSION = "3.0";
  p.MAINWINDOW = p.MAINWINDOWID = "win";
  BASCODE(p);
  KELTOCODE(p);
  const std::string bas = kt::ReadFile(dir / "demo.bas"), kelto = kt::ReadFile(dir / "demo_kelto.bas");
  EXPECT_EQ(bas.find("__USE_GTK3__"), std::string::npos) << bas;
  EXPECT_EQ(kelto.find("gtk_check_version"), std::string::npos) << kelto;
  // A GtkBuilder file with the same setting gets both.
  p.EXT = ".ui";
  p.FORMAT = XMLFORMAT::BUILDER;
  ASSERT_EQ(std::remove((dir / "demo.bas").c_str()), 0);
  BASCODE(p);
  KELTOCODE(p);
  EXPECT_NE(kt::ReadFile(dir / "demo.bas").find("#DEFINE __USE_GTK3__"), std::string::npos);
  EXPECT_NE(kt::ReadFile(dir / "demo_kelto.bas").find("gtk_check_version_(3, 0, 0)"), std::string::npos);
}

// Closing the main window ends the program: the main program connects
// gtk_main_quit to its destroy signal unless the design connects a handler
// there itself (no second quit).
// The design's own handler on the main window's destroy: its new callback
// ends the main loop (the main program connects no quit of its own then),
// with a comment why, above the insert-code line; a handler on another
// window's destroy, or on the main window's other signals, does not.
TEST(DesignQuit, TheMainWindowsDestroyCallbackQuits) {
  xt::LoadSession s;
  s.RealClasses();
  s.Write("demo.ui", Builder(Window("GtkWindow", "spare", false, "<signal name=\"destroy\" handler=\"on_spare_destroy\"/>") +
                             Window("GtkWindow", "win", true,
                                    "<signal name=\"destroy\" handler=\"window-root-quit\"/>"
                                    "<signal name=\"show\" handler=\"on_win_show\"/>")));
  s.LoadFile("demo.ui");
  ASSERT_EQ(s.P().MAINWINDOWID, "win");
  EXPECT_TRUE(s.P().MAINDESTROY);
  const std::string quit = "\n' the main window is gone: end the main loop, and so the program\n"
                           "' Hauptfenster geschlossen: Hauptschleife und Programm beenden\n"
                           "gtk_main_quit()\n"
                           "' place your source code here / eigenen Quelltext hier einfuegen\n" +
                           ERRMARK + "\n";
  const std::string text = GENHANDLER(s.ui, "window-root-quit");
  EXPECT_EQ(text.rfind("SUB window_root_quit CDECL ( _\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n" + quit), std::string::npos) << text;
  for (const char *other : {"on_spare_destroy", "on_win_show"})
    EXPECT_EQ(GENHANDLER(s.ui, other).find("gtk_main_quit"), std::string::npos) << other;
}

TEST(DesignQuit, MainProgramConnectsTheQuitUnlessTheDesignDoes) {
  const struct {
    const char *what;
    std::string body;
    const char *ext;
    const char *connect; // the connection line, "" for none
  } cases[] = {
      {"no handler", Window("GtkWindow", "win", true), ".ui",
       "    g_signal_connect(win, \"destroy\", G_CALLBACK(@gtk_main_quit), 0)\n"},
      {"own destroy handler", Window("GtkWindow", "win", true, "<signal name=\"destroy\" handler=\"on_win_destroy\"/>"),
       ".ui", ""},
      {"the design quits itself", Window("GtkWindow", "win", true, "<signal name=\"destroy\" handler=\"gtk_main_quit\"/>"),
       ".ui", ""},
      // A destroy handler of another object, or another signal of the main
      // window, leaves the end to the main program.
      {"another object's destroy",
       Window("GtkWindow", "win", true,
              "<signal name=\"delete-event\" handler=\"on_win_delete\"/>"
              "<child><object class=\"GtkButton\" id=\"btn\"><signal name=\"destroy\" handler=\"on_btn_destroy\"/>"
              "</object></child>") +
           Window("GtkDialog", "dlg", false, "<signal name=\"destroy\" handler=\"on_dlg_destroy\"/>"),
       ".ui", "    g_signal_connect(win, \"destroy\", G_CALLBACK(@gtk_main_quit), 0)\n"},
      // Every handler gets its callback now, whose new file quits; a GTK
      // function other than gtk_main_quit ends nothing.
      {"a handler name with a hyphen", Window("GtkWindow", "win", true, "<signal name=\"destroy\" handler=\"on_win-destroy\"/>"),
       ".ui", ""},
      {"a handler name of the binding", Window("GtkWindow", "win", true, "<signal name=\"destroy\" handler=\"remove\"/>"),
       ".ui", ""},
      {"gtk_widget_destroy", Window("GtkWindow", "win", true, "<signal name=\"destroy\" handler=\"gtk_widget_destroy\"/>"),
       ".ui", "    g_signal_connect(win, \"destroy\", G_CALLBACK(@gtk_main_quit), 0)\n"},
      {"gtk_main_quitt misspelt", Window("GtkWindow", "win", true, "<signal name=\"destroy\" handler=\"gtk_main_quitt\"/>"),
       ".ui", "    g_signal_connect(win, \"destroy\", G_CALLBACK(@gtk_main_quit), 0)\n"},
      {"gtk_main_quit", Window("GtkWindow", "win", true, "<signal name=\"destroy\" handler=\"gtk_main_quit\"/>"),
       ".ui", ""},
      {"another window's destroy",
       Window("GtkWindow", "win", true) +
           Window("GtkWindow", "spare", false, "<signal name=\"destroy\" handler=\"on_spare_destroy\"/>"),
       ".ui", "    g_signal_connect(win, \"destroy\", G_CALLBACK(@gtk_main_quit), 0)\n"},
      {"libglade", "<widget class=\"GtkWindow\" id=\"win\"/>\n", ".glade",
       "    g_signal_connect(win, \"destroy\", G_CALLBACK(@gtk_main_quit), 0)\n"},
      {"no main window", Window("GtkMenu", "menu", true), ".ui", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    cbt::Env env;
    xt::LoadSession s;
    s.RealClasses();
    const std::string file = std::string("demo") + c.ext;
    s.Write(file, c.ext == std::string(".ui") ? Builder(c.body) : Libglade(c.body));
    s.LoadFile(file);
    ASSERT_TRUE(s.P().FLAGS & XML_VALID);
    CODEBUF.clear();
    BASCODE(s.P());
    const std::string bas = kt::ReadFile(s.dir / "demo.bas");
    const size_t connect = bas.find("g_signal_connect(");
    if (!*c.connect) {
      EXPECT_EQ(connect, std::string::npos) << bas;
      continue;
    }
    // After the signals are connected, before the window is shown.
    const size_t at = bas.find(std::string("\n") + c.connect);
    EXPECT_NE(at, std::string::npos) << bas;
    if (at == std::string::npos) continue; // the next case is checked all the same
    EXPECT_LT(bas.find("kelto_connect(0)"), at) << bas;
    EXPECT_LT(at, bas.find("gtk_widget_show(")) << bas;
    EXPECT_EQ(connect, bas.rfind("g_signal_connect(")) << bas;
  }
}
