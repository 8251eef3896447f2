// End-to-end tests of the run control: the run-mode decision, the welcome and
// version lines, the help text, colours, exit codes and the prompts of a
// terminal run, through pipes and a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "testsupport.h"

namespace {

const std::string WELCOME = "\nWelcome to Kestrelgen(3.0)!\n\n";

// Leaves the terminal option unset, so output arrives through a pipe and tests can compare the raw
// output without colour codes in it.
kt::RunResult RunIn(const kt::ProgramCopy &p, std::vector<std::string> args,
                    const std::string &cwd = "") {
  return kt::Run(p.exe(), kt::RunOptions::Args(std::move(args), cwd));
}

// Looks at the environment of the test process itself. A DISPLAY that is set but empty counts as
// no display.
bool HaveDisplay() {
  const char *d = std::getenv("DISPLAY");
  return d && *d;
}

} // namespace

TEST(RunControl, HelpTextByteForByte) {
  kt::ProgramCopy p;
  kt::RunResult r = RunIn(p, {"-h"});
  EXPECT_EQ(r.exitCode, 0);
  kt::ExpectGolden(r.output, "runcontrol/help.txt");
}

// The German help: the example's options stand one under the other below
// the longer German label.
TEST(RunControl, GermanHelpTextByteForByte) {
  kt::ProgramCopy p;
  kt::RunOptions o = kt::RunOptions::Args({"-h"});
  o.env.push_back("LANGUAGE=de");
  kt::RunResult r = kt::Run(p.exe(), o);
  EXPECT_EQ(r.exitCode, 0);
  kt::ExpectGolden(r.output, "runcontrol/help.de.txt");
}

TEST(RunControl, VersionLineWinsAndNothingIsLoaded) {
  kt::ProgramCopy p;
  // Date, time and compiler differ between builds, so they are matched by pattern. As regex_match
  // has to cover the whole output, one extra line, such as a folder or load report, fails the
  // test.
  const std::regex version("\nWelcome to Kestrelgen\\(3\\.0\\)!\n\nKestrelgen 3\\.0\ncompiled: [0-9]{4}-[0-9]{2}-[0-9]{2}, [0-9]{2}:[0-9]{2}:[0-9]{2}"
                                     " for LINUX\\. \\([A-Za-z]+ [0-9][0-9.]*\\)\n"
                                     "Copyright \\(C\\) 2026 The Kestrelgen developers\n"
                                     "License GPLv3\\+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\\.\n"
                                     "This is free software: you are free to change and redistribute it\\.\n"
                                     "There is NO WARRANTY, to the extent permitted by law\\.\n");
  for (auto args : std::vector<std::vector<std::string>>{{"-v"}, {"-h", "-v"}, {"demo.ui", "-v"}}) {
    kt::RunResult r = RunIn(p, args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::regex_match(r.output, version)) << r.output;
  }
  kt::RunResult r = RunIn(p, {"demo.ui", "-h"});
  // With start position 0, rfind can match only at the very beginning, so this is a "starts with"
  // check.
  EXPECT_EQ(r.output.rfind(WELCOME + "Short help", 0), 0u);
  EXPECT_EQ(r.output.find("Folder"), std::string::npos);
}

