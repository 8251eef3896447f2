// testsupport.h: helpers shared by Kestrelgen's tests: temporary folders,
// files, a private copy of the built program folder, running the real program
// through pipes or a pseudo-terminal, and golden-file comparison.
#pragma once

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
std::string StripAnsi(const std::string &s);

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
// The rest of the line of a report (program output) that begins with label,
// "<missing>" when no line does.
std::string ReportRow(const std::string &out, const std::string &label);
// A corpus file that is a composite widget's template, which the program
// refuses (nothing sketched, exit 1).
bool TemplateDesign(const std::string &name);
std::string FixtureFile(const std::string &name); // full path in tests/fixtures

} // namespace kt
