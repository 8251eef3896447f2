// session.cpp: a run of the real program that a test talks to while it runs.
#include "session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

// Starts a program through pipes or on a pseudo-terminal and lets the caller take turns with it.
// Pump does the reading: it appends raw bytes to output_ and sets ended_ once the output is over.
// The waits search the cleaned text from from_ onward and move from_ past what they found, and
// Step cuts out the piece between two such positions. Output is read only inside a wait or Finish.
// Finish reaps the program, which leaves the destructor just the descriptors to close.
extern char **environ;

namespace kt {

namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The child's side, with the environment that kt::Run gives: no display
// unless asked for, no NO_COLOR, the C locale with UTF-8.
[[noreturn]] void Exec(const std::string &exe, const RunOptions &o) {
  if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
  std::vector<std::string> env;
  for (char **e = environ; *e; ++e) {
    const std::string v = *e;
    if (!o.display && v.rfind("DISPLAY=", 0) == 0) continue;
    if (v.rfind("NO_COLOR=", 0) == 0 || v.rfind("LANGUAGE=", 0) == 0 || v.rfind("LC_ALL=", 0) == 0 ||
        v.rfind("LC_MESSAGES=", 0) == 0 || v.rfind("LANG=", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.push_back("LANG=C.UTF-8");
  for (const auto &v : o.env) env.push_back(v);
  std::vector<char *> argv{const_cast<char *>(exe.c_str())}, envp;
  for (const auto &a : o.args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  for (auto &v : env) envp.push_back(const_cast<char *>(v.c_str()));
  envp.push_back(nullptr);
  execve(exe.c_str(), argv.data(), envp.data());
  _exit(127);
}

} // namespace

Session::Session(const std::string &exe, const RunOptions &o) : pty_(o.pty) {
  signal(SIGPIPE, SIG_IGN);
  if (pty_) {
    struct winsize ws {};
    ws.ws_row = 50;
    ws.ws_col = 200;
    int master = -1;
    pid_ = forkpty(&master, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) Exec(exe, o);
    in_ = out_ = master;
  } else {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      // The child has to drop its copy of in[1]: while that is open, its own standard input cannot
      // reach end of file.
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      Exec(exe, o);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  if (!o.input.empty()) Type(o.input);
}

Session::~Session() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // On a pseudo-terminal both fields hold the one master descriptor, which must be closed only
  // once.
  if (in_ >= 0 && in_ != out_) close(in_);
  if (out_ >= 0) close(out_);
}

bool Session::Pump(int waitMs) {
  if (ended_) return false;
  pollfd fd = {out_, POLLIN, 0};
  // Silence for waitMs, or a poll cut short by a signal, is not the end: the caller checks its own
  // deadline and comes back.
  if (poll(&fd, 1, waitMs) <= 0) return true;
  char buf[4096];
  const ssize_t k = read(out_, buf, sizeof buf);
  if (k <= 0) {
    ended_ = true; // end of file, or EIO once the pseudo-terminal's program ended
    return false;
  }
  output_.append(buf, static_cast<size_t>(k));
  return true;
}

template <class F> bool Session::Wait(F found, int timeoutMs) {
  const long long end = NowMs() + timeoutMs;
  for (;;) {
    // Searched before more is read, so output already collected counts even after the program
    // ended or the time is up.
    const std::string t = Text();
    const size_t at = found(t);
    if (at != std::string::npos) {
      from_ = at;
      return true;
    }
    if (NowMs() > end || !Pump(50)) {
      if (!ended_ || found(Text()) == std::string::npos) return false;
    }
  }
}

bool Session::WaitFor(const std::string &text, int timeoutMs) {
  return Wait(
      [&](const std::string &t) {
        const size_t at = t.find(text, from_);
        return at == std::string::npos ? at : at + text.size();
      },
      timeoutMs);
}

bool Session::WaitForMatch(const std::regex &pattern, int timeoutMs) {
  return Wait(
      [&](const std::string &t) {
        std::smatch m;
        // The search starts on a copy cut at from_, so a ^ in the pattern also matches right
        // there, in the middle of a line.
        const std::string rest = t.substr(std::min(from_, t.size()));
        if (!std::regex_search(rest, m, pattern)) return std::string::npos;
        return from_ + static_cast<size_t>(m.position(0) + m.length(0));
      },
      timeoutMs);
}

// If one wait ends at 40 and the next at 65, a Step after each returns 0 to 40 and then 40 to 65.
// Without a new wait in between the result is empty.
std::string Session::Step() {
  const std::string t = Text();
  const size_t from = std::min(step_, from_);
  step_ = from_;
  return t.substr(from, from_ - from);
}

void Session::Type(const std::string &keys) {
  if (in_ < 0) return;
  size_t done = 0;
  while (done < keys.size()) {
    const ssize_t k = write(in_, keys.data() + done, keys.size() - done);
    if (k <= 0) break;
    done += static_cast<size_t>(k);
  }
}

void Session::CloseInput() {
  if (pty_) {
    // The terminal turns this into end of file only in line mode and at the start of a line; a
    // program reading raw keys gets the byte 4.
    Type("\x04");
  } else if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
}

void Session::Signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

// The input is left open here, so a program that reads to end of file needs CloseInput first, or
// it runs into the timeout and is killed.
RunResult Session::Finish(int timeoutMs) {
  RunResult r;
  const long long end = NowMs() + timeoutMs;
  while (Pump(50))
    if (NowMs() > end) {
      r.timedOut = true;
      kill(pid_, SIGKILL);
      break;
    }
  int status = 0;
  if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    pid_ = -1;
  }
  r.output = output_;
  return r;
}

std::string Session::Text() const {
  RunResult r;
  r.output = output_;
  return r.text();
}

} // namespace kt
