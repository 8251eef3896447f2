// End-to-end tests of the clean-up: terminal runs with "-a" and "-A" on a
// generated project whose GUI-XML file lost handlers, answers through the
// pseudo-terminal and through a pipe (and none: "-A" asks nothing, the end
// of the input keeps every file); stale callback files, live ones and
// hand-written modules side by side; the report's names of the deprecated
// files and its link from a renamed handler's old file to its new one.
#include <gtest/gtest.h>

#include <regex>

#include "testsupport.h"

namespace {

const char *const STALE[] = {"on_cancel_clicked.bas", "on_help_clicked.bas", "on_ok_clicked.bas"};

// A project generated from demo.ui (four handlers); then demo.ui is replaced
// by a version that names only on_main_destroy and on_OK_clicked, so three
// callback files are stale. Two hand-written modules lie beside them, one
// quoting the callback files' stamp on its third line.
class CleanupRun : public ::testing::Test {
protected:
  kt::ProgramCopy prog;
  kt::TempDir proj;

  std::string Folder(bool kelto) const { return kelto ? proj / "kelto" : proj.path(); }

  void Generate(bool kelto = false) {
    kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "demo.ui");
    kt::RunResult r = Run({"demo.ui", kelto ? "-t" : "-T"});
    ASSERT_EQ(r.exitCode, 0) << r.text();
    for (const char *f : STALE) ASSERT_TRUE(kt::Exists(Folder(kelto) + "/" + f)) << r.text();
    kt::CopyFile(kt::FixtureFile("cleanup/demo_fewer.ui"), proj / "demo.ui");
    kt::CopyFile(kt::FixtureFile("cleanup/tools.bas"), Folder(kelto) + "/tools.bas");
    kt::CopyFile(kt::FixtureFile("cleanup/notes.bas"), Folder(kelto) + "/notes.bas");
  }

  kt::RunResult Run(std::vector<std::string> args, const std::string &input = "") {
    kt::RunOptions o = kt::RunOptions::Args(std::move(args), proj.path());
    o.input = input;
    return kt::Run(prog.exe(), o);
  }

  kt::RunResult RunPty(std::vector<std::string> args,
                       std::vector<std::pair<std::string, std::string>> script) {
    kt::RunOptions o = kt::RunOptions::Args(std::move(args), proj.path());
    o.pty = true;
    o.script = std::move(script);
    return kt::Run(prog.exe(), o);
  }

  // The clean-up section of a run's text, from its heading on.
  static std::string Section(const std::string &text) {
    size_t at = text.find("\nClean up\n\n");
    return at == std::string::npos ? "" : text.substr(at);
  }

  // The deprecated count of the analysis report.
  static int Reported(const std::string &text) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("  deprecated: ([0-9]+)"))) return -1;
    return std::stoi(m[1]);
  }

  void ExpectLeft(bool kelto, bool cancel, bool help, bool ok) {
    const std::string f = Folder(kelto) + "/";
    EXPECT_EQ(kt::Exists(f + STALE[0]), cancel);
    EXPECT_EQ(kt::Exists(f + STALE[1]), help);
    EXPECT_EQ(kt::Exists(f + STALE[2]), ok);
    for (const char *kept : {"tools.bas", "notes.bas", "on_main_destroy.bas", "demo_kelto.bas"})
      EXPECT_TRUE(kt::Exists(f + kept)) << kept;
    EXPECT_TRUE(kt::Exists(proj / "demo.bas"));
  }
};

const std::string MARKED = "Marking: on_cancel_clicked.bas\non_help_clicked.bas\non_ok_clicked.bas\n"
                           "there are 3 files deprecated! To do? Delete All | Delete Single | No deleting [No deleting]";

} // namespace

TEST_F(CleanupRun, AnswersThroughThePseudoTerminal) {
  Generate();
  kt::RunResult r = RunPty({"demo.ui", "-N", "-a"},
                           {{"No deleting", "s"}, {"| Cancel", "y"}, {"| Cancel", "n"}, {"| Cancel", "Y"}});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string out = Section(r.text());
  EXPECT_EQ(out.rfind("\nClean up\n\n" + MARKED + " >> Delete single\n"
                      "on_cancel_clicked.bas delete? Yes | No | Cancel [No] >> Yes >> moved to the trash\n"
                      "on_help_clicked.bas delete? Yes | No | Cancel [No] >> No\n"
                      "on_ok_clicked.bas delete? Yes | No | Cancel [No] >> Yes >> moved to the trash\n",
                      0),
            0u)
      << out;
  EXPECT_EQ(Reported(r.text()), 3) << r.text();
  ExpectLeft(false, false, true, false);
}

