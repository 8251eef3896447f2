// testsupport.h: helpers shared by Kestrelgen's tests: temporary folders,
// files, a private copy of the built program folder, running the real program
// through pipes or a pseudo-terminal, and golden-file comparison.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kt {

// A fresh temporary folder, removed with everything in it at destruction.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

std::string ReadFile(const std::string &path); // "" when missing
bool Exists(const std::string &path);
void WriteFile(const std::string &path, const std::string &data);
void CopyFile(const std::string &from, const std::string &to);
void CopyTree(const std::string &from, const std::string &to);
void MakeDirs(const std::string &path);
std::vector<std::string> ListDir(const std::string &path); // sorted names

// The built program folder (Kestrelgen, data/, locale/, readme) copied into a
// temporary folder, so a test never touches the build tree or other tests.
class ProgramCopy {
public:
  ProgramCopy();
  const std::string &dir() const { return tmp_.path(); }
  std::string exe() const { return tmp_.path() + "/Kestrelgen"; }

private:
  TempDir tmp_;
};

struct RunOptions {
  std::vector<std::string> args;
  std::string cwd;   // current folder of the program ("" = test's own)
  std::string input; // pipe mode: written to standard input, then closed
  bool pty = false;  // run on a pseudo-terminal (standard input and output)
  // pty mode: wait until the output holds the first text (after what the
  // previous step waited for), then type the second.
  std::vector<std::pair<std::string, std::string>> script;
  bool closeInput = true;     // pipe mode: close stdin after the input
  bool display = false;       // keep DISPLAY (else the program runs without)
  std::vector<std::string> env; // extra "NAME=value" entries
  bool ordinaryUser = false;  // when the tests run as root: run as nobody
  int timeoutMs = 60000;

  static RunOptions Args(std::vector<std::string> a, std::string cwd = "") {
    RunOptions o;
    o.args = std::move(a);
    o.cwd = std::move(cwd);
    return o;
  }
};

struct RunResult {
  int exitCode = -1;   // exit status, or 128 + signal
  bool timedOut = false;
  std::string output;  // standard output and error as written
  std::string text() const; // output without colour escapes and CRs
};

RunResult Run(const std::string &exe, const RunOptions &options);

// Root reads and writes every file, and the suite often runs as root (CI
// does): a case about a file or folder closed to its user runs as the user
// nobody then. The folders involved must let that user pass (ReachableTemp
// and a mode such as 0755 or 0555).
constexpr unsigned NOBODY = 65534;
// Drop to nobody for good (this process): false when that failed.
bool BecomeNobody();
// The body runs in a child process as nobody when the tests run as root (the
// child reports its own failures, and the test fails with it), and simply
// here otherwise.
void AsOrdinaryUser(const std::function<void()> &body);

// Sets (or with nullopt unsets) an environment variable while it lives: a
// failed assertion on the way leaves nothing behind for later tests.
class EnvVar {
public:
  EnvVar(const char *name, std::optional<std::string> value);
  ~EnvVar();
  EnvVar(const EnvVar &) = delete;
  EnvVar &operator=(const EnvVar &) = delete;

private:
  const char *name_;
  std::optional<std::string> old_;
};

// For the length of a scope, temporary folders under /tmp when the ones of
// TMPDIR lie where other users cannot reach them (under /root, say).
class ReachableTemp {
public:
  ReachableTemp();
  ~ReachableTemp();
  ReachableTemp(const ReachableTemp &) = delete;
  ReachableTemp &operator=(const ReachableTemp &) = delete;

private:
  std::string saved_;
};
std::string StripAnsi(const std::string &s);
// A generated callback file filled in: its insert-code line replaced by a
// line of the user's code (PRINT "my own code"). False when the file has no
// insert-code line.
bool FillCallback(const std::string &path);

// Replace the volatile parts of generated text: "yyyy-mm-dd, hh:mm" stamps.
std::string MaskTimes(const std::string &s);
// The text with CR LF line ends (every LF gets a CR before it).
std::string Crlf(const std::string &s);
// The year constant of a main program masked ("CONST PROJ_YEAR = "yyyy""),
// for the year when the tests began or the year of now: a run across New
// Year writes either.
std::string MaskYear(std::string text);
// Compare actual with the golden file (path relative to tests/golden when not
// absolute) byte for byte, with a unified diff on failure. With the variable
// KESTRELGEN_UPDATE_GOLDEN=1 the golden file is rewritten instead.
void ExpectGolden(const std::string &actual, const std::string &golden);
std::string UnifiedDiff(const std::string &expected, const std::string &actual);

std::string CorpusFile(const std::string &name); // full path in the corpus
// The GUI-XML files of the corpus (names ending in .ui or .glade), sorted; a
// loop over them checks their number against this, so that it never passes
// on a corpus that is missing.
constexpr size_t CORPUS_SIZE = 15;
std::vector<std::string> CorpusFiles();
// The rest of the line of a report (program output) that begins with label,
// "<missing>" when no line does.
std::string ReportRow(const std::string &out, const std::string &label);
// A corpus file that is a composite widget's template, which the program
// refuses (nothing sketched, exit 1).
bool TemplateDesign(const std::string &name);
std::string FixtureFile(const std::string &name); // full path in tests/fixtures

} // namespace kt
