// session.h: a run of the real program that a test talks to while it runs:
// the output is collected as it comes, the test waits for a text to appear
// (never for a fixed time), types into the input, closes the input or sends a
// signal, and at last waits for the end. Through pipes, or on a
// pseudo-terminal with RunOptions::pty, and in the environment kt::Run gives.
#pragma once

#include <sys/types.h>

#include <regex>
#include <string>

#include "testsupport.h"

namespace kt {

class Session {
public:
  Session(const std::string &exe, const RunOptions &options);
  ~Session(); // a program still running is killed
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  // Wait until the output (without colour escapes and CRs) holds text, or a
  // match of pattern, after the end of what the last wait found. False when
  // the program ended first or after timeoutMs, a safety net only.
  bool WaitFor(const std::string &text, int timeoutMs = 60000);
  bool WaitForMatch(const std::regex &pattern, int timeoutMs = 60000);
  // The output from the end of the last Step (or the start) to the end of
  // what the last wait found: what one step of the test made it print.
  std::string Step();
  void Type(const std::string &keys);
  void CloseInput(); // on a pseudo-terminal: Ctrl+D
  void Signal(int sig);
  // Wait for the end (killed after timeoutMs) and return everything.
  RunResult Finish(int timeoutMs = 60000);
  std::string Text() const; // the output so far, as RunResult::text

private:
  bool Pump(int waitMs); // read what is there; false once the output ended
  template <class F> bool Wait(F found, int timeoutMs);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool pty_ = false, ended_ = false;
  std::string output_;
  size_t from_ = 0, step_ = 0; // positions in Text()
};

} // namespace kt