// Ctrl+C on the terminal cancels, also where Enter would answer No.
TEST_F(CleanupRun, CtrlCOnTheTerminalCancels) {
  Generate();
  kt::RunResult r = RunPty({"demo.ui", "-N", "-a"}, {{"No deleting", "s"}, {"| Cancel", "y"}, {"| Cancel", "\x03"}});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string out = Section(r.text());
  EXPECT_NE(out.find("on_help_clicked.bas delete? Yes | No | Cancel [No] >> Cancel\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("on_ok_clicked.bas delete?"), std::string::npos) << out;
  ExpectLeft(false, false, true, true);
}

// Ctrl+D ends the input of one question: it gives that question's safe
// answer (No), and the questions about the later files are still asked.
TEST_F(CleanupRun, CtrlDOnTheTerminalGivesEachQuestionItsSafeAnswer) {
  Generate();
  kt::RunResult r = RunPty({"demo.ui", "-N", "-a"},
                           {{"No deleting", "s"}, {"| Cancel", "\x04"}, {"| Cancel", "\x04"}, {"| Cancel", "\x04"}});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string out = Section(r.text());
  for (const char *f : STALE) {
    SCOPED_TRACE(f);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(std::string("\n") + f + "[^\n]*\\b(Yes|No|Cancel)\n")))
        << out;
    EXPECT_EQ(m[1].str(), "No") << out;
  }
  ExpectLeft(false, true, true, true);
}

// "-q" hides the report, never a question: each question's line is shown
// whole, with the file it asks about, before the run waits for its key.
TEST_F(CleanupRun, QuietRunStillShowsEveryQuestion) {
  Generate();
  kt::RunResult r = RunPty({"demo.ui", "-N", "-a", "-q"},
                           {{"No deleting", "s"}, {"| Cancel", "n"}, {"| Cancel", "n"}, {"| Cancel", "n"}});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_FALSE(r.timedOut) << r.text();
  const std::string text = r.text();
  // The key words of each question (its look may change): the files' one,
  // then each file's with the file's name.
  const auto icase = std::regex::ECMAScript | std::regex::icase;
  EXPECT_TRUE(std::regex_search(text, std::regex("all[^\n]*single[^\n]*deleting", icase))) << text;
  for (const char *f : STALE)
    EXPECT_TRUE(std::regex_search(text, std::regex(std::string("(^|\n)") + f + "[^\n]*delete", icase))) << f << "\n"
                                                                                                          << text;
  ExpectLeft(false, true, true, true);
}

TEST_F(CleanupRun, AnswersThroughAPipe) {
  Generate();
  kt::RunResult r = Run({"demo.ui", "-N", "-a"}, "a");
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(Section(r.text()).find(MARKED + " >> Delete all\non_cancel_clicked.bas >> moved to the trash\n"
                                   "on_help_clicked.bas >> moved to the trash\non_ok_clicked.bas >> moved to the trash\n"),
            std::string::npos)
      << r.text();
  ExpectLeft(false, false, false, false);
  // Nothing left: the next clean-up reports 0 and asks nothing.
  r = Run({"demo.ui", "-N", "-a"}, "a");
  EXPECT_EQ(Reported(r.text()), 0);
  EXPECT_NE(r.text().find("\nClean up\n\nMarking: there are 0 files deprecated!\n"), std::string::npos)
      << r.text();
}

