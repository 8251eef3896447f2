// Unit tests of the terminal prompt and the print operations: the prompt line
// with its red mnemonic letters, the keys it takes, and Cancel at the end of
// input (standard input is a pipe here).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Kestrelgen.h"
#include "testsupport.h"

namespace {

// Runs f with standard input reading input from a pipe and the terminal sink
// captured (with colour escapes); returns what was printed.
template <class F> std::string WithInput(const std::string &input, F f) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fds[1]);
  int saved = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);
  char *buf = nullptr;
  size_t len = 0;
  FILE *out = open_memstream(&buf, &len);
  FILE *oldOut = APP.TERMOUT;
  const bool oldColours = APP.COLOURS;
  const uint32_t oldFlags = APP.UIFLAGS;
  APP.TERMOUT = out;
  APP.TERMERR = out;
  APP.COLOURS = true;
  APP.ERRCOLOURS = true;
  APP.UIFLAGS = TERMINAL;
  f();
  std::fclose(out);
  APP.TERMOUT = oldOut;
  APP.TERMERR = stderr;
  APP.COLOURS = oldColours;
  APP.ERRCOLOURS = false;
  APP.UIFLAGS = oldFlags;
  dup2(saved, 0);
  close(saved);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

const std::string RED = "\x1b[91m";
const std::string PLAIN = "\x1b[39m";
const std::string BLUE = "\x1b[96m";
const std::string RESET = "\x1b[0m";

} // namespace

TEST(Prompt, LineShowsMnemonicsInRedWithoutUnderscores) {
  int32_t answer = 0;
  std::string out = WithInput("y", [&] { answer = APP.ANTWORT("Sketching", "_Yes", "_No", "_Cancel"); });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(out, PLAIN + "Sketching? " + RED + "Y" + PLAIN + "es | " + RED + "N" + PLAIN +
                     "o | " + RED + "C" + PLAIN + "ancel [Cancel]");
}

TEST(Prompt, KeysAnswerByTheirPositionInTheKeyList) {
  struct Case {
    const char *question, *l1, *l2, *l3, *input;
    int32_t answer;
  } cases[] = {
      {"Q", "_Yes", "_No", "_Cancel", "N", 2},       // upper case works
      {"Q", "_Yes", "_No", "_Cancel", "xzc", 3},     // other keys ignored
      {"Q", "Yes", "_No", "_Cancel", "n", 1},        // no underscore: no key
      {"Q", "_Y_es", "_No", "_Cancel", "n", 3},      // two underscores: two keys
      {"Q", "_Yes", "_Yak", "_Cancel", "y", 1},      // same letter: first one
      {"_Question", "_Yes", "_No", "_Cancel", "y", 2}, // underscore in the question
      {"Q", "_Yes", "_No", "_Cancel", "", 3},        // end of input: Cancel
      {"Q", "_Yes", "_No", "_Cancel", "abd", 3},     // no key at all before the end
  };
  for (const Case &c : cases) {
    int32_t answer = 0;
    WithInput(c.input, [&] { answer = APP.ANTWORT(c.question, c.l1, c.l2, c.l3); });
    EXPECT_EQ(answer, c.answer) << c.question << " " << c.l1 << " input " << c.input;
  }
}

// A question with a safe answer (the clean-up's No) gives it for Enter and
// at the end of the input; other keys answer as ever. Without one (or with
// none of the three), Enter and the end of the input give Cancel.
TEST(Prompt, SafeAnswerForEnterAndTheEndOfTheInput) {
  const struct {
    int32_t safe;
    const char *input;
    int32_t answer;
  } cases[] = {
      {2, "", 2}, {2, "\n", 2}, {2, "\r", 2}, {2, "xy", 1}, {2, "c", 3},
      {3, "", 3}, {3, "\na", 3}, {0, "\n", 3}, {0, "\ny", 3}, {7, "\ny", 3}, // no such answer: Cancel
  };
  for (const auto &c : cases) {
    int32_t answer = 0;
    WithInput(c.input, [&] { answer = APP.ANTWORT(" delete", "_Yes", "_No", "_Cancel", c.safe, "file.bas"); });
    EXPECT_EQ(answer, c.answer) << "safe " << c.safe << " input " << c.input;
  }
}

TEST(Prompt, LabelEndingWithLineEndEndsThePromptLine) {
  std::string out = WithInput("n", [] { APP.ANTWORT("Start GUI", "_Yes", "_No", "_Cancel\n"); });
  EXPECT_EQ(out.substr(out.size() - 15), "ancel [Cancel]\n");
}

