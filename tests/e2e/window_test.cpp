// End-to-end tests of the window run: the real program on the test display,
// found by its title, photographed, and ended with Ctrl+Q as a user would;
// the window that the "Start GUI" offer of a terminal run opens; and the
// keys of a text field, which never start a command.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "testsupport.h"

namespace {

bool HaveDisplay() {
  const char *d = std::getenv("DISPLAY");
  return d && *d;
}

bool HaveTools() {
  return std::system("command -v xdotool >/dev/null && command -v import >/dev/null && command -v pgrep >/dev/null") == 0;
}

// Runs a shell command and gives its standard output.
std::string Shell(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// What the driver found while the program ran.
struct Seen {
  std::string window, title, shot, error;
};

// The regular expression of xdotool's --name that matches exactly text.
std::string ExactName(const std::string &text) {
  std::string re = "^";
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) re += '\\';
    re += c;
  }
  return re + "$";
}

// Waits for the main window of the program started from exe to show the
// title it has once the program is ready (tests run in parallel on one
// display: the window is found by its process; the window is mapped before
// the program has set its title and loaded its settings, so a window of the
// program alone is not yet the state to test), photographs it and sends it
// Ctrl+Q until the program has ended. Every wait is for a state, bounded
// only by the run's own time limit.
Seen Drive(const std::string &exe, const std::string &title, const std::string &shot) {
  Seen s;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(35);
  auto pidOf = [&] { return Shell("pgrep -n -f -- '^" + exe + "' 2>/dev/null"); };
  std::string pid;
  while (s.window.empty() && std::chrono::steady_clock::now() < deadline) {
    pid = pidOf();
    if (!pid.empty())
      s.window = Shell("xdotool search --all --onlyvisible --pid " + pid + " --name '" + ExactName(title) +
                       "' 2>/dev/null | head -n 1");
    if (s.window.empty()) Shell("sleep 0.1");
  }
  if (s.window.empty()) {
    // What the program's windows are called instead, for the report.
    if (!pid.empty()) s.title = Shell("for w in $(xdotool search --all --pid " + pid +
                                      " 2>/dev/null); do xdotool getwindowname $w; done");
    return s;
  }
  s.title = Shell("xdotool getwindowname " + s.window);
  // A busy machine may take a while to draw the window: photograph it again
  // until the picture holds more than an empty area.
  s.shot = shot;
  while (std::chrono::steady_clock::now() < deadline) {
    s.error = Shell("import -window " + s.window + " '" + shot + "' 2>&1");
    if (kt::ReadFile(shot).size() > 2000) break;
    Shell("sleep 0.2");
  }
  // The key goes to the window itself (no focus needed); a key that came
  // before the main loop listened is sent again until the program is gone.
  while (pidOf() == pid && std::chrono::steady_clock::now() < deadline) {
    Shell("xdotool key --window " + s.window + " ctrl+q 2>/dev/null");
    for (int i = 0; i < 10 && pidOf() == pid; ++i) Shell("sleep 0.1");
  }
  return s;
}

bool IsPng(const std::string &path) {
  const std::string data = kt::ReadFile(path);
  return data.size() > 2000 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// The screenshots stay in the build folder for a look by eye.
std::string ShotPath(const std::string &name) { return std::string(KESTRELGEN_DIR) + "/../" + name; }

} // namespace

TEST(WindowRun, OpensWithItsTitleAndQuitsWithCtrlQ) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the test command runs ctest under xvfb-run)";
  if (!HaveTools()) GTEST_SKIP() << "needs xdotool and import (tools/packages.txt)";
  kt::ProgramCopy p;
  kt::TempDir cwd;
  kt::RunOptions o = kt::RunOptions::Args({}, cwd.path());
  o.display = true;
  o.timeoutMs = 40000;
  Seen seen;
  std::thread driver([&] { seen = Drive(p.exe(), "Kestrelgen(3.0): no XML file", ShotPath("window-run.png")); });
  kt::RunResult r = kt::Run(p.exe(), o);
  driver.join();
  ASSERT_FALSE(seen.window.empty()) << "no window titled Kestrelgen(3.0): no XML file appeared; its windows: "
                                    << seen.title << "\n" << r.output;
  EXPECT_EQ(seen.title, "Kestrelgen(3.0): no XML file");
  EXPECT_TRUE(IsPng(seen.shot)) << seen.shot << "\n" << seen.error;
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // A window run writes nothing to the terminal, no GTK complaint either.
  EXPECT_EQ(r.output, "");
  // The default settings were created beside the program.
  EXPECT_TRUE(kt::Exists(p.dir() + "/Kestrelgen.ini"));
}

TEST(WindowRun, StartGuiOfferOpensAFullWindow) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the test command runs ctest under xvfb-run)";
  if (!HaveTools()) GTEST_SKIP() << "needs xdotool and import (tools/packages.txt)";
  kt::ProgramCopy p;
  kt::TempDir cwd;
  kt::RunOptions o = kt::RunOptions::Args({"missing.ui"}, cwd.path());
  o.display = true;
  o.input = "y";
  o.closeInput = false;
  o.timeoutMs = 40000;
  Seen seen;
  std::thread driver(
      [&] { seen = Drive(p.exe(), "Kestrelgen(3.0): no XML file", ShotPath("window-start-gui.png")); });
  kt::RunResult r = kt::Run(p.exe(), o);
  driver.join();
  ASSERT_FALSE(seen.window.empty()) << "no window titled Kestrelgen(3.0): no XML file appeared after the offer; "
                                    << "its windows: " << seen.title << "\n" << r.output;
  EXPECT_EQ(seen.title, "Kestrelgen(3.0): no XML file");
  EXPECT_TRUE(IsPng(seen.shot)) << seen.error;
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // From the answer on the messages go to the window.
  const std::string text = r.text();
  const std::string prompt = "Start GUI? Yes | No | Cancel [Cancel]\n";
  ASSERT_NE(text.find(prompt), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find(prompt) + prompt.size()), "") << text;
}

