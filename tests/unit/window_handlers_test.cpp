// Tests of the window's handlers: the file chooser of the load, the generate
// entry, the two save entries, the help display, the about dialog and the
// size handler. Dialogs are answered from a timeout, as a user would answer
// them.
#include <algorithm>

#include "testsupport.h"
#include "window_fixture.h"

using kw::ViewText;

namespace {

class Handlers : public kw::Window {
protected:
  void SetUp() override {
    kw::Window::SetUp();
    if (IsSkipped()) return;
    saved_ = APP.PROGDIR;
    startdir_ = APP.STARTDIR;
    APP.PROGDIR = progdir_.path();
  }
  void TearDown() override {
    APP.PROGDIR = saved_;
    APP.STARTDIR = startdir_;
    kw::Window::TearDown();
  }

  struct Chooser {
    std::string title, folder, active;
    std::vector<std::string> filters;
    bool transient = false;
  };

  // Runs the load handler, records what the chooser offers and answers it:
  // with a file to accept, or cancelled when file is empty.
  Chooser Load(const std::string &file) {
    Chooser c;
    int waits = 0;
    kw::DialogAnswer answer(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget *dlg) {
      GtkFileChooser *fc = GTK_FILE_CHOOSER(dlg);
      c = Chooser{};
      c.title = gtk_window_get_title(GTK_WINDOW(dlg));
      c.transient = gtk_window_get_transient_for(GTK_WINDOW(dlg)) == GTK_WINDOW(GUI.WinMain);
      gchar *folder = gtk_file_chooser_get_current_folder(fc);
      c.folder = folder ? folder : "";
      g_free(folder);
      // The chooser takes up its folder in the background: on a busy machine
      // it may not know it yet. The dialog stays open and is asked again.
      if (c.folder.empty() && ++waits < 100) return;
      GSList *filters = gtk_file_chooser_list_filters(fc);
      for (GSList *f = filters; f; f = f->next) c.filters.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
      g_slist_free(filters);
      if (GtkFileFilter *f = gtk_file_chooser_get_filter(fc)) c.active = gtk_file_filter_get_name(f);
      if (file.empty()) {
        gtk_dialog_response(GTK_DIALOG(dlg), GTK_RESPONSE_CANCEL);
        return;
      }
      gtk_file_chooser_set_filename(fc, file.c_str());
      gtk_dialog_response(GTK_DIALOG(dlg), GTK_RESPONSE_ACCEPT);
    });
    on_ActLoad_activate(GTK_ACTION(kw::Obj("action4")), nullptr);
    EXPECT_TRUE(answer.answered());
    return c;
  }

  kt::TempDir progdir_;
  std::string saved_, startdir_;
};

std::string Cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

} // namespace

TEST_F(Handlers, FileChooserStartsInTheProjectTheLastOrTheStartFolder) {
  kt::TempDir a, b, c;
  APP.STARTDIR = c.path();
  struct {
    std::string path, last, expected;
  } cases[] = {{a.path(), b.path(), a.path()}, {"", b.path(), b.path()}, {"", "", c.path()}};
  for (const auto &k : cases) {
    APP.PROJECT.PATH = k.path;
    APP.PROJECT.LINUXPATH = k.last;
    APP.PROJECT.AUTH = "kept";
    Chooser ch = Load("");
    EXPECT_EQ(ch.folder, k.expected);
    EXPECT_EQ(ch.title, "Load GUI-XML-file:");
    EXPECT_TRUE(ch.transient);
    EXPECT_EQ(ch.filters, (std::vector<std::string>{"GtkBuilder (*.ui, *.gtkbuilder)", "Glade (*.glade)"}));
    EXPECT_EQ(ch.active, "GtkBuilder (*.ui, *.gtkbuilder)");
    // Cancelled: nothing loaded, nothing read from the window.
    EXPECT_EQ(APP.PROJECT.PATH, k.path);
    EXPECT_EQ(APP.PROJECT.AUTH, "kept");
  }
  EXPECT_EQ(kw::FindDialog(GTK_TYPE_FILE_CHOOSER_DIALOG), nullptr);
}

TEST_F(Handlers, AcceptedFileIsLoadedAfterTheWindowWasRead) {
  kt::TempDir project;
  kt::WriteFile(project / "demo.ui", "<interface>\n</interface>\n");
  APP.PROJECT.PATH = project.path();
  APP.SET();
  gtk_entry_set_text(GTK_ENTRY(GUI.EntName), "From the window");
  Load(project / "demo.ui");
  EXPECT_EQ(APP.PROJECT.AUTH, "From the window");
  EXPECT_EQ(APP.PROJECT.PATH, project.path());
  EXPECT_EQ(APP.PROJECT.NAME, "demo");
  EXPECT_EQ(APP.PROJECT.EXT, ".ui");
  EXPECT_NE(ViewText().find("Load / analyse"), std::string::npos) << ViewText();
}

