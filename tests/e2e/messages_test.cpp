// End-to-end tests of the messages and the command line as a shell user
// meets them: standard output for the report and standard error for errors
// with their reason, no red on a healthy first run, colours that leave the
// background alone and stay off for TERM=dumb, the template for an author
// with non-ASCII letters, and words that are options or the file name whole.
#include <gtest/gtest.h>

#include "testsupport.h"

namespace {

const std::string RED = "\x1b[91m";

struct Streams {
  int exitCode = -1;
  std::string out, err;
};

// A run with its standard output and standard error apart.
Streams RunApart(const kt::ProgramCopy &p, std::vector<std::string> args, const std::string &cwd,
                 std::vector<std::string> env = {}) {
  kt::TempDir tmp;
  args.insert(args.begin(), {"-c", "exec \"$0\" \"$@\" 2>\"$KT_STDERR\"", p.exe()});
  kt::RunOptions o = kt::RunOptions::Args(args, cwd);
  o.env = std::move(env);
  o.env.push_back("KT_STDERR=" + (tmp / "stderr"));
  const kt::RunResult r = kt::Run("/bin/sh", o);
  return {r.exitCode, r.output, kt::ReadFile(tmp / "stderr")};
}

} // namespace

// A new project: no settings file, no main program, no callback file, no
// kelto folder yet, and so nothing to clean up. Nothing of that is an error,
// so nothing is red.
TEST(Messages, FirstRunReportHasNoRedLine) {
  kt::ProgramCopy p;
  const struct {
    const char *settings; // the project's settings file, null for none
    std::vector<std::string> said;
  } cases[] = {
      {nullptr,
       {"Kestrelgen.ini >> not there yet (new)\n", "notes.bas >> not there yet (new)\n",
        "to be written: notes_kelto.bas\n", "         new: 2 (to be written)\n",
        "Marking: there are 0 files deprecated!"}},
      {"Kelto=1\n",
       {"/kelto/ >> not there yet (new)\n", "to be written: notes_kelto.bas\n",
        "Marking: there are 0 files deprecated!"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "no settings");
    kt::TempDir proj;
    kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "notes.ui");
    if (c.settings) kt::WriteFile(proj / "Kestrelgen.ini", c.settings);
    const Streams s = RunApart(p, {"--color=always", "notes.ui", "-N", "-a"}, proj.path());
    EXPECT_EQ(s.exitCode, 0) << s.out << s.err;
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(s.out.find(RED), std::string::npos) << s.out;
    const std::string text = kt::StripAnsi(s.out);
    for (const std::string &said : c.said) EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
    // Colours set the foreground only: the terminal's background stays.
    EXPECT_NE(s.out.find("\x1b[96m"), std::string::npos) << s.out;
    EXPECT_EQ(s.out.find(";4"), std::string::npos) << s.out;
    EXPECT_EQ(s.out.find("\x1b[4"), std::string::npos) << s.out;
  }
}

// Errors go to standard error, whole, with the system's reason; the report
// stays on standard output.
TEST(Messages, ErrorsOnStandardErrorWithTheirReason) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  Streams s = RunApart(p, {"missing.ui", "-C"}, proj.path());
  EXPECT_EQ(s.exitCode, 1);
  EXPECT_EQ(s.err, "missing.ui >> Cannot open file: No such file or directory\n");
  EXPECT_EQ(s.out.find("missing.ui"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("Load / analyse"), std::string::npos) << s.out;

  kt::WriteFile(proj / "bad.ui", "<interface>\n<object class=\"GtkWindow\" id=\"w\">\n</interface>\n");
  s = RunApart(p, {"bad.ui", "-C"}, proj.path());
  EXPECT_EQ(s.exitCode, 1);
  EXPECT_EQ(s.err.rfind("bad.ui >> not well-formed XML: Error on line 3", 0), 0u) << s.err;
  EXPECT_EQ(s.out.find("not well-formed"), std::string::npos) << s.out;
  // Colours only where they are asked for: on a pipe, none.
  EXPECT_EQ(s.err.find("\x1b["), std::string::npos) << s.err;
  EXPECT_EQ(s.out.find("\x1b["), std::string::npos) << s.out;
}

