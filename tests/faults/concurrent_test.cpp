// Two runs at once on one project: a terminal run started twice, and the
// window's generation steps (sources and project files, as its actions start
// them) while a terminal run writes. Either run may find a file the other
// has just put in place, but none ends with a damaged file: afterwards every
// file is complete (the project as one run alone leaves it) and no temporary
// file is left.
#include <regex>
#include <set>
#include <sstream>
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

// The lines of a run's output that say something failed.
std::vector<std::string> FailureLines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find("annot ") != std::string::npos || line.find("Error") != std::string::npos ||
        line.find("ERROR") != std::string::npos || line.find("an't ") != std::string::npos ||
        line.find("Another run") != std::string::npos)
      lines.push_back(line);
  return lines;
}

// Why a run failed, where the reason is not one that two runs at once may
// give: files to keep that the other run has just made (said once: "Another
// run on this project has written files meanwhile ..."), or the template of sources that the other run's clean-up
// changed meanwhile (xgettext cannot open a callback file it removed). Lines that a run alone gives too (a missing settings
// file) count as none.
std::vector<std::string> Unexplained(const kt::RunResult &r, const std::set<std::string> &alone,
                                     const Snapshot &after, const std::string &project) {
  static const std::regex lost("^Another run on this project has written files meanwhile; .*: [0-9]+$"),
      removed(".*xgettext: cannot open (.+)$");
  const std::string pot = "Error: Template incomplete, not written: " + project + "/demo.pot!";
  std::vector<std::string> odd;
  bool said = false;
  for (const std::string &line : FailureLines(r.text())) {
    if (alone.count(line)) continue;
    said = true;
    std::smatch m;
    if (std::regex_match(line, lost)) continue;
    if (std::regex_match(line, m, removed) && !after.count(m[1].str())) continue;
    if (line.size() >= pot.size() && line.compare(line.size() - pot.size(), pot.size(), pot) == 0) continue;
    odd.push_back(line);
  }
  if (r.exitCode == 1 && !said) odd.push_back("failed without saying why");
  if (r.exitCode != 0 && r.exitCode != 1) odd.push_back("exit status " + std::to_string(r.exitCode));
  return odd;
}

} // namespace

TEST_P(RunsAtOnce, EveryFileCompleteAfterwards) {
  const Pair &p = GetParam();
  ASSERT_NO_FATAL_FAILURE(bench.MakeUsedProject());
  const Snapshot before = faults::Take(bench.project());
  Snapshot first;
  // What both runs leave one after the other, and the first alone.
  std::set<std::string> alone;
  for (const bool second : {false, true}) {
    const kt::RunResult r = second ? Start(p.secondIsDriver, p.second) : Start(p.firstIsDriver, p.first);
    ASSERT_EQ(r.exitCode, 0) << r.text();
    for (const std::string &line : FailureLines(r.text())) alone.insert(line);
    if (!second) first = faults::Take(bench.project());
  }
  const Snapshot after = faults::Take(bench.project());
  const std::string project = bench.project();

  for (int round = 0; round < 15; ++round) {
    faults::Restore(bench.project(), before);
    kt::RunResult a, b;
    std::thread one([&] { a = Start(p.firstIsDriver, p.first); });
    std::thread two([&] { b = Start(p.secondIsDriver, p.second); });
    one.join();
    two.join();
    // A run that finds a file the other has just written says so in red;
    // nothing else may go wrong.
    for (const kt::RunResult *r : {&a, &b})
      EXPECT_EQ(Unexplained(*r, alone, after, project), std::vector<std::string>{}) << r->text();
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
