// Write faults at every step: a whole run on a used project (the sources,
// every project file, the translation template, the clean-up) with the k-th
// open, write, sync, link, rename, unlink or folder creation in the project
// failing, for every k that a run without faults makes and succeeds with.
// After each: every file is as before or complete and new, no temporary file
// is left, the failure is named in red, and the exit status is 1.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "faults_support.h"

namespace {

using faults::Bench;
using faults::Snapshot;

struct Sweep {
  std::string exe;
  std::vector<std::string> args;
};

class WriteFaults : public ::testing::Test {
protected:
  Bench bench;
  Snapshot before, after;
  std::vector<faults::Call> calls;
  std::vector<bool> succeeded;
  std::vector<std::string> cleanRed;
  std::string cleanText;

  // The used project, and the run without faults over it: its calls, what it
  // leaves, and what it says in red (a missing settings file, for example).
  void Prepare(const Sweep &s) {
    ASSERT_NO_FATAL_FAILURE(bench.MakeUsedProject());
    before = faults::Take(bench.project());
    const std::string log = bench.project() + "/../calls.log";
    kt::RunResult r = bench.RunIn(s.exe, s.args, true, {"KFAULT_LOG=" + log});
    ASSERT_EQ(r.exitCode, 0) << r.text();
    after = faults::Take(bench.project());
    cleanRed = faults::RedTexts(r.output);
    cleanText = kt::MaskTimes(r.text());
    calls = faults::ReadLog(log);
    ASSERT_FALSE(calls.empty());
    for (faults::Call &c : calls) {
      // "name 1" or "name 0": whether the call succeeded.
      succeeded.push_back(c.name.size() >= 2 && c.name.compare(c.name.size() - 2, 2, " 1") == 0);
      c.name.resize(c.name.size() >= 2 ? c.name.size() - 2 : 0);
    }
    faults::Restore(bench.project(), before);
  }

  // One run with the k-th call of kind failing with err; "" when it went as
  // it must, else what went wrong.
  std::string FaultRun(const Sweep &s, const std::string &kind, int k, int err,
                       const std::string &name) {
    faults::Restore(bench.project(), before);
    kt::RunResult r = bench.RunIn(
        s.exe, s.args, true,
        {"KFAULT_FAIL=" + kind + ":" + std::to_string(k) + ":" + std::to_string(err)});
    const Snapshot now = faults::Take(bench.project());
    // A fault that the run gets round (a folder listing that fails, say,
    // where each file can be asked for alone) leaves no trace at all.
    if (r.exitCode == 0 && now == after && kt::MaskTimes(r.text()) == cleanText) return "";
    std::string what;
    if (r.exitCode != 1) what += " exit status " + std::to_string(r.exitCode) + ";";
    for (const std::string &d : faults::Damage(before, after, now)) what += " " + d + ";";
    std::vector<std::string> red = faults::RedTexts(r.output);
    bool named = false;
    for (const std::string &t : red)
      if (std::find(cleanRed.begin(), cleanRed.end(), t) == cleanRed.end()) named = true;
    if (!named) what += " no failure in red;";
    if (what.empty()) return "";
    return kind + " #" + std::to_string(k) + " (" + name + ") " + std::strerror(err) + ":" + what +
           "\n" + kt::UnifiedDiff(cleanText, kt::MaskTimes(r.text()));
  }

  // Every call of a run without faults that succeeded, failed in turn with
  // each of the errors.
  void SweepAll(const Sweep &s) {
    ASSERT_NO_FATAL_FAILURE(Prepare(s));
    std::map<std::string, int> seen;
    std::set<std::string> kinds;
    int failures = 0;
    std::string heads;
    for (size_t i = 0; i < calls.size(); ++i) {
      const int k = ++seen[calls[i].kind];
      if (!succeeded[i]) continue; // a call that fails anyway (a missing file)
      kinds.insert(calls[i].kind);
      for (int err : {ENOSPC, EIO, EACCES}) {
        const std::string what = FaultRun(s, calls[i].kind, k, err, calls[i].name);
        if (what.empty()) continue;
        if (++failures <= 5) ADD_FAILURE() << what;
        else heads += what.substr(0, what.find('\n')) + "\n";
      }
    }
    EXPECT_EQ(failures, 0) << "fault points that went wrong; after the first five:\n" << heads;
    // The run must have made each kind of call, or the sweep misses a step.
    // (A file that must not replace another is moved into place by a rename
    // that never replaces; a link only where the file system has no such
    // rename. The clean-up deletes nothing itself: it moves a file to the
    // trash, a rename into a folder outside the project.)
    for (const char *kind : {"open", "write", "fsync", "rename"})
      EXPECT_TRUE(kinds.count(kind)) << "no " << kind << " call in the run";
  }
};

} // namespace

// The window's steps one after the other: sources, project files, template
// and the clean-up without questions.
TEST_F(WriteFaults, WholeRunWithProjectFiles) {
  SweepAll({bench.driver(), {"demo.ui"}});
}

// The terminal run of the real program with the template and the clean-up.
TEST_F(WriteFaults, TerminalRunWithTemplateAndCleanup) {
  SweepAll({bench.program(), {"demo.ui", "-x", "-A"}});
}

// Where a rename that never replaces is missing (EINVAL from the file
// system, ENOSYS from an old kernel), files that must not replace another
// are put in place by a link: the run ends as without the fault, every file
// complete, no temporary file left.
TEST_F(WriteFaults, WithoutARenameThatNeverReplacesALinkDoesIt) {
  for (const Sweep &s : {Sweep{bench.driver(), {"demo.ui"}}, Sweep{bench.program(), {"demo.ui", "-x", "-A"}}}) {
    SCOPED_TRACE(s.exe);
    ASSERT_NO_FATAL_FAILURE(bench.MakeUsedProject());
    before = faults::Take(bench.project());
    kt::RunResult clean = bench.RunIn(s.exe, s.args, false);
    ASSERT_EQ(clean.exitCode, 0) << clean.text();
    after = faults::Take(bench.project());
    for (int err : {EINVAL, ENOSYS}) {
      SCOPED_TRACE(std::strerror(err));
      faults::Restore(bench.project(), before);
      kt::RunResult r = bench.RunIn(s.exe, s.args, true, {"KFAULT_NOREPLACE=" + std::to_string(err)});
      EXPECT_EQ(r.exitCode, 0) << r.text();
      EXPECT_EQ(kt::MaskTimes(r.text()), kt::MaskTimes(clean.text()));
      const Snapshot now = faults::Take(bench.project());
      EXPECT_EQ(faults::Damage(before, after, now), std::vector<std::string>{});
      EXPECT_EQ(now, after);
    }
  }
}
