// Unit tests of the command-line split, the run-mode decision and the
// options' effect on the project model.
#include <gtest/gtest.h>

#include "Kestrelgen.h"

namespace {

std::string Shown(const std::vector<std::string> &args) {
  std::string s;
  for (const std::string &a : args) s += "[" + a + "]";
  return s;
}

} // namespace

// Each word is an option or the file name, whole; the file stands anywhere.
TEST(CommandLine, WordsAreOptionsOrTheFileName) {
  const struct {
    std::vector<std::string> args;
    std::string file;
    std::string options; // the one-letter options, in the order first given
    bool window;
  } cases[] = {
      {{}, "", "", true},
      {{"-g"}, "", "g", true},
      {{"-v"}, "", "v", false},
      {{"-h"}, "", "h", false},
      {{"demo.ui", "-x", "-a"}, "demo.ui", "xa", false},
      {{"-x", "demo.ui", "-A"}, "demo.ui", "xA", false}, // the file anywhere
      {{"-nIt", "demo.ui"}, "demo.ui", "nIt", false},     // a bundle
      {{"demo.ui", "-xx", "-x"}, "demo.ui", "x", false},  // once each
      {{"/p/MAIN.UI", "-n"}, "/p/MAIN.UI", "n", false},
      {{"notes.gtkbuilder"}, "notes.gtkbuilder", "", false},
      // Folders are part of the name, whatever they are called.
      {{"old.ui.bak/todo.ui", "-N"}, "old.ui.bak/todo.ui", "N", false},
      {{"a.uix/notes.ui"}, "a.uix/notes.ui", "", false},
      {{"my.uidata.ui", "-T"}, "my.uidata.ui", "T", false},
      {{"x.ui.glade"}, "x.ui.glade", "", false},
      // A word with a blank is one file name; a word without extension too.
      {{"my project.ui", "-i"}, "my project.ui", "i", false},
      {{"my-view"}, "my-view", "", false},
      // Every long form and its letter.
      {{"--help"}, "", "h", false},
      {{"--version", "demo.ui"}, "demo.ui", "v", false},
      {{"demo.ui", "--dry-run", "--watch", "--quiet"}, "demo.ui", "dwq", false},
      {{"demo.ui", "-q", "-d", "-w", "-C", "-g", "-G", "-i", "-I", "-t", "-T", "-N", "-n"},
       "demo.ui", "qdwCgGiItTNn", false},
      {{"demo.ui", "--vers"}, "demo.ui", "v", false}, // a unique abbreviation
      // "--window": the window, with the file loaded.
      {{"--window", "demo.ui"}, "demo.ui", "", true},
      {{"--window=demo.ui", "-g"}, "demo.ui", "g", true},
      {{"--window"}, "", "", true},
      {{"--window", "demo.ui", "-v"}, "demo.ui", "v", false},
      // After "--" every word is a file name; "-" alone is one.
      {{"--", "-x.ui"}, "-x.ui", "", false},
      {{"-"}, "-", "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Shown(c.args));
    const CMDLINE cmd = SPLITCMDLINE(c.args);
    EXPECT_EQ(cmd.ERROR, "");
    EXPECT_EQ(cmd.FILENAME, c.file);
    EXPECT_EQ(cmd.OPTIONS, c.options);
    EXPECT_EQ(cmd.WINDOWRUN(), c.window);
    for (const char l : std::string("hvaACgGiInNtTxdwq")) {
      const std::string o = std::string("-") + l;
      EXPECT_EQ(cmd.HAS(o.c_str()), c.options.find(l) != std::string::npos) << o;
    }
  }
}

// What cannot be used is refused as a whole, with a message that names it.
TEST(CommandLine, RefusedWordsAreNamed) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"demo.ui", "--no-gui"}, "unrecognized option '--no-gui'"},
      {{"--gui-in-source", "demo.ui"}, "unrecognized option '--gui-in-source'"},
      {{"demo.ui", "--no-x=1"}, "unrecognized option '--no-x'"},
      {{"-N", "-p", "todo.ui"}, "invalid option -- 'p'"},
      {{"todo.ui", "-nZt"}, "invalid option -- 'Z'"},
      {{"a.ui", "b.ui"}, "one GUI-XML file at a time, a second file name: 'b.ui'"},
      {{"a.ui", "-x", "-", "-A"}, "one GUI-XML file at a time, a second file name: '-'"},
      {{"--window=a.ui", "b.ui"}, "one GUI-XML file at a time, a second file name: 'b.ui'"},
      {{"demo.ui", "--w"}, "option '--w' is ambiguous; possibilities: '--watch' '--window'"},
      {{"demo.ui", "--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"demo.ui", "--color=blue"},
       "invalid argument 'blue' for '--color'\nValid arguments are: 'auto', 'always', 'never'"},
      {{""}, "an empty file name"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Shown(c.args));
    const CMDLINE cmd = SPLITCMDLINE(c.args);
    EXPECT_EQ(cmd.ERROR, c.error);
    // Nothing of a refused line counts: no file, no option, no window.
    EXPECT_EQ(cmd.FILENAME, "");
    EXPECT_EQ(cmd.OPTIONS, "");
    EXPECT_FALSE(cmd.WINDOWRUN());
  }
}

