// Killed runs: a whole run on a used project killed with SIGKILL at every
// file call it makes in the project (a write killed half-way). No file may
// be damaged or half-written; what the killed run leaves are hidden temporary
// files, which the next run neither lists nor takes for project files, and
// removes; after it the project is as a run without the kill leaves it.
#include "faults_support.h"

namespace {

using faults::Snapshot;

bool Temporary(const std::string &name) {
  const size_t slash = name.rfind('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  return base.size() > 1 && base[0] == '.' && base.find(".kestrelgen-") != std::string::npos;
}

class KilledRuns : public ::testing::Test {
protected:
  faults::Bench bench;

  void KillEverywhere(const std::string &exe, const std::vector<std::string> &args) {
    ASSERT_NO_FATAL_FAILURE(bench.MakeUsedProject());
    const Snapshot before = faults::Take(bench.project());
    const std::string log = bench.project() + "/../kill.log";
    kt::RunResult clean = bench.RunIn(exe, args, true, {"KFAULT_LOG=" + log});
    ASSERT_EQ(clean.exitCode, 0) << clean.text();
    const Snapshot after = faults::Take(bench.project());
    const size_t points = faults::ReadLog(log).size();
    ASSERT_GT(points, 20u);

    int failures = 0, leftovers = 0;
    for (size_t k = 1; k <= points; ++k) {
      faults::Restore(bench.project(), before);
      kt::RunResult r = bench.RunIn(exe, args, true, {"KFAULT_KILL=" + std::to_string(k)});
      std::string what;
      if (r.exitCode != 128 + 9) what += " not killed (" + std::to_string(r.exitCode) + ");";
      const Snapshot killed = faults::Take(bench.project());
      for (const std::string &d : faults::Damage(before, after, killed)) {
        // Its temporary files are what a killed run may leave.
        if (d.rfind("left behind: ", 0) == 0 && Temporary(d.substr(13))) {
          ++leftovers;
          continue;
        }
        what += " " + d + ";";
      }
      // The next run: nothing of the killed run in its report, and the
      // project afterwards as a run without the kill leaves it.
      kt::RunResult next = bench.RunIn(exe, args, false);
      if (next.exitCode != 0) what += " next run: exit status " + std::to_string(next.exitCode) + ";";
      if (next.text().find(".kestrelgen-") != std::string::npos) what += " next run lists a temporary file;";
      const Snapshot done = faults::Take(bench.project());
      for (const auto &f : done)
        if (Temporary(f.first)) what += " left after the next run: " + f.first + ";";
      if (done != after) what += " next run does not end as a run without the kill;";
      if (!what.empty() && ++failures <= 5)
        ADD_FAILURE() << "killed at call " << k << " of " << points << ":" << what << "\n"
                      << next.text();
    }
    EXPECT_EQ(failures, 0);
    // Some kill points fall between a file's staging and its move into place.
    EXPECT_GT(leftovers, 0) << "no kill point left a temporary file: the test sees nothing";
  }
};

} // namespace

TEST_F(KilledRuns, WholeRunWithProjectFiles) { KillEverywhere(bench.driver(), {"demo.ui"}); }

TEST_F(KilledRuns, TerminalRunWithTemplateAndCleanup) {
  KillEverywhere(bench.program(), {"demo.ui", "-x", "-A"});
}