// An author with an umlaut in a project without header files: the template
// is complete, xgettext says nothing, and so it stays on the next run, when
// the author is read back from the main program. The folder also holds an
// older design, so xgettext reads two GUI-XML files (and has its notes on
// each of them).
TEST(Messages, TemplateForAnAuthorWithNonAsciiLetters) {
  kt::ProgramCopy p;
  // Also an author in plain ASCII: a template whose texts are all ASCII is
  // merged into as well, and says which charset it holds.
  for (const std::string author : {"Jörg Beispiel", "Jo Author"}) {
    kt::TempDir proj;
    kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "todo.ui");
    kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "todo_old.ui");
    kt::WriteFile(proj / "Kestrelgen.ini",
                  "AuthorName=" + author + "\nAuthorEmail=joerg@example.org\nProgramVersion=1.0\nI18n=1\n");
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(author + ", run " + std::to_string(run));
      const Streams s = RunApart(p, {"todo.ui", "-x"}, proj.path());
      EXPECT_EQ(s.exitCode, 0) << s.out << s.err;
      EXPECT_EQ(s.err, "");
      // Of xgettext only the lines of the runs themselves.
      for (size_t at = s.out.find("xgettext"); at != std::string::npos; at = s.out.find("xgettext", at + 1))
        EXPECT_EQ(s.out.compare(at, 9, "xgettext("), 0) << s.out.substr(at, 80);
      EXPECT_NE(s.out.find("xgettext(*.ui) >> Done!\n"), std::string::npos) << s.out;
      EXPECT_EQ(s.out.find(".todo.pot"), std::string::npos) << s.out;
      const std::string pot = kt::ReadFile(proj / "todo.pot");
      EXPECT_NE(pot.find("# Copyright (C) YEAR " + author + "\n"), std::string::npos) << pot;
      EXPECT_NE(pot.find("\"Content-Type: text/plain; charset=UTF-8\\n\""), std::string::npos) << pot;
      EXPECT_NE(pot.find("\"Report-Msgid-Bugs-To: joerg@example.org\\n\""), std::string::npos) << pot;
      EXPECT_NE(pot.find("\"Project-Id-Version: todo 1.0\\n\""), std::string::npos) << pot;
    }
    for (const std::string &f : kt::ListDir(proj.path())) EXPECT_NE(f[0], '.') << f;
  }
}

