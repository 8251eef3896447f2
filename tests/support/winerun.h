// winerun.h: running the Windows build (Kestrelgen.exe, unpacked from
// build/windows/Kestrelgen-win64.zip by the test fixture of tests/wine.cmake)
// under Wine over pipes, in the Wine prefix that fixture made for the run.
#pragma once

#include <string>
#include <vector>

namespace kt {

struct WineResult {
  int exitCode = -1;
  bool timedOut = false;
  std::string out; // standard output
  std::string err; // standard error
};

// The unpacked program folder and its Wine prefix; "" when the Windows build
// is not there (the tests then skip, unless KESTRELGEN_REQUIRE_WINDOWS=1).
std::string WineProgramDir();
// Run Kestrelgen.exe with args in cwd, with extra "NAME=value" entries in
// its environment and input on standard input (then closed).
WineResult WineRun(const std::vector<std::string> &args, const std::string &cwd,
                   const std::vector<std::string> &env = {}, const std::string &input = "",
                   int timeoutMs = 120000);

// A run in the background (the watch): its output goes to a file, read
// with Output(); Stop() ends it.
class WineProcess {
public:
  WineProcess(const std::vector<std::string> &args, const std::string &cwd);
  ~WineProcess();
  std::string Output() const;
  // Wait until the output holds text count times (false at the deadline).
  bool WaitFor(const std::string &text, size_t count, int timeoutMs = 120000) const;
  void Stop();

private:
  int pid_ = -1;
  std::string log_;
};

} // namespace kt
