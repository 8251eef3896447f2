// End-to-end tests of the load section of a terminal run: the folder, the
// settings, the read-back listing and the scan report of a project, printed
// exactly; a bare file name; every corpus file; a malformed file (exit 1).
#include <gtest/gtest.h>

#include "testsupport.h"

namespace {

// The load section of a run's uncoloured output: from its heading to "Done!"
// (or to the end), with the temporary folder masked.
std::string LoadSection(const kt::RunResult &r, const std::string &tmp) {
  std::string t = r.text();
  const size_t b = t.find("\nLoad / analyse\n");
  if (b == std::string::npos) return "<no load section>\n" + t;
  size_t e = t.find("\nDone!\n", b);
  t = e == std::string::npos ? t.substr(b) : t.substr(b, e + 7 - b);
  for (size_t p; (p = t.find(tmp)) != std::string::npos;) t.replace(p, tmp.size(), "<TMP>");
  return t;
}

} // namespace

TEST(LoadRun, ProjectLoadSectionExactly) {
  kt::ProgramCopy prog;
  kt::TempDir tmp, cwd;
  kt::CopyTree(kt::FixtureFile("load/project"), tmp / "project");
  kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({tmp / "project/demo.ui", "-N"}, cwd.path()));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  kt::ExpectGolden(LoadSection(r, tmp.path()), "load/project.txt");
  // On a terminal the names stand out in colour, the refused name in red.
  kt::RunOptions o = kt::RunOptions::Args({tmp / "project/demo.ui", "-N"}, cwd.path());
  o.pty = true;
  r = kt::Run(prog.exe(), o);
  EXPECT_NE(r.output.find("\x1b[96;40m" + tmp.path() + "/project\r\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("on_ok\x1b[91;40m-\x1b[39;49mclicked"), std::string::npos) << r.output;
}

TEST(LoadRun, BareFileNameIsTakenFromTheStartFolder) {
  kt::ProgramCopy prog;
  kt::TempDir tmp;
  kt::CopyTree(kt::FixtureFile("load/project"), tmp / "project");
  kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({"demo.ui", "-N"}, tmp / "project"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string s = LoadSection(r, tmp.path());
  EXPECT_EQ(s.rfind("\nLoad / analyse\n\nFolder <TMP>/project\nKestrelgen.ini >> Red!\n", 0), 0u) << s;
  EXPECT_NE(s.find("nam. Widgets: 2\nCallbacks   : 3\n"), std::string::npos) << s;

  // A relative path with a folder, from the folder above.
  r = kt::Run(prog.exe(), kt::RunOptions::Args({"project/demo.ui", "-N"}, tmp.path()));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(LoadSection(r, tmp.path()).find("Folder <TMP>/project\n"), std::string::npos) << r.text();
}

TEST(LoadRun, EveryCorpusFileLoads) {
  kt::ProgramCopy prog;
  for (const std::string &f : kt::ListDir(KESTRELGEN_CORPUS_DIR)) {
    if (f.find(".ui") == std::string::npos && f.find(".glade") == std::string::npos) continue;
    kt::TempDir tmp;
    kt::CopyFile(kt::CorpusFile(f), tmp / f);
    kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({tmp / f, "-N"}, tmp.path()));
    if (kt::TemplateDesign(f)) {
      EXPECT_EQ(r.exitCode, 1) << f << "\n" << r.output;
      EXPECT_NE(r.text().find(f + " >> a composite widget template"), std::string::npos) << r.text();
      continue;
    }
    EXPECT_EQ(r.exitCode, 0) << f << "\n" << r.output;
    const std::string s = LoadSection(r, tmp.path());
    EXPECT_NE(s.find(f + " >> Red!\n\nRESULTS:\n"), std::string::npos) << s;
    EXPECT_NE(s.find("\nDone!\n"), std::string::npos) << s;
  }
}

TEST(LoadRun, MalformedFileEndsWithExitCodeOne) {
  kt::ProgramCopy prog;
  kt::TempDir tmp;
  kt::WriteFile(tmp / "bad.ui", "<interface>\n  <object class=\"GtkWindow\" id=\"w\">\n  </child>\n</interface>\n");
  kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({tmp / "bad.ui"}, tmp.path()));
  EXPECT_EQ(r.exitCode, 1);
  const std::string t = r.text();
  EXPECT_NE(t.find("bad.ui >> not well-formed XML: Error on line 3 char "), std::string::npos) << t;
  kt::RunOptions o = kt::RunOptions::Args({tmp / "bad.ui", "-C"}, tmp.path());
  o.pty = true;
  r = kt::Run(prog.exe(), o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("\x1b[91;40mnot well-formed XML: Error on line 3"), std::string::npos) << r.output;
  EXPECT_EQ(t.find("RESULTS"), std::string::npos);
  // Nothing was generated.
  EXPECT_EQ(kt::ListDir(tmp.path()), std::vector<std::string>{"bad.ui"});
}
