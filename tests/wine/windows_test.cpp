// windows_test.cpp: the Windows build (tools/windows.sh) under Wine: the
// same sketches as the Linux build for the same designs (the golden projects
// and the corpus), a non-ASCII file name, a user's main program never
// replaced, a watch that takes a save, German texts, exit codes and what goes
// to standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>

#include "testsupport.h"
#include "winerun.h"

namespace {

#define NEED_WINDOWS_BUILD()                                                                     \
  do {                                                                                           \
    if (kt::WineProgramDir().empty()) GTEST_SKIP() << "no Windows build (tools/windows.sh)";     \
  } while (0)

std::map<std::string, std::string> Contents(const std::string &dir) {
  std::map<std::string, std::string> files;
  for (const std::string &n : kt::ListDir(dir)) {
    if (n[0] == '.') continue; // the runner's own log
    struct stat st {};
    if (stat((dir + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      for (const auto &f : Contents(dir + "/" + n)) files[n + "/" + f.first] = f.second;
    } else {
      files[n] = kt::MaskYear(kt::MaskTimes(kt::ReadFile(dir + "/" + n)));
    }
  }
  return files;
}

struct Case {
  std::string design;  // in tests/fixtures, or a corpus file's name
  std::string ini;     // the project's settings file, "" for none
  std::vector<std::string> options;
  std::string golden;  // tests/golden/sources/<golden>, "" for none
};

// One design sketched by both builds in two copies of the same project.
void ExpectSameSketch(const Case &c) {
  SCOPED_TRACE(c.design);
  kt::ProgramCopy linux;
  kt::TempDir a, b;
  const std::string from = c.design.find('/') != std::string::npos ? kt::FixtureFile(c.design)
                                                                   : kt::CorpusFile(c.design);
  const std::string name = from.substr(from.rfind('/') + 1);
  for (const kt::TempDir *d : {&a, &b}) {
    kt::CopyFile(from, *d / name);
    if (!c.ini.empty()) kt::CopyFile(kt::FixtureFile(c.ini), *d / "Kestrelgen.ini");
  }
  std::vector<std::string> args{name};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const kt::RunResult l = kt::Run(linux.exe(), kt::RunOptions::Args(args, a.path()));
  const kt::WineResult w = kt::WineRun(args, b.path());
  ASSERT_FALSE(w.timedOut);
  EXPECT_EQ(w.exitCode, l.exitCode) << w.out << w.err;
  const auto la = Contents(a.path()), wb = Contents(b.path());
  std::string names;
  for (const auto &f : la) names += f.first + "\n";
  std::string wnames;
  for (const auto &f : wb) wnames += f.first + "\n";
  EXPECT_EQ(wnames, names);
  for (const auto &f : la) {
    auto it = wb.find(f.first);
    if (it == wb.end()) continue;
    EXPECT_TRUE(it->second == f.second) << f.first << "\n" << kt::UnifiedDiff(f.second, it->second);
  }
  // And the golden files of the Linux suite, the same bytes on Windows.
  if (!c.golden.empty())
    for (const auto &f : wb)
      if (f.first != name && f.first != "Kestrelgen.ini")
        kt::ExpectGolden(f.second, "sources/" + c.golden + "/" + f.first);
}

TEST(WindowsBuild, SketchesAsLinuxDoes) {
  NEED_WINDOWS_BUILD();
  const std::vector<Case> cases = {
      {"sources/demo.glade", "sources/glade.ini", {}, "e2e_glade_record"},
      {"sources/demo.ui", "", {"-t", "-g"}, "e2e_builder_kelto_gui"},
      {"sources/demo.ui", "", {}, ""},
  };
  for (const Case &c : cases) ExpectSameSketch(c);
}

TEST(WindowsBuild, SketchesTheCorpusAsLinuxDoes) {
  NEED_WINDOWS_BUILD();
  const std::vector<std::string> corpus = kt::CorpusFiles();
  ASSERT_EQ(corpus.size(), kt::CORPUS_SIZE);
  for (const std::string &f : corpus) ExpectSameSketch({f, "", {}, ""});
}

TEST(WindowsBuild, TakesANonAsciiFileName) {
  NEED_WINDOWS_BUILD();
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "Ωmega.ui");
  const kt::WineResult w = kt::WineRun({"Ωmega.ui"}, proj.path());
  EXPECT_EQ(w.exitCode, 0) << w.out << w.err;
  EXPECT_TRUE(kt::Exists(proj / "Ωmega.bas")) << w.out;
  EXPECT_TRUE(kt::Exists(proj / "Ωmega_kelto.bas")) << w.out;
  EXPECT_NE(w.out.find("Ωmega.bas"), std::string::npos) << w.out;
  EXPECT_NE(kt::ReadFile(proj / "Ωmega_kelto.bas").find("Ωmega.ui"), std::string::npos);
}

TEST(WindowsBuild, NeverReplacesTheUsersMainProgram) {
  NEED_WINDOWS_BUILD();
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "demo.ui");
  ASSERT_EQ(kt::WineRun({"demo.ui"}, proj.path()).exitCode, 0);
  // The user's own main program, with Windows's line ends, and a callback
  // file of the user's: both stay byte for byte; the module is rewritten.
  const std::string mine = kt::Crlf(kt::ReadFile(proj / "demo.bas") + "' my own line\n");
  kt::WriteFile(proj / "demo.bas", mine);
  kt::WriteFile(proj / "on_btn_ok_clicked.bas", "' mine\r\n");
  kt::WriteFile(proj / "demo_kelto.bas", "old");
  const kt::WineResult w = kt::WineRun({"demo.ui"}, proj.path());
  EXPECT_EQ(w.exitCode, 0) << w.out << w.err;
  EXPECT_EQ(kt::ReadFile(proj / "demo.bas"), mine);
  EXPECT_EQ(kt::ReadFile(proj / "on_btn_ok_clicked.bas"), "' mine\r\n");
  EXPECT_NE(kt::ReadFile(proj / "demo_kelto.bas"), "old");
  for (const std::string &n : kt::ListDir(proj.path()))
    EXPECT_EQ(n.find(".kestrelgen-"), std::string::npos) << n; // no temporary file left
}

TEST(WindowsBuild, WatchTakesASave) {
  NEED_WINDOWS_BUILD();
  kt::TempDir proj;
  const std::string ui = kt::ReadFile(kt::FixtureFile("sources/demo.ui"));
  kt::WriteFile(proj / "demo.ui", ui);
  kt::WineProcess watch({"demo.ui", "-w"}, proj.path());
  ASSERT_TRUE(watch.WaitFor("Watching", 1)) << watch.Output();
  // A new handler in the saved design: its callback file is written.
  std::string saved = ui;
  const size_t at = saved.find("<signal ");
  ASSERT_NE(at, std::string::npos);
  saved.insert(at, "<signal name=\"clicked\" handler=\"on_saved_clicked\"/>\n");
  kt::WriteFile(proj / "demo.ui", saved);
  EXPECT_TRUE(watch.WaitFor("on_saved_clicked.bas", 1)) << watch.Output();
  watch.Stop();
  EXPECT_TRUE(kt::Exists(proj / "on_saved_clicked.bas")) << watch.Output();
}

TEST(WindowsBuild, SpeaksGerman) {
  NEED_WINDOWS_BUILD();
  kt::TempDir proj;
  const kt::WineResult w = kt::WineRun({"-h"}, proj.path(), {"LANGUAGE=de", "LANG=de_DE.UTF-8"});
  EXPECT_EQ(w.exitCode, 0);
  EXPECT_NE(w.out.find("Willkommen"), std::string::npos) << w.out;
  EXPECT_NE(w.out.find("Probelauf: zeigen, was geschrieben oder gelöscht würde"), std::string::npos)
      << w.out;
}

TEST(WindowsBuild, ExitCodesAndStandardError) {
  NEED_WINDOWS_BUILD();
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "demo.ui");
  kt::WriteFile(proj / "bad.ui", "<interface><object class=\"GtkWindow\"");
  struct Row {
    std::vector<std::string> args;
    int code;
    std::string err; // in standard error ("" for none there)
    std::string out; // in standard output
  };
  const std::vector<Row> rows = {
      {{"-v"}, 0, "", "Kestrelgen 3.0"},
      {{"demo.ui", "-N"}, 0, "", "demo_kelto.bas"},
      {{}, 2, "The window is not available on this system", "-h, --help"},
      {{"--no-such-option"}, 2, "Try 'Kestrelgen -h'", ""},
      {{"missing.ui"}, 1, "missing.ui", ""},
      {{"bad.ui"}, 1, "bad.ui", ""},
      // Wine's PATH has no xgettext: one line says so.
      {{"demo.ui", "-x"}, 1, "xgettext is not in the PATH: no translation template\n", ""},
  };
  for (const Row &r : rows) {
    const kt::WineResult w = kt::WineRun(r.args, proj.path());
    SCOPED_TRACE(r.args.empty() ? std::string("(none)") : r.args[0]);
    EXPECT_EQ(w.exitCode, r.code) << w.out << w.err;
    if (r.err.empty()) EXPECT_EQ(w.err, "");
    else EXPECT_NE(w.err.find(r.err), std::string::npos) << w.err;
    EXPECT_NE(w.out.find(r.out), std::string::npos) << w.out;
    EXPECT_EQ(w.out.find('\r'), std::string::npos); // "\n" as it is
  }
}

} // namespace
