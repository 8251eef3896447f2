// End-to-end tests of a generation run on a full file system: the real
// program runs with a file-size limit of 0 (every byte written to a file is
// refused, as on a full disk), so each write of the run fails. The run must
// say so in red for every file, never claim "Written", end with exit status
// 1, and leave the project folder as it was: no empty, half-written or
// temporary file, and every existing file unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "testsupport.h"

namespace {

const std::string RED = "\x1b[91m";

// Every file below dir with its contents (folders as "name/").
std::map<std::string, std::string> Tree(const std::string &dir, const std::string &prefix = "") {
  std::map<std::string, std::string> files;
  for (const std::string &n : kt::ListDir(dir)) {
    struct stat st {};
    lstat((dir + "/" + n).c_str(), &st);
    if (S_ISDIR(st.st_mode)) {
      files[prefix + n + "/"] = "";
      for (const auto &f : Tree(dir + "/" + n, prefix + n + "/")) files.insert(f);
    } else {
      files[prefix + n] = kt::ReadFile(dir + "/" + n);
    }
  }
  return files;
}

// A terminal run of the program on a pseudo-terminal (so its messages carry
// their colours), through a shell that ignores the signal of an exceeded
// file size and sets the limit to 0 before it starts the program.
kt::RunResult RunFull(const kt::ProgramCopy &p, const std::string &proj,
                      std::vector<std::string> args) {
  kt::RunOptions o = kt::RunOptions::Args({"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"",
                                           p.exe()},
                                          proj);
  o.args.insert(o.args.end(), args.begin(), args.end());
  o.pty = true;
  return kt::Run("/bin/sh", o);
}

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

} // namespace

TEST(DiskFull, ANewProjectGetsNoFileAndTheRunFails) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "demo.ui");
  const auto before = Tree(proj.path());
  kt::RunResult r = RunFull(p, proj.path(), {"demo.ui", "-t", "-g"});
  const std::string out = r.output, text = r.text();
  EXPECT_EQ(r.exitCode, 1) << text;
  EXPECT_EQ(text.find("Written"), std::string::npos) << text;
  // Each file of the run is named in red as not written.
  for (const char *f : {"demo.bas", "demo_kelto.bas", "demo_gui.bas", "on_btn_ok_clicked.bas",
                        "on_win_main_destroy.bas"}) {
    EXPECT_NE(out.find(RED + "File " + f), std::string::npos) << f << "\n" << text;
    EXPECT_NE(text.find(std::string("File ") + f + " >> Cannot open file: File too large"),
              std::string::npos)
        << f << "\n" << text;
  }
  // Nothing new but the kelto folder, which holds nothing.
  auto after = Tree(proj.path());
  after.erase("kelto/");
  EXPECT_EQ(after, before);
}

TEST(DiskFull, AnExistingProjectStaysAsItWas) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "demo.ui");
  kt::RunResult first = kt::Run(p.exe(), kt::RunOptions::Args({"demo.ui", "-t", "-g"}, proj.path()));
  ASSERT_EQ(first.exitCode, 0) << first.text();
  // One callback file is gone: the run writes it and both rewritten modules.
  ASSERT_EQ(unlink((proj / "kelto/on_btn_ok_clicked.bas").c_str()), 0);
  const auto before = Tree(proj.path());

  kt::RunResult r = RunFull(p, proj.path(), {"demo.ui", "-t", "-g"});
  const std::string text = r.text();
  EXPECT_EQ(r.exitCode, 1) << text;
  EXPECT_EQ(text.find("Written"), std::string::npos) << text;
  EXPECT_EQ(Count(text, ".bas >> Cannot open file: File too large"), 3u) << text;
  for (const char *f : {"demo_kelto.bas", "demo_gui.bas", "on_btn_ok_clicked.bas"})
    EXPECT_NE(r.output.find(RED + "File " + f), std::string::npos) << f << "\n" << text;
  EXPECT_EQ(Tree(proj.path()), before);
}
