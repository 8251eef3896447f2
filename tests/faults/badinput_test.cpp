// Bad GUI-XML files: empty, cut off, not UTF-8, far too large (a sparse file
// of 1 GB, refused before it is read), a FIFO (no hang), a device, a folder.
// Each gives one red line that says what is wrong, exit status 1, and the
// project's files stay as they were.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "faults_support.h"

namespace {

struct Bad {
  const char *what;
  void (*make)(const std::string &path);
  const char *says; // in the red line
};

void Empty(const std::string &p) { kt::WriteFile(p, ""); }
void Cut(const std::string &p) {
  kt::WriteFile(p, kt::ReadFile(kt::CorpusFile("pycode-browser__gui.ui")).substr(0, 3000));
}
void NotUtf8(const std::string &p) {
  kt::WriteFile(p, "<?xml version=\"1.0\"?>\n<interface>\n  <object class=\"GtkWindow\" id=\"w\xff\xfe\"/>\n"
                   "</interface>\n");
}
void Huge(const std::string &p) {
  kt::WriteFile(p, "<interface>");
  ASSERT_EQ(truncate(p.c_str(), off_t(1) << 30), 0);
}
void Fifo(const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }
void Device(const std::string &p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }
void Folder(const std::string &p) { kt::MakeDirs(p); }

class BadGuiXml : public ::testing::TestWithParam<Bad> {};

} // namespace

TEST_P(BadGuiXml, OneRedLineExitOneNothingTouched) {
  faults::Bench bench;
  ASSERT_NO_FATAL_FAILURE(bench.MakeUsedProject());
  ASSERT_EQ(unlink((bench.project() + "/demo.ui").c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(GetParam().make(bench.project() + "/demo.ui"));
  const faults::Snapshot before = faults::Take(bench.project());
  kt::RunResult r = bench.RunIn(bench.program(), {"demo.ui", "-x", "-A", "-C"}, false);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1) << r.text();
  // The settings file and the main program are missing or read as ever; the
  // GUI-XML file has the one red line of its own.
  std::vector<std::string> mine;
  for (const std::string &t : faults::RedTexts(r.output))
    if (t.find("demo.ui") != std::string::npos || t.find(GetParam().says) != std::string::npos)
      mine.push_back(t);
  ASSERT_EQ(mine.size(), 1u) << r.text();
  EXPECT_NE(kt::StripAnsi(r.output).find(GetParam().says), std::string::npos) << r.text();
  EXPECT_EQ(faults::Take(bench.project()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadGuiXml,
    ::testing::Values(Bad{"Empty", Empty, "Document was empty"},
                      Bad{"Truncated", Cut, "Document ended unexpectedly"},
                      Bad{"NotUtf8", NotUtf8, "Invalid UTF-8"},
                      Bad{"OneGigabyte", Huge, "File too large for a GUI-XML file"},
                      Bad{"Fifo", Fifo, "Cannot open file"},
                      Bad{"Device", Device, "Cannot open file"},
                      Bad{"Folder", Folder, "Cannot open file"}),
    [](const ::testing::TestParamInfo<Bad> &i) { return std::string(i.param.what); });
