// windows_test.cpp: the Windows build (tools/windows.sh) under Wine: the
// same sketches as the Linux build for the same designs (the golden projects
// and the corpus), a non-ASCII file name, a user's main program never
// replaced, a watch that takes a save, German texts, exit codes and what goes
// to standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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
  bool crlf = false;   // the design and the settings with CR LF line ends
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
    if (c.crlf)
      for (const std::string &f : {name, std::string("Kestrelgen.ini")})
        if (kt::Exists(*d / f)) kt::WriteFile(*d / f, kt::Crlf(kt::ReadFile(*d / f)));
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
  // Inputs are read as they are, never rewritten for their line ends.
  if (c.crlf) {
    EXPECT_EQ(kt::ReadFile(b / name), kt::Crlf(kt::ReadFile(from)));
    if (!c.ini.empty()) {
      EXPECT_EQ(kt::ReadFile(b / "Kestrelgen.ini"), kt::Crlf(kt::ReadFile(kt::FixtureFile(c.ini))));
    }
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
      // A project from Windows: the same sketch from CR LF inputs.
      {"sources/demo.glade", "sources/glade.ini", {}, "e2e_glade_record", true},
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
  const std::string kelto = kt::MaskTimes(kt::ReadFile(proj / "demo_kelto.bas"));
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
  // read back through its CR LF line ends: the same module again.
  EXPECT_EQ(kt::MaskTimes(kt::ReadFile(proj / "demo_kelto.bas")), kelto);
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

// The clean-up's questions answered through a pipe, as on Linux: the same
// section of the log, the same files deleted.
TEST(WindowsBuild, CleanUpAnswersAsLinuxDoes) {
  NEED_WINDOWS_BUILD();
  kt::ProgramCopy linux;
  kt::TempDir a, b;
  std::string said[2];
  for (int i = 0; i < 2; ++i) {
    const std::string dir = i ? b.path() : a.path();
    auto run = [&](std::vector<std::string> args, const std::string &input) {
      if (i) return kt::WineRun(args, dir, {}, input).out;
      kt::RunOptions o = kt::RunOptions::Args(args, dir);
      o.input = input;
      return kt::Run(linux.exe(), o).output;
    };
    kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), dir + "/demo.ui");
    run({"demo.ui", "-T"}, "");
    kt::CopyFile(kt::FixtureFile("cleanup/demo_fewer.ui"), dir + "/demo.ui");
    const std::string out = kt::MaskTimes(kt::StripAnsi(run({"demo.ui", "-N", "-a"}, "syc")));
    said[i] = out.substr(std::min(out.size(), out.find("\nClean up\n")));
  }
  EXPECT_NE(said[0].find("delete? Yes | No | Cancel [No] >> Cancel"), std::string::npos) << said[0];
  EXPECT_EQ(said[1], said[0]);
  EXPECT_EQ(kt::ListDir(b.path()), kt::ListDir(a.path()));
}

#ifdef KESTRELGEN_FAKE_XGETTEXT
// The template made by the xgettext.exe that the PATH has (a stand-in
// here): GLib's spawn with its helper beside the DLL, the program started
// by its full name, the charset set, the template put in place; a failing
// xgettext fails the run and leaves no template.
TEST(WindowsBuild, MakesTheTemplateWithXgettextFromThePath) {
  NEED_WINDOWS_BUILD();
  std::string dir = KESTRELGEN_FAKE_XGETTEXT;
  dir = "Z:" + dir.substr(0, dir.rfind('/'));
  for (char &c : dir)
    if (c == '/') c = '\\';
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "demo.ui");
  kt::WineResult w = kt::WineRun({"demo.ui", "-x"}, proj.path(), {"WINEPATH=" + dir});
  EXPECT_EQ(w.exitCode, 0) << w.out << w.err;
  EXPECT_NE(w.out.find("xgettext(*.ui) >> Done!"), std::string::npos) << w.out;
  const std::string pot = kt::ReadFile(proj / "demo.pot");
  EXPECT_NE(pot.find("charset=UTF-8"), std::string::npos) << pot;
  EXPECT_NE(pot.find("#: demo.ui\n"), std::string::npos) << pot;

  kt::TempDir other;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), other / "demo.ui");
  w = kt::WineRun({"demo.ui", "-x"}, other.path(), {"WINEPATH=" + dir, "FAKE_XGETTEXT_FAIL=1"});
  EXPECT_EQ(w.exitCode, 1) << w.out << w.err;
  EXPECT_NE(w.err.find("told to fail"), std::string::npos) << w.err;
  EXPECT_FALSE(kt::Exists(other / "demo.pot"));

  // A kelto folder that is not there: the run in it must not be taken for
  // one in the project folder (file identity), so the template is
  // incomplete and not written.
  kt::TempDir third;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), third / "demo.ui");
  w = kt::WineRun({"demo.ui", "-N", "-x", "-t"}, third.path(), {"WINEPATH=" + dir});
  EXPECT_EQ(w.exitCode, 1) << w.out << w.err;
  EXPECT_NE(w.err.find("Template incomplete, not written"), std::string::npos) << w.err;
  EXPECT_FALSE(kt::Exists(third / "demo.pot"));
}
#endif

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
