// End-to-end tests of the start-up: a terminal run neither loads GTK nor
// opens a display connection, whether a display is there or not, and prints
// exactly what it prints without one; the window module is loaded only for a
// window, and a terminal run works without it. The display is a stand-in
// that only counts who connects (an X client reaches display :N through the
// abstract socket "/tmp/.X11-unix/XN"); the loader's own log tells which
// libraries the process mapped.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "testsupport.h"

namespace {

// A display that takes connections and closes them at once, so a client
// learns it cannot use it; it counts them.
class CountingDisplay {
public:
  CountingDisplay() {
    for (int n = 4000 + getpid() % 4000, tries = 0; tries < 200 && fd_ < 0; ++n, ++tries) {
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return;
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
      std::memcpy(addr.sun_path + 1, name.data(), name.size()); // abstract: leading NUL
      const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
      if (bind(fd, reinterpret_cast<sockaddr *>(&addr), len) == 0 && listen(fd, 8) == 0) {
        fd_ = fd;
        display_ = ":" + std::to_string(n);
      } else {
        close(fd);
      }
    }
    if (fd_ >= 0) thread_ = std::thread([this] { Serve(); });
  }
  ~CountingDisplay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  std::string env() const { return "DISPLAY=" + display_; }
  int connections() const { return count_; }

private:
  void Serve() {
    while (!stop_) {
      pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      ++count_;
      close(c);
    }
  }
  int fd_ = -1;
  std::string display_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
};

struct Traced {
  kt::RunResult run;
  std::string loaded; // the loader's log of the files it mapped
};

// Runs the program with the loader's log of every file it maps (one log per
// process of the run).
Traced RunTraced(const std::string &exe, kt::RunOptions o) {
  kt::TempDir logs;
  o.env.push_back("LD_DEBUG=files");
  o.env.push_back("LD_DEBUG_OUTPUT=" + logs / "ld");
  Traced t;
  t.run = kt::Run(exe, o);
  for (const std::string &name : kt::ListDir(logs.path())) t.loaded += kt::ReadFile(logs / name);
  return t;
}

bool Maps(const Traced &t, const std::string &library) {
  return t.loaded.find("file=" + library) != std::string::npos;
}

const char *const MODULE = "Kestrelgen_kelto.so";

// The files under a folder with their contents, time stamps masked.
std::string Tree(const std::string &dir, const std::string &prefix = "") {
  std::string all;
  for (const std::string &name : kt::ListDir(dir + prefix)) {
    const std::string rel = prefix + "/" + name;
    if (!kt::ListDir(dir + rel).empty()) all += Tree(dir, rel);
    else all += rel + "\n" + kt::MaskTimes(kt::ReadFile(dir + rel)) + "\n";
  }
  return all;
}

// A run's output with its time stamps masked, and the names of its hidden
// temporary files (".NAME.kestrelgen-PID-XXXXXX", named by xgettext's
// warnings about the template it writes), which differ from run to run.
std::string Masked(const std::string &output) {
  std::string out = kt::MaskTimes(output);
  const std::string mark = ".kestrelgen-";
  for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
    size_t end = at + mark.size();
    while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
    if (end == at + mark.size() || end + 7 > out.size() || out[end] != '-') continue;
    out.replace(at + mark.size(), end + 7 - at - mark.size(), "PID-XXXXXX");
  }
  // xgettext indents a warning's second line under the text after the file
  // name, so the indent follows the length of the PID.
  for (size_t at = out.find("\n          "); at != std::string::npos;
       at = out.find("\n          ", at + 1)) {
    const size_t text = out.find_first_not_of(' ', at + 1);
    out.replace(at + 1, (text == std::string::npos ? out.size() : text) - at - 1, "<indent>");
  }
  return out;
}

} // namespace

