// End-to-end tests of the watch mode: the real program watches a GUI-XML
// file while the test saves it (written in place, malformed for a moment,
// replaced by a rename); each save gives a pass with its report and a
// time-stamp line; the watch never reads its input (closed from the start,
// ended with Ctrl+D, or a terminal it runs in the background of) and ends on
// Ctrl+C typed on a terminal, SIGTERM and SIGHUP; "-n" and "-a" are refused,
// "-A" cleans up without asking. The tests wait for output, never for a
// fixed time.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "session.h"
#include "testsupport.h"

namespace {

const std::regex STAMP("\n[0-9]{4}-[0-9]{2}-[0-9]{2}, [0-9]{2}:[0-9]{2}\n");
const char *const WATCHING = "Watching demo.ui (Ctrl+C or SIGTERM stops it)\n";

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// The drift fixture's GUI-XML with one more button and handler.
std::string WithButton(const std::string &id) {
  std::string ui = kt::ReadFile(kt::FixtureFile("drift/demo_edited.ui"));
  const std::string at = "      </object>\n    </child>\n  </object>\n</interface>\n";
  const size_t p = ui.rfind(at);
  ui.insert(p, "        <child>\n          <object class=\"GtkButton\" id=\"" + id +
                   "\">\n            <signal name=\"clicked\" handler=\"on_" + id +
                   "_clicked\"/>\n          </object>\n        </child>\n");
  return ui;
}

class WatchRun : public ::testing::Test {
protected:
  kt::ProgramCopy prog;
  kt::TempDir proj;

  void SetUp() override { kt::CopyFile(kt::FixtureFile("drift/demo.ui"), proj / "demo.ui"); }
  kt::RunOptions Options(std::vector<std::string> args, bool pty = false) {
    kt::RunOptions o = kt::RunOptions::Args(std::move(args), proj.path());
    o.pty = pty;
    return o;
  }
};

} // namespace

TEST_F(WatchRun, EverySaveIsSketchedUntilItIsStopped) {
  kt::Session s(prog.exe(), Options({"demo.ui", "-w", "-T"}));
  // Its input ends at once (as with </dev/null): the watch goes on.
  s.CloseInput();
  ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
  EXPECT_TRUE(kt::Exists(proj / "on_opt.bas"));
  EXPECT_EQ(Count(s.Step(), "\nLoad / analyse\n"), 1u);

  // Saved in place: the handler moved to a toggle button, a new button.
  kt::WriteFile(proj / "demo.ui", WithButton("btn_new"));
  ASSERT_TRUE(s.WaitFor("\nFile on_btn_new_clicked.bas >> Written!\n")) << s.Text();
  ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
  std::string pass = s.Step();
  EXPECT_NE(pass.find("\nLoad / analyse\n"), std::string::npos) << pass;
  EXPECT_NE(pass.find("     changed: 1 (head differs from the signal's)\n         new: 1 (to be written)\n"),
            std::string::npos)
      << pass;
  EXPECT_NE(pass.find("  on_opt.bas: tog_opt GtkToggleButton::toggled\n"), std::string::npos) << pass;

  // A save that leaves the file malformed: one red line, nothing else.
  kt::WriteFile(proj / "demo.ui", "<interface>\n  <object class=\"GtkWindow\"");
  ASSERT_TRUE(s.WaitFor("demo.ui: not well-formed XML: ")) << s.Text();
  // Then a complete file, put in place by a rename as many editors do.
  kt::WriteFile(proj / ".demo.ui.new", WithButton("btn_third"));
  ASSERT_EQ(std::rename((proj / ".demo.ui.new").c_str(), (proj / "demo.ui").c_str()), 0);
  ASSERT_TRUE(s.WaitFor("\nFile on_btn_third_clicked.bas >> Written!\n")) << s.Text();
  ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
  pass = s.Step();
  const size_t red = pass.find("demo.ui: not well-formed XML: ");
  ASSERT_NE(red, std::string::npos) << pass;
  EXPECT_EQ(pass.find("\nLoad / analyse\n"), pass.find('\n', red) + 1) << pass; // the red line alone
  EXPECT_EQ(pass.find("on_btn_new_clicked.bas >> Written"), std::string::npos) << pass;

  s.Signal(SIGTERM);
  kt::RunResult r = s.Finish();
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.text();
  const std::string all = r.text();
  EXPECT_EQ(Count(all, "\nLoad / analyse\n"), 3u) << all;
  EXPECT_EQ(Count(all, "not well-formed"), 1u) << all;
  EXPECT_EQ(all.substr(all.size() - 18), "\nWatching stopped\n") << all;
  EXPECT_EQ(Count(all, WATCHING), 1u) << all;
}

