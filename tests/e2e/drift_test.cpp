// End-to-end tests of signature drift: a project is sketched, the user edits
// a callback by hand, then the GUI-XML moves a handler to another signal and
// the catalogue corrects a type word (guint -> gint); the next run reports the
// two drifted callback files, old head and new, leaves the edited but still
// fitting one alone, and rewrites none of them.
#include <gtest/gtest.h>

#include "testsupport.h"

namespace {

std::string Section(const kt::RunResult &r, const std::string &tmp) {
  std::string t = r.text();
  const size_t b = t.find("\nRESULTS:\n");
  if (b == std::string::npos) return "<no report>\n" + t;
  const size_t e = t.find("\nDone!\n", b);
  t = e == std::string::npos ? t.substr(b) : t.substr(b, e + 7 - b);
  for (size_t p; (p = t.find(tmp)) != std::string::npos;) t.replace(p, tmp.size(), "<TMP>");
  return t;
}

class DriftRun : public ::testing::Test {
protected:
  kt::ProgramCopy prog;
  kt::TempDir proj;

  void Catalogue(const std::string &signals) {
    kt::CopyFile(kt::FixtureFile("drift/" + signals), prog.dir() + "/data/Signals2.def");
    kt::CopyFile(kt::FixtureFile("drift/Classes2.def"), prog.dir() + "/data/Classes2.def");
  }
  kt::RunResult Run(std::vector<std::string> args) {
    return kt::Run(prog.exe(), kt::RunOptions::Args(std::move(args), proj.path()));
  }
};

} // namespace

TEST_F(DriftRun, EditedProjectReportsTheDriftedFilesAndKeepsThem) {
  Catalogue("Signals2.def");
  kt::CopyFile(kt::FixtureFile("drift/demo.ui"), proj / "demo.ui");
  kt::RunResult r = Run({"demo.ui", "-T"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(kt::ReadFile(proj / "on_dlg_main_response.bas").find("BYVAL response_id AS guint, _\n"),
            std::string::npos);
  EXPECT_NE(r.text().find("     changed: 0\n"), std::string::npos) << r.text();

  // The user's edits, the designer's and the catalogue's.
  kt::CopyFile(kt::FixtureFile("drift/on_btn_ok_clicked.bas"), proj / "on_btn_ok_clicked.bas");
  kt::CopyFile(kt::FixtureFile("drift/demo_edited.ui"), proj / "demo.ui");
  Catalogue("Signals2_gint.def");
  std::map<std::string, std::string> before;
  for (const std::string &f : kt::ListDir(proj.path()))
    if (f.find(".bas") != std::string::npos && f.find("demo") == std::string::npos)
      before[f] = kt::ReadFile(proj / f);
  ASSERT_EQ(before.size(), 4u);

  r = Run({"demo.ui", "-T"});
  EXPECT_EQ(r.exitCode, 0) << r.text();
  kt::ExpectGolden(Section(r, proj.path()), "drift/report.txt");
  for (const auto &[f, text] : before) EXPECT_EQ(kt::ReadFile(proj / f), text) << f;
  // The analysis alone says the same.
  EXPECT_EQ(Section(Run({"demo.ui", "-N", "-T"}), proj.path()), Section(r, proj.path()));
}
