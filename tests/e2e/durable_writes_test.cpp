// End-to-end test of the durable writes of a run, watched through strace:
// the first run on a real GUI-XML file of the corpus syncs every file it
// writes before it moves any of them into place, so the syncs are one pass
// and not one wait per file, and no file is in place before it is complete.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <sstream>

#include "testsupport.h"

namespace {

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

TEST(DurableWrites, ARunSyncsAllItsFilesBeforeItMovesAnyIntoPlace) {
  // strace is one of the project's packages (tools/packages.txt): without it
  // the guarantee would go unchecked, so its absence is a failure.
  ASSERT_EQ(access("/usr/bin/strace", X_OK), 0) << "needs strace (tools/install-deps.sh installs it)";
  kt::ProgramCopy p;
  kt::TempDir proj;
  // A real file with many handlers: more than a hundred callback files.
  kt::CopyFile(kt::CorpusFile("firewall-config__firewall-config.glade"), proj / "fw.glade");
  const std::string trace = proj / "strace.txt";
  kt::RunResult r = kt::Run(
      "/usr/bin/strace",
      kt::RunOptions::Args({"-f", "-qq", "-o", trace, "-e",
                            "trace=fsync,fdatasync,syncfs,sync,link,linkat,rename,renameat,renameat2",
                            p.exe(), "fw.glade", "-t"},
                           proj.path()));
  if (r.exitCode != 0 && r.text().find("ptrace") != std::string::npos)
    GTEST_SKIP() << "strace cannot trace here: " << r.text();
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const size_t written = Count(r.text(), " >> Written!");
  ASSERT_GT(written, 100u) << r.text();

  // The calls in their order: S for a sync, M for a move into place.
  std::istringstream lines(kt::ReadFile(trace));
  std::string order, line;
  const std::regex sync("\\b(fsync|fdatasync|syncfs|sync)\\("),
      move("\\b(link|linkat|rename|renameat|renameat2)\\(");
  while (std::getline(lines, line)) {
    if (std::regex_search(line, sync)) order += 'S';
    else if (std::regex_search(line, move)) order += 'M';
  }
  EXPECT_EQ(order, std::string(written, 'S') + std::string(written, 'M'));
  // Only the finished files are there, nothing half-done beside them.
  for (const std::string &n : kt::ListDir(proj / "kelto")) EXPECT_NE(n[0], '.') << n;
}

} // namespace
