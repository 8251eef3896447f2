// testsupport.cpp: temporary folders, files, program copies, running the real
// program and golden files for Kestrelgen's tests.
#include "testsupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

// Runs programs as child processes for the tests and supplies the temporary folders, file helpers
// and text filters around such runs. Run picks pipes or a pseudo-terminal; both ways fork, enter
// ExecChild, collect the output until it ends or the time is up, and let Reap turn the wait status
// into one exit code. A static object gives the process its own XDG_DATA_HOME before main, which
// children inherit through the environment. Folders made here are deleted again through
// RemoveTree, and ExpectGolden compares text with a stored file or rewrites that file.
extern char **environ;

namespace kt {

namespace {

// Uses lstat, so a symbolic link is itself unlinked and its target stays untouched. Failures are
// ignored; whatever cannot be deleted remains.
void RemoveTree(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    // A test may have closed the folder to its owner; without these rights it could be neither
    // listed nor emptied.
    chmod(path.c_str(), 0700);
    if (DIR *d = opendir(path.c_str())) {
      while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        RemoveTree(path + "/" + n);
      }
      closedir(d);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// The steady clock keeps deadlines right when the system time is changed during a run.
long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Copies the inherited variables except those that would make results depend on the user's
// session, then appends the fixed ones and last the entries of the run.
std::vector<std::string> ChildEnvironment(const RunOptions &o) {
  std::vector<std::string> env;
  for (char **e = environ; *e; ++e) {
    std::string v = *e;
    if (!o.display && v.rfind("DISPLAY=", 0) == 0) continue;
    // The user's own wish for no colours must not change the output; a test that wants this
    // variable passes it in env.
    if (v.rfind("NO_COLOR=", 0) == 0) continue;
    if (o.pty && v.rfind("TERM=", 0) == 0) continue;
    // GTK modules of the user's desktop are not the program's: a missing
    // one makes GTK complain on the terminal.
    if (v.rfind("GTK_MODULES=", 0) == 0 || v.rfind("GTK2_MODULES=", 0) == 0 ||
        v.rfind("GTK3_MODULES=", 0) == 0)
      continue;
    if (v.rfind("LANGUAGE=", 0) == 0 || v.rfind("LC_ALL=", 0) == 0 ||
        v.rfind("LC_MESSAGES=", 0) == 0 || v.rfind("LANG=", 0) == 0)
      continue;
    // A variable the run sets itself replaces the inherited one (the first
    // of two entries is the one a program sees).
    const std::string name = v.substr(0, v.find('=') + 1);
    // name still ends in "=", so an entry FOO=1 replaces FOO but leaves FOOBAR alone.
    if (std::any_of(o.env.begin(), o.env.end(),
                    [&](const std::string &w) { return w.rfind(name, 0) == 0; }))
      continue;
    env.push_back(v);
  }
  env.push_back("LANG=C.UTF-8");
  // A pseudo-terminal is a terminal that shows colours, whatever terminal
  // (if any) the tests themselves run on; a test may name another.
  if (o.pty && std::none_of(o.env.begin(), o.env.end(),
                            [](const std::string &w) { return w.rfind("TERM=", 0) == 0; }))
    env.push_back("TERM=xterm");
  for (const auto &v : o.env) env.push_back(v);
  return env;
}

// Runs in the forked child and never returns. The user is dropped before chdir, so the folder is
// entered with that user's rights. Exit codes 125, 126 and 127 tell a failed user change, chdir
// and execve apart, and _exit keeps the child from running the parent's exit handlers.
[[noreturn]] void ExecChild(const std::string &exe, const RunOptions &o) {
  if (o.ordinaryUser && geteuid() == 0 && !BecomeNobody()) _exit(125);
  if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
  std::vector<std::string> env = ChildEnvironment(o);
  std::vector<char *> argv, envp;
  argv.push_back(const_cast<char *>(exe.c_str()));
  for (const auto &a : o.args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  // These pointers lead into the strings of env, so env must be complete here and stay unchanged
  // until execve.
  for (auto &v : env) envp.push_back(const_cast<char *>(v.c_str()));
  envp.push_back(nullptr);
  execve(exe.c_str(), argv.data(), envp.data());
  _exit(127);
}

// Polls every 2 ms without blocking, then kills the child at the deadline and waits for it, so
// that no zombie is left. timedOut is only ever set, not cleared, so the caller initialises it.
int Reap(pid_t pid, int timeoutMs, bool &timedOut) {
  long long end = NowMs() + timeoutMs;
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (NowMs() > end) {
      timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(2000);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: a child killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

RunResult RunPipe(const std::string &exe, const RunOptions &o) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // Errors share the pipe of standard output, so the two appear in the order they were written.
    dup2(out[1], 2);
    // The child must drop its copy of in[1], or its own standard input would never reach end of
    // file.
    close(in[0]); close(in[1]); close(out[0]); close(out[1]);
    ExecChild(exe, o);
  }
  close(in[0]);
  // While the parent held this write end, the read below could never report the end of the output.
  close(out[1]);
  // A program may end without reading its input. The write then fails with an error that the loop
  // handles, where the signal would kill the test program. The setting stays for the rest of the
  // process.
  signal(SIGPIPE, SIG_IGN);
  RunResult r;
  size_t written = 0;
  int inFd = in[1];
  bool inputDone = o.input.empty();
  // With no input the program sees end of file at once. When closeInput is false the pipe stays
  // open until the loop is over, so a read in the program blocks.
  if (inputDone && o.closeInput) { close(inFd); inFd = -1; }
  long long end = NowMs() + o.timeoutMs;
  for (;;) {
    const bool feeding = inFd >= 0 && !inputDone;
    // poll skips an entry whose descriptor is negative. An idle input pipe left in the set would
    // be writable all the time and turn the loop into a busy one.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {feeding ? inFd : -1, POLLOUT, 0}};
    // The short wait lets the deadline below be checked even while the program prints nothing.
    int n = poll(fds, 2, 50);
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP))) {
      char buf[4096];
      ssize_t k = read(out[0], buf, sizeof buf);
      // Zero means that every holder of the write end has closed it, which includes processes the
      // program started, not just the program itself.
      if (k <= 0) break;
      r.output.append(buf, k);
    }
    if (feeding && n > 0 && (fds[1].revents & (POLLOUT | POLLERR))) {
      ssize_t k = write(inFd, o.input.data() + written, o.input.size() - written);
      // A write may take only part of the input; written marks where the next one goes on.
      if (k > 0) written += k;
      if (k < 0 || written >= o.input.size()) {
        inputDone = true;
        if (o.closeInput || k < 0) { close(inFd); inFd = -1; }
      }
    }
    if (NowMs() > end) { r.timedOut = true; break; }
  }
  if (inFd >= 0) close(inFd);
  close(out[0]);
  bool timedOut = false;
  // After a timeout the child gets no more time. Otherwise it has 5 seconds to exit, since closing
  // its output comes before its end.
  r.exitCode = Reap(pid, r.timedOut ? 0 : 5000, timedOut);
  r.timedOut = r.timedOut || timedOut;
  return r;
}

// Plays the script against the terminal: each step waits for its text, then types its keys. Once
// the steps are used up, the loop only reads until the program ends or the time is up.
RunResult RunPty(const std::string &exe, const RunOptions &o) {
  int master = -1;
  struct winsize ws{};
  // A fixed size keeps the layout independent of the terminal the tests run on.
  ws.ws_row = 50;
  ws.ws_col = 200;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) throw std::runtime_error("forkpty");
  if (pid == 0) ExecChild(exe, o);
  RunResult r;
  size_t step = 0, searchFrom = 0;
  long long end = NowMs() + o.timeoutMs;
  for (;;) {
    if (step < o.script.size()) {
      // The whole output is stripped anew each round, so an escape sequence cut in two by separate
      // reads is still removed. searchFrom counts in this stripped text, not in r.output.
      size_t at = StripAnsi(r.output).find(o.script[step].first, searchFrom);
      if (at != std::string::npos) {
        // The search goes on behind the match, so two steps that wait for the same prompt need it
        // printed twice.
        searchFrom = at + o.script[step].first.size();
        usleep(100000); // let the program reach its key read
        const std::string &keys = o.script[step].second;
        if (write(master, keys.data(), keys.size()) < 0) break;
        ++step;
        continue;
      }
    }
    pollfd fd = {master, POLLIN, 0};
    int n = poll(&fd, 1, 50);
    if (n > 0) {
      char buf[4096];
      ssize_t k = read(master, buf, sizeof buf);
      if (k <= 0) break; // EIO once the program has ended
      r.output.append(buf, k);
    }
    if (NowMs() > end) { r.timedOut = true; break; }
  }
  // Closing the master hangs up the terminal, so a program still attached to it gets SIGHUP before
  // Reap waits.
  close(master);
  bool timedOut = false;
  r.exitCode = Reap(pid, r.timedOut ? 0 : 5000, timedOut);
  r.timedOut = r.timedOut || timedOut;
  return r;
}

} // namespace