TEST(MessageLog, ColoursOfThePrintOperations) {
  std::string out = WithInput("", [] {
    APP.RAUSCLR("Head");
    APP.RAUSBLAU("a");
    APP.RAUSBLAU("b");
    APP.RAUS("c\n");
    APP.RAUSROT("d");
  });
  EXPECT_EQ(out, "\x1b[93m\nHead\x1b[96ma\x1b[96mb" + PLAIN + "c\n" + RED + "d");
}

namespace {

// The colours SETCOLOURS gives for mode (on: standard output's, standard
// error's) with the two streams on the descriptors out and err, for a
// terminal that shows colours.
std::pair<bool, bool> ColoursWith(int32_t mode, int out, int err) {
  kt::EnvVar term("TERM", std::string("xterm"));
  kt::EnvVar noColor("NO_COLOR", std::nullopt);
  const bool oldColours = APP.COLOURS, oldErrColours = APP.ERRCOLOURS;
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved1 = dup(1), saved2 = dup(2);
  dup2(out, 1);
  dup2(err, 2);
  APP.SETCOLOURS(mode);
  const std::pair<bool, bool> on{APP.COLOURS, APP.ERRCOLOURS};
  dup2(saved1, 1);
  dup2(saved2, 2);
  close(saved1);
  close(saved2);
  APP.COLOURS = oldColours;
  APP.ERRCOLOURS = oldErrColours;
  return on;
}

// A pseudo-terminal's side and /dev/null, for the streams of ColoursWith.
struct TerminalAndNull {
  TerminalAndNull() {
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    EXPECT_GE(null, 0);
  }
  ~TerminalAndNull() {
    for (const int fd : {null, master, slave}) close(fd);
  }
  int master = -1, slave = -1, null = -1;
};

} // namespace

// Each stream's colours follow its own terminal: standard output's for the
// report, standard error's for the error lines.
TEST(MessageLog, ColoursFollowTheTerminalOfEachStream) {
  TerminalAndNull fds;
  for (const bool outOnTerminal : {true, false}) {
    SCOPED_TRACE(outOnTerminal ? "standard output on a terminal" : "standard error on a terminal");
    const auto on = ColoursWith(CMDLINE::COLOR_AUTO, outOnTerminal ? fds.slave : fds.null,
                                outOnTerminal ? fds.null : fds.slave);
    EXPECT_EQ(on.first, outOnTerminal);
    EXPECT_EQ(on.second, !outOnTerminal);
  }
}

// --color=never and --color=always hold for both streams, whatever each
// is connected to.
TEST(MessageLog, ColourOptionHoldsForBothStreams) {
  TerminalAndNull fds;
  for (const int32_t mode : {CMDLINE::COLOR_NEVER, CMDLINE::COLOR_ALWAYS})
    for (const bool onTerminal : {true, false}) {
      SCOPED_TRACE(std::string(mode == CMDLINE::COLOR_NEVER ? "never" : "always") +
                   (onTerminal ? ", both streams on a terminal" : ", both streams elsewhere"));
      const int fd = onTerminal ? fds.slave : fds.null;
      const auto on = ColoursWith(mode, fd, fd);
      EXPECT_EQ(on.first, mode == CMDLINE::COLOR_ALWAYS);
      EXPECT_EQ(on.second, mode == CMDLINE::COLOR_ALWAYS);
    }
}

TEST(MessageLog, FolderAndFileReports) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  std::string out = WithInput("", [] {
    APP.COLOURS = false;
    APP.ERRCOLOURS = false;
    APP.FOLDER("/nonexistent-folder-of-kestrelgen");
    APP.FOLDER("/");
    EXPECT_EQ(APP.NO(0, "a.ui"), 0);
    EXPECT_EQ(APP.NO(2, "b.ui"), 2);
    APP.RAUS(APP.FILENAME2UTF8(""));
  });
  EXPECT_EQ(CURRENTFOLDER(), "/");
  // An errno value as the code: the reason stands in place of the "!".
  EXPECT_EQ(out, "Cannot open folder /nonexistent-folder-of-kestrelgen: No such file or directory\n"
                 "Folder /\na.uib.ui >> Cannot open file: No such file or directory\nUnknown file name");
  ASSERT_EQ(chdir(here), 0);
}