// Each word is an option or the file name, whole, wherever it stands; what
// cannot be used ends the run with exit status 2 before anything is loaded.
TEST(Options, WordsAreTakenWholeAndUnknownOnesRefused) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "todo.ui");
  kt::MakeDirs(proj / "old.ui.bak");
  const std::string hint = "Try 'Kestrelgen -h' for more information.\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{"todo.ui", "--no-gui"}, "Kestrelgen: unrecognized option '--no-gui'\n"},
      {{"--gui-in-source", "todo.ui"}, "Kestrelgen: unrecognized option '--gui-in-source'\n"},
      {{"todo.ui", "-nZ"}, "Kestrelgen: invalid option -- 'Z'\n"},
      {{"todo.ui", "notes.ui"}, "Kestrelgen: one GUI-XML file at a time, a second file name: 'notes.ui'\n"},
      {{"old.ui.bak"}, "Kestrelgen: a folder, not a GUI-XML file: 'old.ui.bak'\n"},
      {{"--color=sometimes", "todo.ui"},
       "Kestrelgen: invalid argument 'sometimes' for '--color'\nValid arguments are: 'auto', 'always', "
       "'never'\n"},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const Streams s = RunApart(p, c.args, proj.path());
    EXPECT_EQ(s.exitCode, 2);
    EXPECT_EQ(s.err, c.err + hint);
    EXPECT_EQ(s.out, "");
  }
  EXPECT_EQ(kt::ListDir(proj.path()), (std::vector<std::string>{"old.ui.bak", "todo.ui"}));

  // The file before its options, options bundled, a folder named like a
  // GUI-XML file on the way: the file is read, the options hold.
  kt::CopyFile(proj / "todo.ui", proj / "old.ui.bak/todo.ui");
  Streams s = RunApart(p, {"-NT", "old.ui.bak/todo.ui"}, proj.path());
  EXPECT_EQ(s.exitCode, 0) << s.out << s.err;
  EXPECT_NE(s.out.find("todo.ui >> Read!\n"), std::string::npos) << s.out;
  EXPECT_EQ(kt::ListDir(proj / "old.ui.bak"), std::vector<std::string>{"todo.ui"});

  // "-q": the results lines alone, for a healthy run nothing else.
  s = RunApart(p, {"--quiet", "todo.ui"}, proj.path());
  EXPECT_EQ(s.exitCode, 0) << s.err;
  EXPECT_EQ(s.err, "");
  EXPECT_EQ(s.out.rfind("\nRESULTS:\n", 0), 0u) << s.out;
  EXPECT_NE(s.out.find("\nnam. Widgets: 2\nCallbacks   : 2\n"), std::string::npos) << s.out;
  EXPECT_EQ(std::count(s.out.begin(), s.out.end(), '\n'), 6) << s.out; // with the main window
  EXPECT_TRUE(kt::Exists(proj / "todo_kelto.bas"));
}

// "-q" hides the report, never an error: each failure is said on standard
// error with the file it concerns, and the run fails.
TEST(Messages, QuietRunsStillSayEveryError) {
  kt::ProgramCopy p;
  const struct {
    const char *what;
    std::string ui, settings; // the GUI-XML file's text, the settings file's ("" for none)
    const char *said;         // the file the error names
  } cases[] = {
      {"a malformed GUI-XML file", "<interface>\n", "", "todo.ui"},
      {"a settings file with a NUL byte", "", std::string("Kelto=0\n\0x\n", 11), "Kestrelgen.ini"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kt::TempDir proj;
    if (c.ui.empty()) kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "todo.ui");
    else kt::WriteFile(proj / "todo.ui", c.ui);
    if (!c.settings.empty()) kt::WriteFile(proj / "Kestrelgen.ini", c.settings);
    const Streams s = RunApart(p, {"-q", "todo.ui", "-N"}, proj.path());
    EXPECT_EQ(s.exitCode, 1) << s.out << s.err;
    EXPECT_NE(s.err.find(c.said), std::string::npos) << s.err;
  }
}

// On a terminal colours are on, but not for TERM=dumb, not with NO_COLOR and
// not with --color=never.
TEST(Colours, OffWhereTheTerminalCannotShowThem) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "todo.ui");
  const struct {
    std::vector<std::string> args, env;
    bool colours;
  } cases[] = {
      {{"todo.ui", "-N"}, {"TERM=xterm"}, true},
      {{"todo.ui", "-N"}, {"TERM=dumb"}, false},
      {{"todo.ui", "-N"}, {"TERM=xterm", "NO_COLOR=1"}, false},
      {{"todo.ui", "-N", "--color=never"}, {"TERM=xterm"}, false},
      {{"todo.ui", "-N", "--color=always"}, {"TERM=dumb"}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.env[0] + " " + c.args.back());
    kt::RunOptions o = kt::RunOptions::Args(c.args, proj.path());
    o.pty = true;
    o.env = c.env;
    const kt::RunResult r = kt::Run(p.exe(), o);
    EXPECT_EQ(r.exitCode, 0) << r.text();
    EXPECT_EQ(r.output.find("\x1b[") != std::string::npos, c.colours) << r.output;
  }
}