// Terminal runs of every kind, with a display there: none of them connects
// to it or maps GTK or the window module, and each prints what it prints
// without a display. The window run at the end shows that the stand-in
// display and the loader's log see what they should: it loads the module
// with GTK and connects.
TEST(Startup, TerminalRunWithADisplayLoadsNoGtkAndOpensNoConnection) {
  CountingDisplay display;
  ASSERT_TRUE(display.ok()) << "no socket for a stand-in display";
  kt::ProgramCopy p;
  const std::vector<std::vector<std::string>> runs = {
      {"-h"}, {"-v"}, {"demo.ui", "-N"}, {"demo.ui"}, {"demo.ui", "-n", "-x", "-a"}, {"missing.ui", "-C"}};
  for (const auto &args : runs) {
    SCOPED_TRACE(args.size() > 1 ? args[0] + " " + args[1] : args[0]);
    std::string outputs[2];
    for (int shown = 0; shown < 2; ++shown) {
      kt::TempDir proj;
      kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), proj / "demo.ui");
      kt::RunOptions o = kt::RunOptions::Args(args, proj.path());
      o.input = "y";
      if (shown) o.env.push_back(display.env());
      Traced t = RunTraced(p.exe(), o);
      EXPECT_FALSE(t.run.timedOut);
      ASSERT_FALSE(t.loaded.empty()) << "the loader wrote no log";
      EXPECT_FALSE(Maps(t, "libgtk")) << t.loaded;
      EXPECT_FALSE(Maps(t, "libgdk")) << t.loaded;
      EXPECT_EQ(t.loaded.find(MODULE), std::string::npos) << t.loaded;
      // The folder differs from run to run, the rest must not.
      std::string out = Masked(t.run.output);
      for (size_t at; (at = out.find(proj.path())) != std::string::npos;) out.replace(at, proj.path().size(), "PROJ");
      outputs[shown] = out;
    }
    EXPECT_EQ(outputs[1], outputs[0]);
  }
  EXPECT_EQ(display.connections(), 0);

  kt::TempDir cwd;
  kt::RunOptions o = kt::RunOptions::Args({}, cwd.path());
  o.env.push_back(display.env());
  Traced window = RunTraced(p.exe(), o);
  EXPECT_EQ(window.run.exitCode, 1);
  EXPECT_NE(window.run.output.find("cannot open a display"), std::string::npos) << window.run.output;
  EXPECT_NE(window.loaded.find(MODULE), std::string::npos) << window.loaded;
  EXPECT_TRUE(Maps(window, "libgtk-x11-2.0")) << window.loaded;
  EXPECT_GE(display.connections(), 1);
}

// Without the window module a terminal run does all its work as before, and
// one whose file cannot be read offers no window.
TEST(Startup, TerminalRunNeedsNoWindowModule) {
  kt::ProgramCopy p;
  ASSERT_TRUE(kt::Exists(p.dir() + "/" + MODULE));
  kt::TempDir with, without;
  for (const kt::TempDir *proj : {&with, &without}) kt::CopyFile(kt::FixtureFile("runcontrol/demo.ui"), *proj / "demo.ui");
  kt::RunResult a = kt::Run(p.exe(), kt::RunOptions::Args({with / "demo.ui", "-x"}));
  ASSERT_EQ(std::remove((p.dir() + "/" + MODULE).c_str()), 0);
  kt::RunResult b = kt::Run(p.exe(), kt::RunOptions::Args({without / "demo.ui", "-x"}));
  EXPECT_EQ(a.exitCode, 0) << a.output;
  EXPECT_EQ(b.exitCode, 0) << b.output;
  std::string out = Masked(b.output);
  for (size_t at; (at = out.find(without.path())) != std::string::npos;) out.replace(at, without.path().size(), with.path());
  EXPECT_EQ(out, Masked(a.output));
  EXPECT_EQ(Tree(without.path()), Tree(with.path()));

  kt::TempDir cwd;
  kt::RunOptions o = kt::RunOptions::Args({"missing.ui"}, cwd.path());
  o.display = true;
  o.input = "y";
  kt::RunResult m = kt::Run(p.exe(), o);
  EXPECT_EQ(m.exitCode, 1);
  EXPECT_EQ(m.output.find("Start GUI"), std::string::npos) << m.output;
}

// A window run whose module is missing, is no module or comes from another
// build says so and ends with exit code 1, before its first message.
TEST(Startup, WindowRunRefusesAModuleItCannotUse) {
  struct Case {
    const char *what;
    std::string module; // the file put in the module's place ("" none)
    const char *reason; // a part of the explanation
  } cases[] = {
      {"missing", "", MODULE},
      {"no module", "text, not a shared object\n", MODULE},
      {"another build", kt::ReadFile(KESTRELGEN_FOREIGN_MODULE), "belongs to another build"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    kt::ProgramCopy p;
    const std::string path = p.dir() + "/" + MODULE;
    ASSERT_EQ(std::remove(path.c_str()), 0);
    if (!c.module.empty()) kt::WriteFile(path, c.module);
    kt::TempDir cwd;
    kt::RunOptions o = kt::RunOptions::Args({}, cwd.path());
    o.display = true;
    kt::RunResult w = kt::Run(p.exe(), o);
    EXPECT_FALSE(w.timedOut);
    EXPECT_EQ(w.exitCode, 1);
    EXPECT_NE(w.output.find("Kestrelgen: cannot load the window module\n"), std::string::npos) << w.output;
    EXPECT_NE(w.output.find(c.reason), std::string::npos) << w.output;
    EXPECT_EQ(w.output.find("Welcome"), std::string::npos) << w.output;
  }
}
