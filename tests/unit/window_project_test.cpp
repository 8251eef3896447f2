// Tests of the window on a project that terminal runs made: the load reads
// the project's layout back as a terminal run does, whatever the window
// showed before, so that Generate writes nothing new; and the window's
// clean-up in a folder of two designs takes neither the other design's
// callbacks nor a file with the user's code.
#include <cstdlib>

#include "testsupport.h"
#include "window_fixture.h"

using kw::ViewText;

namespace {

class WindowProject : public kw::Window {
protected:
  kt::ProgramCopy prog;
  kt::TempDir proj;

  void SetUp() override {
    kw::Window::SetUp();
    if (IsSkipped()) return;
    // The catalogues and insert-code line of the program, as the terminal
    // runs that made the project had them.
    old2_ = std::move(APP.SIG2);
    old3_ = std::move(APP.SIG3);
    APP.SIG2 = std::make_unique<SIGDATA>(APP, std::string(KESTRELGEN_SOURCE_DIR) + "/data/Signals2.def");
    APP.SIG3 = std::make_unique<SIGDATA>(APP, std::string(KESTRELGEN_SOURCE_DIR) + "/data/Signals3.def");
    oldmark_ = ERRMARK;
    ERRMARK = "#ERROR Kestrelgen: insert code!";
  }
  void TearDown() override {
    if (!IsSkipped()) {
      APP.SIG = nullptr;
      APP.SIG2 = std::move(old2_);
      APP.SIG3 = std::move(old3_);
      ERRMARK = oldmark_;
    }
    kw::Window::TearDown();
  }

  void Terminal(std::vector<std::string> args) {
    kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args(std::move(args), proj.path()));
    ASSERT_EQ(r.exitCode, 0) << r.text();
  }
  // The window's toggles as a user (or the defaults file) left them.
  static void Toggles(bool kelto, bool i18n, bool gui) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.CheKelto), kelto);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.CheI18N), i18n);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.CheGlaIn), gui);
  }

  std::unique_ptr<SIGDATA> old2_, old3_;
  std::string oldmark_;
};

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// The design with a handler renamed, or without its signal.
std::string Renamed(std::string ui, const std::string &from, const std::string &to) {
  const std::string attr = "handler=\"" + from + "\"";
  const size_t at = ui.find(attr);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return ui;
  if (!to.empty()) return ui.replace(at, attr.size(), "handler=\"" + to + "\"");
  // No new name: the signal element goes.
  const size_t start = ui.rfind("<signal", at), end = ui.find("/>", at);
  return ui.erase(start, end + 2 - start);
}

} // namespace