TEST(RunControl, WindowRunWithoutDisplayFailsClearly) {
  kt::ProgramCopy p;
  // Neither list names a file, so the program goes for its window. The display option stays at its
  // default here, and the failure is expected even where the tests themselves have a display.
  for (auto args : std::vector<std::vector<std::string>>{{}, {"-g"}}) {
    kt::RunResult r = RunIn(p, args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("cannot open a display"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Welcome"), std::string::npos);
  }
}

TEST(RunControl, UnreadableFileEndsWithExitCodeOne) {
  kt::ProgramCopy p;
  kt::TempDir cwd;
  kt::RunResult r = RunIn(p, {"missing.ui", "-x", "-a"}, cwd.path());
  EXPECT_EQ(r.exitCode, 1);
  const std::string out = r.text();
  // The bare name is not found in the start folder, and the folder line then shows the data folder
  // beside the program instead of cwd.
  EXPECT_EQ(out.rfind(WELCOME + "Folder " + p.dir() + "/data\n", 0), 0u) << out;
  EXPECT_NE(out.find("missing.ui >> Cannot open file: No such file or directory"), std::string::npos) << out;
  // No display: the window is not offered; the run ends with the time stamp.
  EXPECT_EQ(out.find("Start GUI"), std::string::npos);
  EXPECT_TRUE(std::regex_search(out, std::regex("\n\n[0-9]{4}-[0-9]{2}-[0-9]{2}, [0-9]{2}:[0-9]{2}\n$"))) << out;
}

TEST(RunControl, ColoursOnlyOnATerminalAndRestoredAtTheEnd) {
  kt::ProgramCopy p;
  kt::RunOptions o = kt::RunOptions::Args({"-v"});
  kt::RunResult piped = kt::Run(p.exe(), o);
  EXPECT_EQ(piped.output.find('\x1b'), std::string::npos);

  o.pty = true;
  kt::RunResult tty = kt::Run(p.exe(), o);
  EXPECT_EQ(tty.exitCode, 0);
  EXPECT_NE(tty.output.find("\x1b[96mKestrelgen(3.0)"), std::string::npos) << tty.output;
  // The last four bytes are ESC, "[", "0" and "m": the reset has to be the final output, or the
  // shell's prompt would inherit a colour.
  EXPECT_EQ(tty.output.substr(tty.output.size() - 4), "\x1b[0m");
  // Apart from colours and the terminal's CR LF line ends, both runs must print the same text.
  EXPECT_EQ(tty.text(), piped.output);

  // The terminal stays on from the run before, so NO_COLOR alone has to account for the missing
  // colours.
  o.env = {"NO_COLOR=1"};
  kt::RunResult plain = kt::Run(p.exe(), o);
  EXPECT_EQ(plain.output.find('\x1b'), std::string::npos);
}

TEST(RunControl, StartGuiPromptAnswersAndBlockingOption) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the test command runs ctest under xvfb-run)";
  kt::ProgramCopy p;
  kt::TempDir cwd;
  const std::string prompt = "Start GUI? Yes | No | Cancel [Cancel]\n";

  kt::RunOptions o = kt::RunOptions::Args({"missing.ui"}, cwd.path());
  o.display = true;
  o.input = "xn"; // x is no key of the prompt and is ignored
  kt::RunResult r = kt::Run(p.exe(), o);
  // Declining the window does not hide the failed load: the status stays 1 whatever the answer.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.text().find(prompt), std::string::npos) << r.text();

  o.input = ""; // closed input answers Cancel: the run finishes
  r = kt::Run(p.exe(), o);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1);

  o.pty = true;
  // Each script entry pairs the output to wait for with the keys to send then.
  o.script = {{"Cancel", "c"}};
  r = kt::Run(p.exe(), o);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.text().find(prompt), std::string::npos) << r.text();
  // The key letter is coloured apart from the rest of its word, so the raw output is searched here
  // and the stripped text for the whole prompt.
  EXPECT_NE(r.output.find("\x1b[91mY"), std::string::npos);

  // The display option is still on and the file still missing, so only -C can be what suppresses
  // the prompt.
  o.pty = false;
  o.script.clear();
  o.args = {"missing.ui", "-C"};
  r = kt::Run(p.exe(), o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.text().find("Start GUI"), std::string::npos);
}

TEST(RunControl, SketchingPromptThroughPipeAndTerminal) {
  kt::ProgramCopy p;
  // The keys go in as piped input or as a terminal script, depending on pty. For "qn" the q is
  // skipped and n gives No; an empty pipe ends the input and gives Cancel.
  struct Case {
    bool pty;
    std::string keys, answer;
  } cases[] = {
      {false, "y", " >> Yes\n"},    {false, "qn", " >> No\n"}, {false, "", " >> Cancel\n"},
      {true, "Y", " >> Yes\n"},     {true, "n", " >> No\n"},   {true, "c", " >> Cancel\n"},
      {true, "\r", " >> Cancel\n"}, // Enter: the answer in brackets
  };
  for (const Case &c : cases) {
    // Each case needs a fresh folder: the demo.bas written after the first Yes would make the
    // later No and Cancel cases fail.
    kt::TempDir proj;
    kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "demo.ui");
    kt::RunOptions o = kt::RunOptions::Args({proj / "demo.ui", "-n"});
    if (c.pty) {
      o.pty = true;
      o.script = {{"Sketching? Yes | No | Cancel [Cancel]", c.keys}};
    } else {
      o.input = c.keys;
    }
    kt::RunResult r = kt::Run(p.exe(), o);
    SCOPED_TRACE((c.pty ? "pty " : "pipe ") + c.keys);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.text();
    EXPECT_NE(r.text().find("Sketching? Yes | No | Cancel [Cancel]" + c.answer), std::string::npos) << r.text();
    // Checks both directions: Yes writes the main program, while No and Cancel leave none, though
    // all of them exit with 0.
    EXPECT_EQ(kt::Exists(proj / "demo.bas"), c.answer == " >> Yes\n");
  }
}

TEST(RunControl, NoSketchingWithCapitalN) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "demo.ui");
  kt::RunOptions o = kt::RunOptions::Args({proj / "demo.ui", "-n", "-N"});
  // Closed input would answer a prompt with Cancel and let the run finish. Held open, it makes an
  // unwanted prompt block until the ten-second limit, which timedOut then reports.
  o.closeInput = false; // a prompt would wait here: there must be none
  o.timeoutMs = 10000;
  kt::RunResult r = kt::Run(p.exe(), o);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.text().find("Sketching"), std::string::npos);
  EXPECT_FALSE(kt::Exists(proj / "demo.bas"));
}
