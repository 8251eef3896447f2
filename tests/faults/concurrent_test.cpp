// Two runs at once on one project: a terminal run started twice, and the
// window's generation steps (sources and project files, as its actions start
// them) while a terminal run writes. Either run may find a file the other
// has just put in place, but none ends with a damaged file: afterwards every
// file is complete (the project as one run alone leaves it) and no temporary
// file is left.
#include <thread>

#include "faults_support.h"

namespace {

using faults::Snapshot;

struct Pair {
  const char *what;
  bool firstIsDriver;
  std::vector<std::string> first;
  bool secondIsDriver;
  std::vector<std::string> second;
};

class RunsAtOnce : public ::testing::TestWithParam<Pair> {
protected:
  faults::Bench bench;

  kt::RunResult Start(bool driver, const std::vector<std::string> &args) {
    kt::RunOptions o = kt::RunOptions::Args(args, bench.project());
    o.env = bench.Env(false);
    return kt::Run(driver ? bench.driver() : bench.program(), o);
  }
};

} // namespace

TEST_P(RunsAtOnce, EveryFileCompleteAfterwards) {
  const Pair &p = GetParam();
  ASSERT_NO_FATAL_FAILURE(bench.MakeUsedProject());
  const Snapshot before = faults::Take(bench.project());
  // What both runs leave one after the other, and the first alone.
  ASSERT_EQ(Start(p.firstIsDriver, p.first).exitCode, 0);
  const Snapshot first = faults::Take(bench.project());
  ASSERT_EQ(Start(p.secondIsDriver, p.second).exitCode, 0);
  const Snapshot after = faults::Take(bench.project());

  for (int round = 0; round < 15; ++round) {
    faults::Restore(bench.project(), before);
    kt::RunResult a, b;
    std::thread one([&] { a = Start(p.firstIsDriver, p.first); });
    std::thread two([&] { b = Start(p.secondIsDriver, p.second); });
    one.join();
    two.join();
    // A run that finds a file the other has just written says so in red;
    // nothing else may go wrong.
    for (const kt::RunResult *r : {&a, &b}) {
      EXPECT_TRUE(r->exitCode == 0 || r->exitCode == 1) << r->text();
      EXPECT_EQ(r->text().find("ERROR"), std::string::npos) << r->text();
    }
    const Snapshot now = faults::Take(bench.project());
    for (const auto &f : now) {
      const auto want = after.find(f.first);
      if (want == after.end()) {
        ADD_FAILURE() << "round " << round << ": left behind " << f.first;
      } else if (f.first == "demo.pot" && first.count(f.first) && f.second == first.at(f.first)) {
        // A complete template of the run that came second, made from the
        // sources before the other run's clean-up removed a callback file:
        // what the first run alone makes.
      } else {
        EXPECT_EQ(f.second, want->second) << "round " << round << ": " << f.first;
      }
    }
    for (const auto &f : after)
      EXPECT_TRUE(now.count(f.first)) << "round " << round << ": missing " << f.first;
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RunsAtOnce,
    ::testing::Values(Pair{"TerminalTwice", false, {"demo.ui", "-x", "-A"}, false, {"demo.ui", "-x", "-A"}},
                      Pair{"WindowGenerateWhileTerminalRuns", true, {"demo.ui", "bp"}, false,
                           {"demo.ui", "-x", "-A"}}),
    [](const ::testing::TestParamInfo<Pair> &i) { return std::string(i.param.what); });