// "--window FILE", as the desktop entry runs it for a file the user opens
// with it: the window with the file loaded, its project files untouched.
TEST(WindowRun, WindowOptionOpensTheWindowWithTheFileLoaded) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the test command runs ctest under xvfb-run)";
  if (!HaveTools()) GTEST_SKIP() << "needs xdotool and import (tools/packages.txt)";
  kt::ProgramCopy p;
  kt::TempDir cwd, proj;
  kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "todo.ui");
  kt::RunOptions o = kt::RunOptions::Args({"--window", proj / "todo.ui"}, cwd.path());
  o.display = true;
  o.timeoutMs = 40000;
  Seen seen;
  std::thread driver([&] { seen = Drive(p.exe(), "Kestrelgen(3.0): todo.ui", ShotPath("window-with-file.png")); });
  kt::RunResult r = kt::Run(p.exe(), o);
  driver.join();
  ASSERT_FALSE(seen.window.empty()) << "no window titled Kestrelgen(3.0): todo.ui appeared, only: "
                                     << seen.title << "\n" << r.output;
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
  // Loaded only: nothing is generated until the user asks the window.
  EXPECT_EQ(kt::ListDir(proj.path()), std::vector<std::string>{"todo.ui"});
  EXPECT_EQ(kt::ListDir(cwd.path()), std::vector<std::string>{});
}

namespace {

// Polls until check() holds (a safety net of about 20 s, not a timing).
template <class F> bool Until(F check) {
  for (int i = 0; i < 200; ++i) {
    if (check()) return true;
    Shell("sleep 0.1");
  }
  return false;
}

std::string VisibleWindow(const std::string &pid, const std::string &name) {
  return Shell("xdotool search --all --onlyvisible --pid " + pid + " --name '" + name + "' 2>/dev/null | head -n 1");
}

} // namespace

// Ctrl+A in the Synopsis entry of a loaded project with deprecated callback
// files selects the entry's text (the "Z" typed next replaces all of it, and
// Ctrl+S saves it) and deletes nothing; Ctrl+Q still quits from the entry.
TEST(WindowRun, CtrlAInAnEntrySelectsItsTextAndDeletesNothing) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the test command runs ctest under xvfb-run)";
  if (!HaveTools()) GTEST_SKIP() << "needs xdotool and import (tools/packages.txt)";
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "demo.ui");
  ASSERT_EQ(kt::Run(p.exe(), kt::RunOptions::Args({"demo.ui", "-T"}, proj.path())).exitCode, 0);
  kt::CopyFile(kt::FixtureFile("cleanup/demo_fewer.ui"), proj / "demo.ui");
  kt::WriteFile(proj / "Kestrelgen.ini", "ProgramSynopsis=the old synopsis\nKelto=0\n");
  const char *const stale[] = {"on_cancel_clicked.bas", "on_help_clicked.bas", "on_ok_clicked.bas"};

  // The window with the project loaded, as "Open with" starts it.
  kt::RunOptions o = kt::RunOptions::Args({"--window", "demo.ui"}, proj.path());
  o.display = true;
  o.timeoutMs = 60000;
  std::string error;
  std::thread driver([&] {
    std::string pid, win;
    if (!Until([&] {
          pid = Shell("pgrep -n -f -- '^" + p.exe() + "' 2>/dev/null");
          return !pid.empty() && !(win = VisibleWindow(pid, "^Kestrelgen\\(3\\.0\\): demo\\.ui$")).empty();
        }))
      return void(error = "no main window with demo.ui loaded");
    const std::string to = " --window " + win + " ";
    // The Parameters page, the Synopsis entry (its mnemonic), the cursor to
    // its end, then Ctrl+A, a "Z" and Ctrl+S.
    // The same keys give the same result, so they are sent again should
    // another test's window have taken some of them.
    auto saved = [&] { return kt::ReadFile(proj / "Kestrelgen.ini").find("\nProgramSynopsis=Z\n") != std::string::npos; };
    for (int i = 0; i < 10 && !saved(); ++i) {
      Shell("xdotool key" + to + "alt+p alt+s End ctrl+a");
      Shell("xdotool type" + to + "Z 2>/dev/null");
      Shell("xdotool key" + to + "ctrl+s");
      for (int j = 0; j < 20 && !saved(); ++j) Shell("sleep 0.1");
    }
    if (!saved()) error = "the synopsis was not saved as Z";
    // Another test's window on the same display may take the keyboard for
    // a moment: Ctrl+Q is sent again until the program has ended.
    auto running = [&] { return Shell("pgrep -n -f -- '^" + p.exe() + "' 2>/dev/null") == pid; };
    for (int i = 0; i < 30 && running(); ++i) {
      Shell("xdotool key" + to + "ctrl+q 2>/dev/null");
      for (int j = 0; j < 10 && running(); ++j) Shell("sleep 0.1");
    }
  });
  kt::RunResult r = kt::Run(p.exe(), o);
  driver.join();
  EXPECT_EQ(error, "") << kt::ReadFile(proj / "Kestrelgen.ini");
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char *f : stale) EXPECT_TRUE(kt::Exists(proj / f)) << f;
}