// A flat project with translation and the GUI in the code, sketched in the
// terminal, one handler since removed: opened in a window whose toggles say
// otherwise (the kelto folder ticked, as the defaults had it), the load
// shows the project's own layout, the report analyses the project folder
// and counts the deprecated file, and Generate writes only the two modules
// that every run rewrites.
TEST_F(WindowProject, AFlatTerminalProjectGeneratesNothingNew) {
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "order.ui");
  ASSERT_NO_FATAL_FAILURE(Terminal({"order.ui", "-T", "-i", "-g"}));
  kt::WriteFile(proj / "order.ui", Renamed(kt::ReadFile(proj / "order.ui"), "on_help_clicked", ""));
  const std::vector<std::string> before = kt::ListDir(proj.path());
  const std::string main = kt::ReadFile(proj / "order.bas");

  Toggles(true, false, false);
  APP.LOAD(proj / "order.ui", 1);
  ASSERT_TRUE(APP.PROJECT.FLAGS & XML_VALID) << ViewText();
  EXPECT_FALSE(kw::Active(GUI.CheKelto));
  EXPECT_TRUE(kw::Active(GUI.CheI18N));
  EXPECT_TRUE(kw::Active(GUI.CheGlaIn));
  const std::string report = ViewText();
  EXPECT_NE(report.find("\nFolder " + proj.path() + "/\n    existing: 3 (staying unchanged)\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("  deprecated: 1 (may be cleaned up)\n    on_help_clicked.bas\n"), std::string::npos)
      << report;

  on_ActGenerate_activate(GTK_ACTION(kw::Obj("action2")), nullptr);
  const std::string run = ViewText();
  EXPECT_EQ(Count(run, ">> Written!"), 2u) << run;
  EXPECT_NE(run.find("File order_kelto.bas >> Written!\n"), std::string::npos) << run;
  EXPECT_NE(run.find("File order_gui.bas >> Written!\n"), std::string::npos) << run;
  EXPECT_EQ(kt::ListDir(proj.path()), before);
  EXPECT_FALSE(kt::Exists(proj / "kelto"));
  EXPECT_EQ(kt::ReadFile(proj / "order.bas"), main);
}

// Two designs in one folder; in notes.ui one handler renamed (its callback
// filled in) and one removed (its callback untouched). The window's clean-up
// of notes.ui with "Delete All" moves the untouched one to the trash, keeps
// the filled one and names it, and never meets order.ui's callbacks.
TEST_F(WindowProject, CleanUpWithTwoDesignsKeepsTheOtherDesignsAndTheCode) {
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "order.ui");
  std::string notes = kt::ReadFile(kt::FixtureFile("cleanup/demo.ui"));
  for (size_t p = 0; (p = notes.find("handler=\"on_", p)) != std::string::npos; p += 12)
    notes.replace(p, 12, "handler=\"on_notes_");
  kt::WriteFile(proj / "notes.ui", notes);
  ASSERT_NO_FATAL_FAILURE(Terminal({"order.ui", "-T"}));
  ASSERT_NO_FATAL_FAILURE(Terminal({"notes.ui", "-T"}));
  ASSERT_TRUE(kt::FillCallback(proj / "on_ok_clicked.bas"));
  ASSERT_TRUE(kt::FillCallback(proj / "on_notes_ok_clicked.bas"));
  notes = Renamed(Renamed(notes, "on_notes_ok_clicked", "on_notes_accept_clicked"), "on_notes_help_clicked", "");
  kt::WriteFile(proj / "notes.ui", notes);

  APP.LOAD(proj / "notes.ui", 1);
  ASSERT_TRUE(APP.PROJECT.FLAGS & XML_VALID) << ViewText();
  EXPECT_NE(ViewText().find("  deprecated: 2 (may be cleaned up)\n"), std::string::npos) << ViewText();
  std::string title;
  kw::DialogAnswer answer(GTK_TYPE_DIALOG, [&](GtkWidget *dlg) {
    title = gtk_window_get_title(GTK_WINDOW(dlg));
    gtk_dialog_response(GTK_DIALOG(dlg), 1); // Delete All
  });
  on_MnuMist_activate(GTK_MENU_ITEM(kw::Obj("MnuMist")), nullptr);
  EXPECT_TRUE(answer.answered());
  EXPECT_EQ(title, "To do?");
  const std::string log = ViewText();
  EXPECT_NE(log.find("Marking: on_notes_help_clicked.bas\non_notes_ok_clicked.bas\nthere are 2 files deprecated!"
                     " >> Delete all\non_notes_help_clicked.bas >> moved to the trash\n"
                     "on_notes_ok_clicked.bas >> holds your code: kept; delete it yourself or run -a\n"),
            std::string::npos)
      << log;
  EXPECT_FALSE(kt::Exists(proj / "on_notes_help_clicked.bas"));
  const char *data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(kt::Exists(std::string(data) + "/Trash/files/on_notes_help_clicked.bas"));
  EXPECT_NE(kt::ReadFile(proj / "on_notes_ok_clicked.bas").find("my own code"), std::string::npos);
  for (const char *f : {"on_main_destroy.bas", "on_ok_clicked.bas", "on_cancel_clicked.bas", "on_help_clicked.bas"})
    EXPECT_TRUE(kt::Exists(proj / f)) << f;
  EXPECT_NE(kt::ReadFile(proj / "on_ok_clicked.bas").find("my own code"), std::string::npos);
}
