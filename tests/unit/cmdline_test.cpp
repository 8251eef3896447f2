// Unit tests of the command-line split and the run-mode decision.
#include <gtest/gtest.h>

#include "Kestrelgen.h"

namespace {

struct SplitCase {
  std::vector<std::string> args;
  std::string file;
  bool window;
  std::vector<std::string> present, absent;
};

} // namespace

TEST(CommandLine, SplitAndRunMode) {
  const SplitCase cases[] = {
      {{}, "", true, {}, {"-v", "-h"}},
      {{"-g"}, "", true, {"-g"}, {"-G"}},
      {{"-v"}, "", false, {"-v"}, {}},
      {{"-h"}, "", false, {"-h"}, {}},
      {{"demo.ui", "-x", "-a"}, "demo.ui", false, {"-x", "-a"}, {"-A", "-n"}},
      // The extension is matched in any case; the name keeps its case.
      {{"/p/MAIN.UI", "-n"}, "/p/MAIN.UI", false, {"-n"}, {"-N"}},
      // ".glade" before ".ui": x.ui.glade is one file name.
      {{"x.ui.glade", "-t"}, "x.ui.glade", false, {"-t"}, {"-T"}},
      // The first ".ui" ends the name; options are searched in the rest.
      {{"my.uidata.ui", "-T"}, "my.ui", false, {"-T"}, {}},
      // Blanks in a file name survive the joining of the arguments.
      {{"my", "project.ui", "-i"}, "my project.ui", false, {"-i"}, {"-I"}},
      // An option before the file name is part of the file name.
      {{"-x", "file.ui"}, "-x file.ui", false, {}, {"-x"}},
      // Without an extension the whole line is searched, inside words too.
      {{"my-view"}, "", false, {"-v"}, {}},
      {{"demo.ui", "-g-G"}, "demo.ui", false, {"-g", "-G"}, {}},
      {{"demo.ui", "--no-x"}, "demo.ui", false, {"-x", "-n"}, {"-a"}},
  };
  for (const SplitCase &c : cases) {
    CMDLINE cmd = SPLITCMDLINE(c.args);
    SCOPED_TRACE(cmd.LINE);
    EXPECT_EQ(cmd.FILENAME, c.file);
    EXPECT_EQ(cmd.WINDOWRUN(), c.window);
    for (const auto &o : c.present) EXPECT_TRUE(cmd.HAS(o.c_str())) << o;
    for (const auto &o : c.absent) EXPECT_FALSE(cmd.HAS(o.c_str())) << o;
  }
}

TEST(CommandLine, OptionPositionsCountFromTheLineStart) {
  CMDLINE cmd = SPLITCMDLINE({"a.glade", "-x"});
  EXPECT_EQ(cmd.OPTSTART, 8u);
  EXPECT_EQ(cmd.POS("-x"), 9u);
  EXPECT_EQ(cmd.POS("-a"), 0u);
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
      {{"demo.ui", "-w-n-a"}, "-n"},     // found inside words, as every option
      {{"demo.ui", "-n", "-a"}, ""},     // without watching, both ask as ever
      {{"demo.ui", "-n", "-A"}, ""},
  };
  for (const auto &c : cases) {
    CMDLINE cmd = SPLITCMDLINE(c.args);
    SCOPED_TRACE(cmd.LINE);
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
    SCOPED_TRACE(cmd.LINE);
    uint32_t flags = c.before;
    APPLYOPTIONS(cmd, flags);
    EXPECT_EQ(flags, c.after);
  }
}