TEST_F(CleanupRun, CancelInTheMiddleLeavesTheRest) {
  Generate();
  kt::RunResult r = Run({"demo.ui", "-N", "-a"}, "syc");
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string out = Section(r.text());
  EXPECT_NE(out.find("on_help_clicked.bas delete? Yes | No | Cancel [No] >> Cancel\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("on_ok_clicked.bas delete?"), std::string::npos) << out;
  ExpectLeft(false, false, true, true);
  // The input ending at the "To do" prompt deletes nothing either.
  r = Run({"demo.ui", "-N", "-a"});
  EXPECT_NE(Section(r.text()).find(" >> No deleting\n"), std::string::npos) << r.text();
  ExpectLeft(false, false, true, true);
}

// "-A" deletes without a single question, with or without a terminal and
// whatever the input holds; with "-d" it names each file it would delete.
TEST_F(CleanupRun, WithoutConfirmationDeletesWithoutAQuestion) {
  const std::string all = "Marking: on_cancel_clicked.bas\non_help_clicked.bas\non_ok_clicked.bas\n"
                          "there are 3 files deprecated! >> Delete all\n";
  Generate(true);
  kt::RunResult r = Run({"demo.ui", "-N", "-A", "-d", "-t"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(Section(r.text()).find(all + "on_cancel_clicked.bas >> would be moved to the trash\n"
                                         "on_help_clicked.bas >> would be moved to the trash\n"
                                         "on_ok_clicked.bas >> would be moved to the trash\n"),
            std::string::npos)
      << r.text();
  ExpectLeft(true, true, true, true);

  for (bool pty : {false, true}) {
    SCOPED_TRACE(pty ? "terminal" : "closed input");
    Generate(true);
    kt::RunResult r = pty ? RunPty({"demo.ui", "-N", "-A", "-t"}, {}) : Run({"demo.ui", "-N", "-A", "-t"}, "n");
    ASSERT_EQ(r.exitCode, 0) << r.text();
    const std::string out = Section(r.text());
    EXPECT_NE(out.find(all + "on_cancel_clicked.bas >> moved to the trash\non_help_clicked.bas >> moved to the trash\n"
                             "on_ok_clicked.bas >> moved to the trash\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find('?'), std::string::npos) << out;
    EXPECT_EQ(Reported(r.text()), 3) << r.text();
    ExpectLeft(true, false, false, false);
  }
}

// "-a" with nothing to read: every question takes its safe answer and
// nothing is deleted; one file asked about alone is kept the same way.
TEST_F(CleanupRun, ConfirmingWithClosedInputKeepsEverything) {
  Generate();
  kt::RunResult r = Run({"demo.ui", "-N", "-a"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(Section(r.text()).find(MARKED + " >> No deleting\n"), std::string::npos) << r.text();
  ExpectLeft(false, true, true, true);
  for (const char *f : {STALE[0], STALE[1]}) ASSERT_EQ(unlink((proj / f).c_str()), 0);
  r = Run({"demo.ui", "-N", "-a"});
  EXPECT_NE(Section(r.text()).find("on_ok_clicked.bas delete? Yes | No | Cancel [No] >> No\n"), std::string::npos)
      << r.text();
  ExpectLeft(false, false, false, true);
  // Enter on the terminal is No as well.
  r = RunPty({"demo.ui", "-N", "-a"}, {{"| Cancel", "\r"}});
  EXPECT_NE(Section(r.text()).find("on_ok_clicked.bas delete? Yes | No | Cancel [No] >> No\n"), std::string::npos)
      << r.text();
  ExpectLeft(false, false, false, true);
}

// A handler renamed in Glade: the report names the deprecated files and
// links the old callback file, which holds the user's code, to the new one
// for the same object and signal.
TEST_F(CleanupRun, ReportNamesDeprecatedFilesAndLinksARenamedHandler) {
  Generate();
  std::string ui = kt::ReadFile(kt::FixtureFile("cleanup/demo.ui"));
  const std::string from = "handler=\"on_ok_clicked\"";
  ui.replace(ui.find(from), from.size(), "handler=\"on_accept_clicked\"");
  kt::WriteFile(proj / "demo.ui", ui);
  kt::WriteFile(proj / "on_ok_clicked.bas", kt::ReadFile(proj / "on_ok_clicked.bas") + "' my own code\n");
  ASSERT_EQ(unlink((proj / STALE[0]).c_str()), 0);
  kt::RunResult r = Run({"demo.ui", "-N"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(r.text().find("  deprecated: 1 (may be cleaned up)\n"
                          "    on_ok_clicked.bas -> on_accept_clicked.bas: same ok \"clicked\"; "
                          "your code stays in the old file\n"),
            std::string::npos)
      << r.text();
  // Once a run has written the new callback, the old file stays linked to
  // it: a later clean-up is not the first to meet it.
  ASSERT_EQ(kt::Run(prog.exe(), kt::RunOptions::Args({"demo.ui", "-T"}, proj.path())).exitCode, 0);
  r = Run({"demo.ui", "-N"});
  EXPECT_NE(r.text().find("  deprecated: 1 (may be cleaned up)\n"
                          "    on_ok_clicked.bas -> on_accept_clicked.bas: same ok \"clicked\"; "
                          "the old file may still hold your code\n"),
            std::string::npos)
      << r.text();
  // Files not taken over by another callback are named alone; a handler
  // whose name changed only in case is linked too.
  kt::CopyFile(kt::FixtureFile("cleanup/demo_fewer.ui"), proj / "demo.ui");
  r = Run({"demo.ui", "-N"});
  EXPECT_NE(r.text().find("  deprecated: 4 (may be cleaned up)\n    on_accept_clicked.bas\n"
                          "    on_cancel_clicked.bas\n    on_help_clicked.bas\n"
                          "    on_ok_clicked.bas -> on_OK_clicked.bas: same ok \"clicked\"; "
                          "your code stays in the old file\nto be written: demo_kelto.bas\n"),
            std::string::npos)
      << r.text();
  EXPECT_NE(kt::ReadFile(proj / "on_ok_clicked.bas").find("' my own code\n"), std::string::npos);
}

// The designer's name of a handler writes the signal's dashes as "_"
// (on_main_button_press_event for main "button-press-event"): such an old
// file is linked to the callback that serves the signal now.
TEST_F(CleanupRun, RenamedHandlerOfASignalWithDashesIsLinked) {
  std::string ui = kt::ReadFile(kt::FixtureFile("cleanup/demo.ui"));
  const std::string at = "<signal name=\"destroy\"";
  ui.insert(ui.find(at), "<signal name=\"button-press-event\" handler=\"on_main_button_press_event\"/>\n    ");
  kt::WriteFile(proj / "demo.ui", ui);
  kt::RunResult r = Run({"demo.ui", "-T"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  ASSERT_TRUE(kt::Exists(proj / "on_main_button_press_event.bas")) << r.text();
  // The link names the new callback's file, also where the handler's name
  // is no FreeBASIC name.
  const std::string from = "handler=\"on_main_button_press_event\"";
  const size_t at2 = ui.find(from);
  for (const auto &c : {std::pair<const char *, const char *>{"main_pressed", "main_pressed.bas"},
                        {"main-pressed", "main_pressed.bas"},
                        {"close", "close_.bas"}}) {
    std::string renamed = ui;
    renamed.replace(at2, from.size(), std::string("handler=\"") + c.first + "\"");
    kt::WriteFile(proj / "demo.ui", renamed);
    r = Run({"demo.ui", "-N"});
    ASSERT_EQ(r.exitCode, 0) << r.text();
    std::smatch m;
    const std::string text = r.text();
    ASSERT_TRUE(std::regex_search(text, m, std::regex("\n +on_main_button_press_event\\.bas([^\n]*)\n"))) << text;
    EXPECT_NE(m[1].str().find(std::string(" -> ") + c.second + ":"), std::string::npos) << c.first << text;
    EXPECT_NE(m[1].str().find("main \"button-press-event\""), std::string::npos) << text;
  }
}

TEST_F(CleanupRun, OneFileIsAskedWithDashAAndDeletedWithDashCapitalA) {
  Generate();
  for (const char *f : {STALE[0], STALE[1]}) ASSERT_EQ(unlink((proj / f).c_str()), 0);
  // Both options: "-a" asks first (No), then "-A" deletes it at once.
  kt::RunResult r = Run({"demo.ui", "-N", "-a", "-A"}, "n");
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string one = "Marking: on_ok_clicked.bas\nthere is 1 file deprecated:\n";
  const std::string out = Section(r.text());
  EXPECT_EQ(out.rfind("\nClean up\n\n" + one + "on_ok_clicked.bas delete? Yes | No | Cancel [No] >> No\n"
                      "\nClean up\n\n" + one + "on_ok_clicked.bas >> moved to the trash\n",
                      0),
            0u)
      << out;
  ExpectLeft(false, false, false, false);
}

// The generation run writes the new handler's file; the report and the
// clean-up agree about what is stale, also when the program is started in
// another folder that holds callback files of its own.
TEST_F(CleanupRun, ProjectFolderWhereverTheProgramStarts) {
  Generate();
  kt::TempDir elsewhere;
  kt::CopyFile(proj / STALE[0], elsewhere / STALE[0]);
  kt::RunOptions o = kt::RunOptions::Args({proj / "demo.ui", "-A"}, elsewhere.path());
  kt::RunResult r = kt::Run(prog.exe(), o);
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_EQ(Reported(r.text()), 3) << r.text();
  EXPECT_NE(Section(r.text()).find(MARKED.substr(0, MARKED.find("To do?"))), std::string::npos) << r.text();
  EXPECT_TRUE(kt::Exists(proj / "on_OK_clicked.bas"));
  ExpectLeft(false, false, false, false);
  EXPECT_EQ(kt::ListDir(elsewhere.path()), std::vector<std::string>{STALE[0]});
}

TEST_F(CleanupRun, StaleHandWrittenLookalikesAreNeverOffered) {
  Generate();
  for (const char *f : STALE) ASSERT_EQ(unlink((proj / f).c_str()), 0);
  // A module that only mentions the stamp, and one that begins with the
  // project name, beside the hand-written tools.bas.
  kt::WriteFile(proj / "notes.bas", "' notes\n' '< Signal handler generated by utility\n");
  kt::WriteFile(proj / "demo_extra.bas", kt::ReadFile(proj / "on_main_destroy.bas"));
  kt::RunResult r = Run({"demo.ui", "-N", "-A"}, "a");
  EXPECT_EQ(Reported(r.text()), 0) << r.text();
  EXPECT_NE(r.text().find("Marking: there are 0 files deprecated!"), std::string::npos) << r.text();
  for (const char *f : {"notes.bas", "demo_extra.bas", "tools.bas"}) EXPECT_TRUE(kt::Exists(proj / f)) << f;
}