TEST(CommandLine, ColourChoice) {
  const struct {
    std::vector<std::string> args;
    CMDLINE::COLORMODE mode;
  } cases[] = {
      {{"demo.ui"}, CMDLINE::COLOR_AUTO},
      {{"--color=never", "demo.ui"}, CMDLINE::COLOR_NEVER},
      {{"--color=always"}, CMDLINE::COLOR_ALWAYS},
      {{"--color"}, CMDLINE::COLOR_ALWAYS},
      {{"--color=never", "--colo=auto"}, CMDLINE::COLOR_AUTO}, // the last one counts
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Shown(c.args));
    EXPECT_EQ(SPLITCMDLINE(c.args).COLOR, c.mode);
  }
}

TEST(CommandLine, WatchModeRefusesTheOptionsThatAsk) {
  const struct {
    std::vector<std::string> args;
    const char *refused; // the option named in the refusal, "" for none
  } cases[] = {
      {{"demo.ui", "-w"}, ""},
      {{"demo.ui", "-w", "-A", "-N", "-x", "-d"}, ""},
      {{"demo.ui", "-w", "-n"}, "-n"},
      {{"demo.ui", "-a", "-w"}, "-a"},
      {{"demo.ui", "-wna"}, "-n"},       // in a bundle as well
      {{"demo.ui", "-n", "-a"}, ""},     // without watching, both ask as ever
      {{"demo.ui", "-n", "-A"}, ""},
  };
  for (const auto &c : cases) {
    CMDLINE cmd = SPLITCMDLINE(c.args);
    SCOPED_TRACE(Shown(c.args));
    const std::string r = cmd.REFUSAL();
    if (!*c.refused) {
      EXPECT_EQ(r, "");
    } else {
      EXPECT_NE(r.find(std::string(": ") + c.refused + " ("), std::string::npos) << r;
    }
  }
}

TEST(CommandLine, ProjectOptionsAfterTheLoad) {
  const struct {
    std::vector<std::string> args;
    uint32_t before, after;
  } cases[] = {
      {{"demo.ui"}, I18N | KELTO_FOLDER, I18N | KELTO_FOLDER},
      {{"demo.ui", "-g", "-i", "-t"}, 0, GUI_IN_CODE | I18N | KELTO_FOLDER},
      {{"demo.ui", "-G", "-I", "-T"}, GUI_IN_CODE | I18N | KELTO_FOLDER | XML_VALID, XML_VALID},
      {{"demo.ui", "-g", "-G", "-t", "-T", "-I", "-i"}, 0, 0}, // the capital one wins
  };
  for (const auto &c : cases) {
    CMDLINE cmd = SPLITCMDLINE(c.args);
    SCOPED_TRACE(Shown(c.args));
    uint32_t flags = c.before;
    APPLYOPTIONS(cmd, flags);
    EXPECT_EQ(flags, c.after);
  }
}
