// faults_support.cpp: snapshots of a project folder, the shim's call log, the
// red passages of a run's output, the test bench and the damage check.
#include "faults_support.h"

#include <dirent.h>

#include <climits>
#include <fstream>
#include <sstream>

namespace faults {

namespace {

void Walk(const std::string &dir, const std::string &rel, Snapshot &s) {
  DIR *d = opendir(dir.c_str());
  if (!d) return;
  while (dirent *e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    const std::string path = dir + "/" + n, name = rel.empty() ? n : rel + "/" + n;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      s[name + "/"] = ""; // a folder, so an empty one is seen too
      Walk(path, name, s);
    } else if (!S_ISREG(st.st_mode) || st.st_size > (16 << 20)) {
      // A FIFO, a link to a device or a huge file is not read: its kind,
      // size and time stand for it.
      s[name] = "<mode " + std::to_string(st.st_mode) + ", " + std::to_string(st.st_size) +
                " bytes, " + std::to_string(st.st_mtim.tv_sec) + "." +
                std::to_string(st.st_mtim.tv_nsec) + ">";
    } else {
      // Generated files carry the minute of their run, which a long sweep
      // crosses (the template in xgettext's own form).
      std::string text = kt::MaskTimes(kt::ReadFile(path));
      const std::string created = "\"POT-Creation-Date: ";
      const size_t at = text.find(created);
      if (at != std::string::npos) {
        const size_t from = at + created.size(), to = text.find("\\n\"", from);
        if (to != std::string::npos) text.replace(from, to - from, "<time>");
      }
      s[name] = text;
    }
  }
  closedir(d);
}

void Clear(const std::string &dir) {
  DIR *d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent *e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  for (const std::string &n : names) {
    const std::string path = dir + "/" + n;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      chmod(path.c_str(), 0755);
      Clear(path);
      rmdir(path.c_str());
    } else {
      unlink(path.c_str());
    }
  }
}

// xgettext as far as the runs need it: the template names the files it read;
// a pattern that matched no file is an error, as with the real program.
const char *const XGETTEXT =
    "#!/bin/sh\n"
    "out=\n"
    "files=\n"
    "for a in \"$@\"; do\n"
    "  case \"$a\" in\n"
    "    --output=*) out=${a#--output=};;\n"
    "    -*) ;;\n"
    "    *) [ -f \"$a\" ] || { echo \"xgettext: cannot open $a\" >&2; exit 1; }; files=\"$files $a\";;\n"
    "  esac\n"
    "done\n"
    "printf 'msgid \"\"\\nmsgstr \"\"\\n\\n#:%s\\nmsgid \"text\"\\nmsgstr \"\"\\n' \"$files\" > \"$out\"\n";

} // namespace

Snapshot Take(const std::string &dir) {
  Snapshot s;
  Walk(dir, "", s);
  return s;
}

void Restore(const std::string &dir, const Snapshot &s) {
  chmod(dir.c_str(), 0755);
  Clear(dir);
  for (const auto &f : s) {
    if (!f.first.empty() && f.first.back() == '/') kt::MakeDirs(dir + "/" + f.first);
  }
  for (const auto &f : s) {
    if (f.first.empty() || f.first.back() == '/') continue;
    kt::WriteFile(dir + "/" + f.first, f.second);
  }
}

std::string RealPath(const std::string &path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

std::vector<Call> ReadLog(const std::string &path) {
  std::vector<Call> calls;
  std::istringstream in(kt::ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    const size_t blank = line.find(' ');
    calls.push_back({line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1)});
  }
  return calls;
}

std::vector<std::string> RedTexts(const std::string &output) {
  static const std::string red = "\x1b[91m";
  std::vector<std::string> texts;
  for (size_t at = output.find(red); at != std::string::npos; at = output.find(red, at)) {
    at += red.size();
    const size_t end = output.find("\x1b[", at);
    std::string t = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (t.find_first_not_of(" \r\n") != std::string::npos) texts.push_back(t);
    if (end == std::string::npos) break;
    at = end;
  }
  return texts;
}