TEST_F(Handlers, GenerateReadsTheWindowAndKeepsOneMainProgram) {
  kt::TempDir project;
  kt::WriteFile(project / "demo.ui", "<interface>\n  <object class=\"GtkWindow\" id=\"win\">\n"
                                     "    <signal name=\"destroy\" handler=\"on_win_destroy\"/>\n"
                                     "  </object>\n</interface>\n");
  Load(project / "demo.ui");
  ASSERT_TRUE(APP.PROJECT.FLAGS & XML_VALID) << ViewText();
  // Changed in the window after the load: the run takes them first.
  gtk_entry_set_text(GTK_ENTRY(GUI.EntTyNa), "gui");
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.CheKelto), TRUE);
  for (int run = 0; run < 2; ++run) {
    // The help leaves the program folder current; the sources still go into
    // the project.
    on_MnuHelp_activate(GTK_MENU_ITEM(kw::Obj("GtkImageMenuItem8")), nullptr);
    on_ActGenerate_activate(GTK_ACTION(kw::Obj("action2")), nullptr);
    EXPECT_EQ(ViewText().rfind("Sketching bas files\n\n", 0), 0u) << ViewText();
    EXPECT_EQ(Cwd(), project / "kelto");
  }
  EXPECT_EQ(APP.PROJECT.TYPENAME, "gui");
  EXPECT_TRUE(kt::Exists(project / "demo.bas"));
  EXPECT_FALSE(kt::Exists(project / "kelto/demo.bas"));
  EXPECT_FALSE(kt::Exists(progdir_ / "demo.bas"));
  EXPECT_TRUE(kt::Exists(project / "kelto/on_win_destroy.bas"));
  const std::string kelto = kt::ReadFile(project / "kelto/demo_kelto.bas");
  EXPECT_NE(kelto.find("\nWITH gui\n  .win = gtk_builder_get_object(.XML, \"win\")\nEND WITH\n"),
            std::string::npos) << kelto;
  // The second run wrote the declarations module and nothing else.
  EXPECT_EQ(ViewText(), "Sketching bas files\n\nFolder " + (project / "kelto") +
                            "\nFile demo_kelto.bas >> Written!\nDone!\n");
}

// The GTK version changed in the window after the load: the sketch names
// the main program's line that includes the other GTK, as the report would.
TEST_F(Handlers, GenerateNamesTheMainProgramsLineWhenTheGtkVersionChanged) {
  kt::TempDir project;
  kt::WriteFile(project / "demo.ui", "<interface>\n  <object class=\"GtkWindow\" id=\"win\"/>\n</interface>\n");
  Load(project / "demo.ui");
  ASSERT_TRUE(APP.PROJECT.FLAGS & XML_VALID) << ViewText();
  gtk_entry_set_text(GTK_ENTRY(GUI.EntGtkVer), "2.16");
  on_ActGenerate_activate(GTK_ACTION(kw::Obj("action2")), nullptr);
  const std::string main = kt::ReadFile(project / "demo.bas");
  const size_t include = main.find("    #INCLUDE \"gtk/gtk.bi\"");
  ASSERT_NE(include, std::string::npos) << main;
  const std::string line = std::to_string(std::count(main.begin(), main.begin() + include, '\n') + 1);
  EXPECT_EQ(ViewText().find("now needs"), std::string::npos) << ViewText();

  gtk_entry_set_text(GTK_ENTRY(GUI.EntGtkVer), "3.0");
  on_ActGenerate_activate(GTK_ACTION(kw::Obj("action2")), nullptr);
  EXPECT_NE(ViewText().find("demo.bas:" + line + ": includes GTK 2; the project now needs GTK 3: "),
            std::string::npos)
      << ViewText();
  EXPECT_EQ(kt::ReadFile(project / "demo.bas"), main);
  EXPECT_NE(kt::ReadFile(project / "demo_kelto.bas").find("\n#IFNDEF __USE_GTK3__\n  #ERROR Kestrelgen: demo.bas:" + line),
            std::string::npos);
}