// An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, hence the writable,
// null-terminated copy of the template.
TempDir::TempDir() {
  const char *base = getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kestrelgen-test-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp");
  path_ = buf.data();
}

TempDir::~TempDir() { RemoveTree(path_); }

namespace {

// Every test program, and every program a test runs, has a data folder of
// its own, and so a trash of its own: no test moves a file into the trash of
// the user who runs the tests. Set before main, as GLib reads the variable
// once.
// The folder and its trash are open to every user (sticky, as /tmp is), for
// the cases run as the user nobody.
struct PrivateDataHome {
  std::string path;
  pid_t owner = getpid(); // a child that exits normally leaves it alone
  PrivateDataHome() {
    char tmpl[] = "/tmp/kestrelgen-data-XXXXXX";
    // path stays empty on failure, which leaves XDG_DATA_HOME as it was and gives the destructor
    // nothing to remove.
    if (!mkdtemp(tmpl)) return;
    path = tmpl;
    for (const std::string &d : {path, path + "/Trash", path + "/Trash/files", path + "/Trash/info"}) {
      mkdir(d.c_str(), 0700);
      // mkdir cuts its mode by the umask and fails for the first folder, which exists already, so
      // the final mode is set separately.
      chmod(d.c_str(), 01777);
    }
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~PrivateDataHome() {
    if (!path.empty() && getpid() == owner) RemoveTree(path);
  }
};
const PrivateDataHome privateDataHome;

} // namespace

std::string ReadFile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// stat follows links, so a link whose target is gone counts as missing.
bool Exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

void WriteFile(const std::string &path, const std::string &data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << data;
  if (!f) throw std::runtime_error("cannot write " + path);
}

// The mode is copied after the contents, so a read-only source can still be written out and a
// program stays executable. A missing source gives an empty file.
void CopyFile(const std::string &from, const std::string &to) {
  WriteFile(to, ReadFile(from));
  struct stat st;
  if (stat(from.c_str(), &st) == 0) chmod(to.c_str(), st.st_mode & 07777);
}

void MakeDirs(const std::string &path) {
  // Creates each prefix in turn: "a/b/c" makes "a", "a/b" and "a/b/c". Starting at 1 skips a
  // leading slash, and folders that exist already just make mkdir fail unnoticed.
  for (size_t p = 1; p <= path.size(); ++p)
    if (p == path.size() || path[p] == '/') mkdir(path.substr(0, p).c_str(), 0755);
}

std::vector<std::string> ListDir(const std::string &path) {
  std::vector<std::string> names;
  if (DIR *d = opendir(path.c_str())) {
    while (dirent *e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  // readdir gives names in no fixed order; sorting makes runs repeatable. A folder that cannot be
  // opened yields an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

// Links are followed, so the copy holds real files and folders in their place. A missing source is
// passed over without an error.
void CopyTree(const std::string &from, const std::string &to) {
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    MakeDirs(to);
    for (const auto &n : ListDir(from)) CopyTree(from + "/" + n, to + "/" + n);
  } else {
    CopyFile(from, to);
  }
}

ProgramCopy::ProgramCopy() {
  CopyTree(KESTRELGEN_DIR, tmp_.path());
  // A window run from the build folder leaves its defaults file there; a
  // test starts without one (terminal runs of new projects would take it).
  unlink((tmp_.path() + "/Kestrelgen.ini").c_str());
}

std::string RunResult::text() const {
  std::string s = StripAnsi(output);
  // A terminal turns each LF into CR LF; without the CRs, text from both kinds of run compares
  // alike.
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

RunResult Run(const std::string &exe, const RunOptions &options) {
  return options.pty ? RunPty(exe, options) : RunPipe(exe, options);
}

// The order matters: once the user id is given up, the process may no longer change its groups.
// Setting the real, effective and saved ids together leaves no way back to root.
bool BecomeNobody() {
  return setgroups(0, nullptr) == 0 && setresgid(NOBODY, NOBODY, NOBODY) == 0 &&
         setresuid(NOBODY, NOBODY, NOBODY) == 0 && geteuid() == NOBODY;
}

void AsOrdinaryUser(const std::function<void()> &body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  // Text still buffered at the fork would exist in both processes and be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << "fork";
  if (pid == 0) {
    if (!BecomeNobody()) {
      std::fprintf(stderr, "cannot become the user nobody\n");
      _exit(2);
    }
    body();
    std::fflush(nullptr);
    // Failures recorded in the child's memory are lost to the parent, so the exit code carries the
    // verdict. _exit skips the static destructors, which belong to the parent.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the case failed as the user nobody (see the messages above), status " << status;
}

namespace {

// Whether every folder from the root down to path lets other users pass.
bool OthersReach(const std::string &path) {
  // For "/root/tmp" the loop checks "/" and "/root"; the stat after it checks the full path. Only
  // the execute bit counts, as passing through a folder does not need the right to list it.
  for (size_t p = 0; p != std::string::npos; p = path.find('/', p + 1)) {
    struct stat st {};
    const std::string upto = p == 0 ? "/" : path.substr(0, p);
    if (stat(upto.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXOTH);
}

} // namespace

// Only the pointer to the name is kept, so it must outlive the object, as a literal does. The old
// value is copied before setenv can invalidate it; an empty optional means the variable was not
// set.
EnvVar::EnvVar(const char *name, std::optional<std::string> value) : name_(name) {
  if (const char *old = std::getenv(name)) old_ = old;
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

EnvVar::~EnvVar() {
  if (old_) setenv(name_, old_->c_str(), 1);
  else unsetenv(name_);
}

// Must be created before the TempDir it is meant for, as that reads TMPDIR in its constructor. An
// unset or empty TMPDIR needs no change.
ReachableTemp::ReachableTemp() {
  const char *t = std::getenv("TMPDIR");
  if (!t || !*t || OthersReach(t)) return;
  saved_ = t;
  setenv("TMPDIR", "/tmp", 1);
}

// saved_ is never empty after a change, so it also serves as the flag that there is something to
// restore.
ReachableTemp::~ReachableTemp() {
  if (!saved_.empty()) setenv("TMPDIR", saved_.c_str(), 1);
}

// Replaces the first mark only. The mark includes its LF, so a file with CR LF line ends does not
// match and gives false.
bool FillCallback(const std::string &path) {
  std::string text = ReadFile(path);
  const std::string mark = "#ERROR Kestrelgen: insert code!\n";
  const size_t at = text.find(mark);
  if (at == std::string::npos) return false;
  text.replace(at, mark.size(), "  PRINT \"my own code\"\n");
  WriteFile(path, text);
  return true;
}

// Removes sequences of ESC, "[", parameters and one letter, so "ESC[1;31mred" becomes "red"; other
// kinds of escape sequence remain.
std::string StripAnsi(const std::string &s) {
  static const std::regex esc("\x1b\\[[0-9;?]*[A-Za-z]");
  return std::regex_replace(s, esc, "");
}

// The mask is as long as a stamp, 17 characters, so columns after it keep their place.
std::string MaskTimes(const std::string &s) {
  static const std::regex stamp("[0-9]{4}-[0-9]{2}-[0-9]{2}, [0-9]{2}:[0-9]{2}");
  return std::regex_replace(s, stamp, "yyyy-mm-dd, hh:mm");
}

namespace {

std::string Year() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return std::to_string(1900 + tm.tm_year);
}

// Set during static initialisation, so it holds the year in which the test program started.
const std::string START_YEAR = Year();

} // namespace

// Expects plain LF line ends: a CR LF already in the text would become CR CR LF.
std::string Crlf(const std::string &s) {
  std::string r;
  for (char c : s) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

std::string MaskYear(std::string text) {
  // Usually both years are equal and the second pass finds nothing. The inner loop ends because
  // the masked line holds no digits and cannot match again.
  for (const std::string &y : {START_YEAR, Year()}) {
    const std::string year = "CONST PROJ_YEAR = \"" + y + "\"";
    for (size_t at; (at = text.find(year)) != std::string::npos;)
      text.replace(at, year.size(), "CONST PROJ_YEAR = \"yyyy\"");
  }
  return text;
}

// The diff command's own error messages join the result through 2>&1. Both files vanish with d on
// return.
std::string UnifiedDiff(const std::string &expected, const std::string &actual) {
  TempDir d;
  WriteFile(d / "expected", expected);
  WriteFile(d / "actual", actual);
  std::string cmd = "diff -u '" + (d / "expected") + "' '" + (d / "actual") + "' 2>&1";
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t k;
    while ((k = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, k);
    pclose(p);
  }
  return out;
}

// The assertion on a missing file leaves only this function; the calling test goes on unless it
// checks for the failure.
void ExpectGolden(const std::string &actual, const std::string &golden) {
  std::string path = golden[0] == '/' ? golden : std::string(KESTRELGEN_TESTS_DIR) + "/golden/" + golden;
  const char *update = getenv("KESTRELGEN_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    MakeDirs(path.substr(0, path.rfind('/')));
    WriteFile(path, actual);
    // Nothing was compared: said where it cannot be missed.
    std::fprintf(stderr, "\n*** KESTRELGEN_UPDATE_GOLDEN=1: %s REWRITTEN, NOT COMPARED ***\n\n", path.c_str());
    ::testing::Test::RecordProperty("golden_rewritten", path);
    return;
  }
  ASSERT_TRUE(Exists(path)) << "golden file missing: " << path
                            << " (run with KESTRELGEN_UPDATE_GOLDEN=1 to create it)";
  std::string expected = ReadFile(path);
  // Comparing inside EXPECT_TRUE avoids printing both texts in full, and the diff is only run on
  // failure, as the streamed operands are not evaluated otherwise.
  EXPECT_TRUE(expected == actual) << "differs from " << path << ":\n"
                                  << UnifiedDiff(expected, actual);
}

std::string ReportRow(const std::string &out, const std::string &label) {
  const size_t p = out.find("\n" + label);
  if (p == std::string::npos) return "<missing>";
  // With label "Files:" in "x\nFiles: 3\n", p is 1 and b is 8, so the result is " 3", blank
  // included. On a last line without LF the huge length is clipped to the end of the text.
  const size_t b = p + 1 + label.size();
  return out.substr(b, out.find('\n', b) - b);
}

// A file that cannot be read counts as empty and so gives false.
bool TemplateDesign(const std::string &name) {
  return ReadFile(CorpusFile(name)).find("<template ") != std::string::npos;
}

std::string CorpusFile(const std::string &name) {
  return std::string(KESTRELGEN_CORPUS_DIR) + "/" + name;
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const std::string &f : ListDir(KESTRELGEN_CORPUS_DIR)) {
    const auto ends = [&](const std::string &e) {
      // The strict comparison leaves out a file whose whole name is just the ending.
      return f.size() > e.size() && f.compare(f.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".ui") || ends(".glade")) files.push_back(f);
  }
  return files;
}

std::string FixtureFile(const std::string &name) {
  return std::string(KESTRELGEN_TESTS_DIR) + "/fixtures/" + name;
}

} // namespace kt