Bench::Bench() {
  kt::CopyFile(KESTRELGEN_FAULTRUN, prog_.dir() + "/kestrelgen_faultrun");
  chmod((prog_.dir() + "/kestrelgen_faultrun").c_str(), 0755);
  kt::WriteFile(bin_ / "xgettext", XGETTEXT);
  chmod((bin_ / "xgettext").c_str(), 0755);
  project_ = RealPath(work_.path()) + "/demo";
  // Under AddressSanitizer its runtime must otherwise come first in a run
  // with the shim preloaded; the runs inherit the setting from here.
  const char *asan = std::getenv("ASAN_OPTIONS");
  const std::string opts = asan ? asan : "";
  if (opts.find("verify_asan_link_order") == std::string::npos)
    setenv("ASAN_OPTIONS", (opts.empty() ? "" : opts + ":").append("verify_asan_link_order=0").c_str(), 1);
  kt::MakeDirs(project_);
}

std::vector<std::string> Bench::Env(bool shim, const std::vector<std::string> &extra) const {
  const char *path = std::getenv("PATH");
  std::vector<std::string> env = {"PATH=" + bin_.path() + ":" + (path ? path : "/usr/bin:/bin")};
  if (shim) {
    env.push_back(std::string("LD_PRELOAD=") + KESTRELGEN_FAULTSHIM);
    env.push_back("KFAULT_ROOT=" + project_);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

kt::RunResult Bench::RunIn(const std::string &exe, const std::vector<std::string> &args, bool shim,
                           const std::vector<std::string> &extra) const {
  kt::RunOptions o = kt::RunOptions::Args(args, project_);
  o.pty = true;
  o.env = Env(shim, extra);
  o.timeoutMs = 30000;
  return kt::Run(exe, o);
}

void Bench::MakeUsedProject() {
  Restore(project_, {});
  kt::CopyFile(kt::CorpusFile("pycode-browser__gui.ui"), project_ + "/demo.ui");
  // An earlier run wrote everything.
  kt::RunResult r = RunIn(driver(), {"demo.ui"}, false);
  ASSERT_EQ(r.exitCode, 0) << r.text();
  // Since then: code of the user's own, a handler renamed in the designer (so
  // the declarations module changes, a callback is new and one deprecated),
  // files removed that the next run writes again.
  kt::WriteFile(project_ + "/demo.bas", kt::ReadFile(project_ + "/demo.bas") + "' my main code\n");
  kt::WriteFile(project_ + "/execute_clicked.bas",
                kt::ReadFile(project_ + "/execute_clicked.bas") + "' my handler code\n");
  std::string ui = kt::ReadFile(project_ + "/demo.ui");
  const std::string from = "handler=\"about_clicked\"";
  ASSERT_NE(ui.find(from), std::string::npos);
  ui.replace(ui.find(from), from.size(), "handler=\"about_activated\"");
  kt::WriteFile(project_ + "/demo.ui", ui);
  for (const char *gone : {"quit_clicked.bas", "readme.txt", "demo.rc", "demo.jfp"})
    ASSERT_EQ(unlink((project_ + "/" + gone).c_str()), 0) << gone;
  kt::WriteFile(project_ + "/makefile", "# my own makefile\n");
}

std::vector<std::string> Damage(const Snapshot &before, const Snapshot &after,
                                const Snapshot &now) {
  std::vector<std::string> bad;
  for (const auto &f : now) {
    const auto b = before.find(f.first), a = after.find(f.first);
    if (b == before.end() && a == after.end()) {
      bad.push_back("left behind: " + f.first);
    } else if (!(b != before.end() && b->second == f.second) &&
               !(a != after.end() && a->second == f.second)) {
      bad.push_back("neither old nor new: " + f.first + " (" + std::to_string(f.second.size()) +
                    " bytes)");
    }
  }
  for (const auto &f : before)
    if (!now.count(f.first) && after.count(f.first)) bad.push_back("lost: " + f.first);
  return bad;
}

} // namespace faults