TEST_F(Handlers, SaveEntriesEnterTheirFolders) {
  kt::TempDir project;
  APP.PROJECT.PATH = project.path();
  APP.PROJECT.FLAGS = XML_VALID;
  APP.SET();
  gtk_entry_set_text(GTK_ENTRY(GUI.EntName), "Saved Author");
  APP.RAUS("old text\n");

  on_MnuSaPa_activate(GTK_MENU_ITEM(GUI.MnuSave), nullptr);
  EXPECT_EQ(Cwd(), project.path());
  EXPECT_EQ(APP.PROJECT.AUTH, "Saved Author"); // read from the window first
  EXPECT_EQ(ViewText().rfind("Save parameters\n\nFolder " + project.path() + "/\n", 0), 0u) << ViewText();
  // Both files are written, each with the window's values and the project
  // folder of the moment.
  const std::string saved = "LinuxPathName=" + project.path() + "\n";
  ASSERT_TRUE(kt::Exists(project / "Kestrelgen.ini")) << ViewText();
  const std::string ini = kt::ReadFile(project / "Kestrelgen.ini");
  EXPECT_EQ(ini.rfind(saved, 0), 0u) << ini;
  EXPECT_NE(ini.find("\nAuthorName=Saved Author\n"), std::string::npos) << ini;
  EXPECT_NE(ViewText().find("Kestrelgen.ini >> Written!\n"), std::string::npos) << ViewText();

  gtk_entry_set_text(GTK_ENTRY(GUI.EntName), "Default Author");
  on_MnuSaPa_activate(GTK_MENU_ITEM(kw::Obj("GtkImageMenuItem2")), nullptr);
  EXPECT_EQ(Cwd(), progdir_.path());
  EXPECT_EQ(ViewText().rfind("Save parameters\n\nFolder " + progdir_.path() + "\n", 0), 0u) << ViewText();
  EXPECT_NE(ViewText().find("Kestrelgen.ini >> Written!\n"), std::string::npos) << ViewText();
  ASSERT_TRUE(kt::Exists(progdir_ / "Kestrelgen.ini")) << ViewText();
  const std::string defaults = kt::ReadFile(progdir_ / "Kestrelgen.ini");
  EXPECT_EQ(defaults.rfind(saved, 0), 0u) << defaults;
  EXPECT_NE(defaults.find("\nAuthorName=Default Author\n"), std::string::npos) << defaults;
  // The project's own file keeps what was saved there.
  EXPECT_EQ(kt::ReadFile(project / "Kestrelgen.ini"), ini);
}

TEST_F(Handlers, HelpShowsTheReadmeAndTheCommandLineHelp) {
  kt::WriteFile(progdir_ / "Kestrelgen_ReadMe.txt", "First line\r\nsecond line\n\nlast line without end");
  on_MnuHelp_activate(GTK_MENU_ITEM(kw::Obj("GtkImageMenuItem8")), nullptr);
  EXPECT_EQ(Cwd(), progdir_.path());
  EXPECT_EQ(gtk_notebook_get_current_page(GTK_NOTEBOOK(GUI.NotMain)), 1);
  std::string help = HELPTEXT(true);
  EXPECT_EQ(ViewText(), "Help function\n\nFolder " + progdir_.path() +
                            "\nKestrelgen_ReadMe.txt:\n\nFirst line\nsecond line\n\nlast line without end\n"
                            "Command-line-help\n\n" + help);
  // The window's help text ends with one empty line, the terminal's with two;
  // every option stands in the option block, before that end.
  const std::string end = "\nTo use additional functions => start with the GUI.\n\n";
  ASSERT_GE(help.size(), end.size());
  EXPECT_EQ(help.substr(help.size() - end.size()), end) << help;
  EXPECT_EQ(HELPTEXT(false), help + "\n");
  EXPECT_NE(help.find("\n-d, --dry-run "), std::string::npos) << help;

  // Without the readme: reported in red, the command-line help all the same.
  kt::TempDir empty;
  APP.PROGDIR = empty.path();
  on_MnuHelp_activate(GTK_MENU_ITEM(kw::Obj("GtkImageMenuItem8")), nullptr);
  EXPECT_EQ(ViewText(), "Help function\n\nFolder " + empty.path() +
                            "\nKestrelgen_ReadMe.txt >> Cannot open file!\nCommand-line-help\n\n" + help);
}

TEST_F(Handlers, AboutDialogIsShownAndHiddenForTheNextCall) {
  gtk_widget_show(GTK_WIDGET(GUI.WinMain));
  for (int round = 0; round < 2; ++round) {
    GtkWidget *shown = nullptr;
    kw::DialogAnswer answer(GTK_TYPE_ABOUT_DIALOG, [&](GtkWidget *dlg) {
      shown = dlg;
      gtk_dialog_response(GTK_DIALOG(dlg), round ? GTK_RESPONSE_DELETE_EVENT : GTK_RESPONSE_CANCEL);
    });
    on_MnuInfo_activate(GTK_MENU_ITEM(kw::Obj("GtkImageMenuItem9")), nullptr);
    EXPECT_EQ(shown, GTK_WIDGET(GUI.WinAbout));
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(GUI.WinAbout)));
    EXPECT_TRUE(GTK_IS_ABOUT_DIALOG(GUI.WinAbout)); // not destroyed
  }
  gtk_widget_hide(GTK_WIDGET(GUI.WinMain));
}

TEST_F(Handlers, ConfigureEventKeepsTheWindowSize) {
  GtkWindow *win = GTK_WINDOW(GUI.WinMain);
  gtk_window_resize(win, 640, 520);
  gtk_widget_show(GTK_WIDGET(win));
  kw::Flush();
  gint w = 0, h = 0;
  gtk_window_get_size(win, &w, &h);
  APP.WINW = APP.WINH = 1;
  EXPECT_FALSE(on_win_main_configure_event(GTK_WIDGET(win), nullptr, nullptr));
  EXPECT_EQ(APP.WINW, w);
  EXPECT_EQ(APP.WINH, h);
  EXPECT_GE(w, 580);
  gtk_widget_hide(GTK_WIDGET(win));
}