// Saves that come within the settle time (an editor that writes the file and
// then renames a new one over it) make one pass, not one each.
TEST_F(WatchRun, TwoQuickSavesMakeOnePass) {
  kt::Session s(prog.exe(), Options({"demo.ui", "-w", "-T"}));
  ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
  s.Step();
  // Two saves close together: only a pair that took well under the settle
  // time (100 ms) counts; on a busy machine another pair is tried.
  bool quick = false;
  std::string passes;
  for (int attempt = 0; attempt < 5 && !quick; ++attempt) {
    const std::string id = "btn_q" + std::to_string(attempt);
    const auto start = std::chrono::steady_clock::now();
    kt::WriteFile(proj / "demo.ui", WithButton(id + "a"));
    kt::WriteFile(proj / ".demo.ui.new", WithButton(id));
    ASSERT_EQ(std::rename((proj / ".demo.ui.new").c_str(), (proj / "demo.ui").c_str()), 0);
    quick = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(40);
    ASSERT_TRUE(s.WaitFor("\nFile on_" + id + "_clicked.bas >> Written!\n")) << s.Text();
    ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
    passes = s.Step();
  }
  ASSERT_TRUE(quick) << "no two saves within 40 ms in five tries";
  // A later save, whose pass comes after any other that was due.
  kt::WriteFile(proj / "demo.ui", WithButton("btn_last"));
  ASSERT_TRUE(s.WaitFor("\nFile on_btn_last_clicked.bas >> Written!\n")) << s.Text();
  ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
  passes += s.Step();
  EXPECT_EQ(Count(passes, "\nLoad / analyse\n"), 2u) << passes;
  EXPECT_EQ(passes.find("a_clicked.bas >> Written!\n"), std::string::npos) << passes; // the first save alone
  s.Signal(SIGTERM);
  EXPECT_EQ(s.Finish().exitCode, 0);
}

// Only the design's own saves count: another file saved in its folder makes
// no pass.
TEST_F(WatchRun, OtherFilesOfTheFolderMakeNoPass) {
  kt::Session s(prog.exe(), Options({"demo.ui", "-w", "-T"}));
  ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
  s.Step();
  kt::WriteFile(proj / "notes.txt", "a note\n");
  // Well past the settle time (100 ms), so that a pass due for the note
  // would not merge with the one of the save below.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kt::WriteFile(proj / "demo.ui", WithButton("btn_after"));
  ASSERT_TRUE(s.WaitFor("\nFile on_btn_after_clicked.bas >> Written!\n")) << s.Text();
  ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
  const std::string passes = s.Step();
  EXPECT_EQ(Count(passes, "\nLoad / analyse\n"), 1u) << passes;
  s.Signal(SIGTERM);
  EXPECT_EQ(s.Finish().exitCode, 0);
}

TEST_F(WatchRun, CtrlCOnTheTerminalAndSigtermEndIt) {
  {
    kt::Session s(prog.exe(), Options({"demo.ui", "-w", "-N"}, true));
    ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
    s.Type("\x03");
    kt::RunResult r = s.Finish();
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.text();
    EXPECT_NE(r.text().find("\nWatching stopped\n"), std::string::npos) << r.text();
    // The colours are set back at the end.
    EXPECT_EQ(r.output.substr(r.output.size() - 4), "\x1b[0m") << r.output;
  }
  {
    kt::Session s(prog.exe(), Options({"demo.ui", "-w", "-N"}));
    ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
    s.Signal(SIGTERM);
    kt::RunResult r = s.Finish();
    EXPECT_EQ(r.exitCode, 0) << r.text();
    EXPECT_NE(r.text().find("\nWatching stopped\n"), std::string::npos) << r.text();
  }
  // Typed lines and the end of the input on the terminal (Ctrl+D) are
  // passed over: a later save is sketched, and SIGHUP ends the watch.
  kt::Session s(prog.exe(), Options({"demo.ui", "-w", "-N"}, true));
  ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
  s.Type("y\n");
  s.CloseInput();
  kt::WriteFile(proj / "demo.ui", WithButton("btn_more"));
  ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
  s.Signal(SIGHUP);
  kt::RunResult r = s.Finish();
  EXPECT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(r.text().find("\nWatching stopped\n"), std::string::npos) << r.text();
  EXPECT_EQ(Count(r.text(), "\nLoad / analyse\n"), 2u) << r.text();
  EXPECT_FALSE(kt::Exists(proj / "on_btn_more_clicked.bas")); // -N writes nothing
}

// However the watch is ended (Ctrl+C typed on its terminal, SIGTERM,
// SIGHUP), nothing is printed on standard error: no complaint of the main
// loop about its sources.
TEST_F(WatchRun, EndingItPrintsNothingOnStandardError) {
  const struct {
    const char *how;
    bool pty;
    int sig; // 0: Ctrl+C typed
  } ways[] = {{"Ctrl+C", true, 0}, {"SIGTERM", false, SIGTERM}, {"SIGHUP", false, SIGHUP}};
  for (const auto &w : ways) {
    SCOPED_TRACE(w.how);
    kt::TempDir errs;
    const std::string err = errs / "stderr";
    kt::Session s("/bin/sh", Options({"-c", "exec '" + prog.exe() + "' demo.ui -w -N 2>'" + err + "'"}, w.pty));
    ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
    if (w.sig) s.Signal(w.sig);
    else s.Type("\x03");
    kt::RunResult r = s.Finish();
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.text();
    EXPECT_EQ(kt::ReadFile(err), "") << r.text();
  }
}

