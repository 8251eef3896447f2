// winerun.cpp: the Windows build under Wine, over pipes (winerun.h).
#include "winerun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "testsupport.h"

namespace kt {

namespace {

// Runs the Windows program under Wine, in a prefix inside the build folder, and captures what it
// prints. WineRun waits for the program to end and keeps its two output streams apart, while
// WineProcess leaves it running and sends both to a log file that WaitFor reads again and again.
// Both fork and hand over to ExecWine. WineProgramDir returns an empty string when the executable
// or the prefix is absent, which a caller can test beforehand.
std::string Root() { return std::string(KESTRELGEN_BINARY_DIR) + "/wine"; }

// Runs only in a forked child, so its changes to the environment do not reach the tests. The
// caller's entries come last and can override the ones set here.
[[noreturn]] void ExecWine(const std::vector<std::string> &args, const std::string &cwd,
                           const std::vector<std::string> &env) {
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  setenv("WINEPREFIX", (Root() + "/prefix").c_str(), 1);
  setenv("WINEDEBUG", "-all", 1);
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // putenv keeps the pointer it is given, so each entry needs a copy of its own.
  for (const std::string &e : env) putenv(strdup(e.c_str()));
  std::vector<std::string> all{"wine", WineProgramDir() + "/Kestrelgen.exe"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  execvp("wine", argv.data());
  _exit(127);
}

int Status(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st); }

} // namespace

std::string WineProgramDir() {
  const std::string dir = Root() + "/Kestrelgen";
  return Exists(dir + "/Kestrelgen.exe") && Exists(Root() + "/prefix/drive_c") ? dir : "";
}

WineResult WineRun(const std::vector<std::string> &args, const std::string &cwd,
                   const std::vector<std::string> &env, const std::string &input,
                   int timeoutMs) {
  WineResult r;
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    ExecWine(args, cwd, env);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
  }
  // Gives the program end of file after the input.
  close(in[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    // Measured against one fixed deadline, so steady output cannot extend the time limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      r.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[8192];
      const ssize_t k = read(fds[i].fd, buf, sizeof buf);
      if (k > 0) {
        (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(k));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, and the loop ends once both streams are closed.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto &f : fds)
    if (f.fd >= 0) close(f.fd);
  int st = 0;
  waitpid(pid, &st, 0);
  r.exitCode = Status(st);
  return r;
}

WineProcess::WineProcess(const std::vector<std::string> &args, const std::string &cwd)
    : log_(cwd + "/.wine-output.log") {
  pid_ = fork();
  if (pid_ == 0) {
    // Puts the child in its own process group, so that Stop can also reach the processes it
    // starts.
    setpgid(0, 0);
    const int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    ExecWine(args, cwd, {});
  }
}

WineProcess::~WineProcess() { Stop(); }

std::string WineProcess::Output() const { return ReadFile(log_); }

bool WineProcess::WaitFor(const std::string &text, size_t count, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string out = Output();
    size_t n = 0;
    // Matches may overlap, as the search moves on by one character: "aa" is found twice in "aaa".
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    if (n >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void WineProcess::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit Stop.
  if (pid_ <= 0) return;
  // A negative id signals the whole group.
  kill(-pid_, SIGKILL);
  int st;
  waitpid(pid_, &st, 0);
  pid_ = -1;
}

} // namespace kt