TEST_F(WatchRun, QuestionsAreRefusedAndMinusACleansUpWithoutThem) {
  for (const char *option : {"-n", "-a"}) {
    SCOPED_TRACE(option);
    kt::RunResult r = kt::Run(prog.exe(), Options({"demo.ui", "-w", option}));
    EXPECT_EQ(r.exitCode, 1) << r.text();
    EXPECT_NE(r.text().find(std::string("The watch mode (-w) asks no questions: ") + option + " ("),
              std::string::npos)
        << r.text();
    EXPECT_EQ(r.text().find("Load / analyse"), std::string::npos) << r.text();
    EXPECT_EQ(kt::ListDir(proj.path()), std::vector<std::string>{"demo.ui"});
  }

  // Several deprecated callback files: "-A" deletes them all, nothing asked.
  ASSERT_EQ(kt::Run(prog.exe(), Options({"demo.ui", "-T"})).exitCode, 0);
  kt::WriteFile(proj / "demo.ui", "<interface>\n  <object class=\"GtkDialog\" id=\"dlg_main\">\n"
                                  "    <signal name=\"response\" handler=\"on_dlg_main_response\"/>\n"
                                  "  </object>\n</interface>\n");
  kt::Session s(prog.exe(), Options({"demo.ui", "-w", "-N", "-A", "-T"}));
  ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
  EXPECT_NE(s.Text().find(" files deprecated! >> Delete all\n"), std::string::npos) << s.Text();
  EXPECT_EQ(s.Text().find("To do?"), std::string::npos) << s.Text();
  for (const char *f : {"on_btn_ok_clicked.bas", "on_opt.bas", "on_dlg_main_delete_event.bas"})
    EXPECT_FALSE(kt::Exists(proj / f)) << f;
  EXPECT_TRUE(kt::Exists(proj / "on_dlg_main_response.bas"));
  s.Signal(SIGTERM);
  EXPECT_EQ(s.Finish().exitCode, 0);
}

TEST_F(WatchRun, MissingFileIsNotWatchedAndMalformedOneIs) {
  kt::RunResult r = kt::Run(prog.exe(), Options({"nothere.ui", "-w"}));
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1) << r.text();
  EXPECT_NE(r.text().find("nothere.ui >> Cannot open file: No such file or directory\n"), std::string::npos) << r.text();
  EXPECT_EQ(r.text().find("Watching"), std::string::npos) << r.text();

  // A file malformed from the start is watched; its first good save is
  // sketched, and the run ends well.
  kt::WriteFile(proj / "demo.ui", "<interface>");
  kt::Session s(prog.exe(), Options({"demo.ui", "-w", "-T"}));
  ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
  EXPECT_NE(s.Text().find("not well-formed XML"), std::string::npos) << s.Text();
  kt::CopyFile(kt::FixtureFile("drift/demo.ui"), proj / "demo.ui");
  ASSERT_TRUE(s.WaitFor("\nFile on_opt.bas >> Written!\n")) << s.Text();
  ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
  s.Signal(SIGTERM);
  EXPECT_EQ(s.Finish().exitCode, 0);
}

// Started in the background of a shell with job control ("Kestrelgen
// demo.ui -w &"), the watch does not stop for terminal input: a save is
// sketched, and SIGTERM ends it.
TEST_F(WatchRun, RunsInTheBackgroundOfAShell) {
  kt::RunOptions o = Options({"-c", "set -m; '" + prog.exe() + "' demo.ui -w -T & echo \"pid=$!\"; wait $!; "
                                    "echo \"status=$?\""},
                             true);
  kt::Session s("/bin/sh", o);
  ASSERT_TRUE(s.WaitForMatch(std::regex("pid=[0-9]+\n"))) << s.Text();
  const std::string text = s.Text();
  const pid_t pid = static_cast<pid_t>(std::stol(text.substr(text.find("pid=") + 4)));
  ASSERT_TRUE(s.WaitFor(WATCHING)) << s.Text();
  kt::WriteFile(proj / "demo.ui", WithButton("btn_bg"));
  ASSERT_TRUE(s.WaitFor("\nFile on_btn_bg_clicked.bas >> Written!\n")) << s.Text();
  ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(s.WaitFor("status=0\n")) << s.Text();
  kt::RunResult r = s.Finish();
  EXPECT_NE(r.text().find("\nWatching stopped\n"), std::string::npos) << r.text();
}
