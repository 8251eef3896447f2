// End-to-end tests of the load section of a terminal run: the folder, the
// settings, the read-back listing and the scan report of a project, printed
// exactly; a bare file name; every corpus file; a malformed file and files
// that are not Glade designs (exit 1, nothing written); a ".gtkbuilder"
// file; the defaults file taken for a new project.
#include <gtest/gtest.h>

#include <cstring>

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
  // On a terminal the names stand out in colour, a renamed callback's name
  // in blue.
  kt::RunOptions o = kt::RunOptions::Args({tmp / "project/demo.ui", "-N"}, cwd.path());
  o.pty = true;
  r = kt::Run(prog.exe(), o);
  EXPECT_NE(r.output.find("\x1b[96m" + tmp.path() + "/project\r\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("  on_ok-clicked -> \x1b[96mon_ok_clicked\x1b[39m (on_ok_clicked.bas)"), std::string::npos)
      << r.output;
}

TEST(LoadRun, BareFileNameIsTakenFromTheStartFolder) {
  kt::ProgramCopy prog;
  kt::TempDir tmp;
  kt::CopyTree(kt::FixtureFile("load/project"), tmp / "project");
  kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({"demo.ui", "-N"}, tmp / "project"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string s = LoadSection(r, tmp.path());
  EXPECT_EQ(s.rfind("\nLoad / analyse\n\nFolder <TMP>/project\nKestrelgen.ini >> Read!\n", 0), 0u) << s;
  EXPECT_NE(s.find("nam. Widgets: 2\nCallbacks   : 3\n"), std::string::npos) << s;

  // A relative path with a folder, from the folder above.
  r = kt::Run(prog.exe(), kt::RunOptions::Args({"project/demo.ui", "-N"}, tmp.path()));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(LoadSection(r, tmp.path()).find("Folder <TMP>/project\n"), std::string::npos) << r.text();
}

TEST(LoadRun, EveryCorpusFileLoads) {
  kt::ProgramCopy prog;
  const std::vector<std::string> files = kt::CorpusFiles();
  ASSERT_EQ(files.size(), kt::CORPUS_SIZE);
  for (const std::string &f : files) {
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
    EXPECT_NE(s.find(f + " >> Read!\n\nRESULTS:\n"), std::string::npos) << s;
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
  EXPECT_NE(r.output.find("\x1b[91mbad.ui >> not well-formed XML: Error on line 3"), std::string::npos) << r.output;
  EXPECT_EQ(t.find("RESULTS"), std::string::npos);
  // Nothing was generated.
  EXPECT_EQ(kt::ListDir(tmp.path()), std::vector<std::string>{"bad.ui"});
}

// A Qt Designer form, a GtkUIManager file, a GTK 4 design and an SVG picture
// named like a design: one red line says what the file is, nothing is
// written, the exit code is 1. Also when the options ask for every step.
TEST(LoadRun, FilesThatAreNoGladeDesignsAreRefused) {
  kt::ProgramCopy prog;
  const struct {
    const char *file, *said;
  } cases[] = {
      {"qt_form.ui", "qt_form.ui >> a Qt Designer file, not a Glade design!\n"},
      {"menus.ui", "menus.ui >> a GtkUIManager file, not a Glade design!\n"},
      {"gtk4.ui", "gtk4.ui >> a GTK 4 design: FreeBASIC has no GTK 4 binding!\n"},
      {"drawing.glade", "drawing.glade >> a file whose root element is <svg>, not a Glade design!\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    kt::TempDir tmp;
    kt::CopyFile(kt::FixtureFile(std::string("notglade/") + c.file), tmp / c.file);
    kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({c.file, "-x", "-A", "-g"}, tmp.path()));
    EXPECT_EQ(r.exitCode, 1) << r.text();
    const std::string t = r.text();
    EXPECT_NE(t.find("\n" + std::string(c.said)), std::string::npos) << t;
    EXPECT_EQ(t.find("RESULTS"), std::string::npos) << t;
    EXPECT_EQ(t.find("Clean up"), std::string::npos) << t;
    EXPECT_EQ(kt::ListDir(tmp.path()), std::vector<std::string>{c.file});
    // On a terminal the line is red, on standard error.
    kt::RunOptions o = kt::RunOptions::Args({c.file, "-C"}, tmp.path());
    o.pty = true;
    r = kt::Run(prog.exe(), o);
    const std::string said(c.said, std::strlen(c.said) - 1);
    EXPECT_NE(r.output.find("\x1b[91m" + said + "\x1b[0m"), std::string::npos) << r.output;
  }
}

// A GtkBuilder file under its other extension is sketched as a ".ui" file
// is, and its declarations module loads it by its own name.
TEST(LoadRun, GtkbuilderFileReadsAsUi) {
  kt::ProgramCopy prog;
  kt::TempDir tmp;
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), tmp / "demo.gtkbuilder");
  kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({"demo.gtkbuilder", "-T"}, tmp.path()));
  EXPECT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(r.text().find("demo.gtkbuilder >> Read!\n\nRESULTS:\n"), std::string::npos) << r.text();
  const std::string kelto = kt::ReadFile(tmp / "demo_kelto.bas");
  EXPECT_NE(kelto.find("DIM AS STRING xmlfile = EXEPATH & \"/demo.gtkbuilder\"\n"), std::string::npos) << kelto;
  EXPECT_NE(kelto.find("gtk_builder_add_from_file(XML, xmlfile, "), std::string::npos) << kelto;
  EXPECT_TRUE(kt::Exists(tmp / "on_ok_clicked.bas"));
}

// A new project (no settings file, no main program) in a terminal run takes
// the defaults file, as the window does, and says so; a project with a
// settings file of its own, or a main program, does not.
TEST(LoadRun, NewProjectTakesTheDefaultsFile) {
  kt::ProgramCopy prog;
  kt::WriteFile(prog.dir() + "/Kestrelgen.ini",
                "AuthorName=Ann Default\nProgramLicense=MIT License\nKelto=1\nI18N=1\nProgramVersion=0.9\n");
  kt::TempDir tmp;
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), tmp / "demo.ui");
  kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({"demo.ui"}, tmp.path()));
  EXPECT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(r.text().find("\nNew project: the defaults are taken from " + prog.dir() + "/Kestrelgen.ini >> Read!\n"),
            std::string::npos)
      << r.text();
  const std::string main = kt::ReadFile(tmp / "demo.bas");
  for (const char *line : {"CONST PROJ_AUTH = \"Ann Default\"", "CONST PROJ_VERS = \"0.9\"", "CONST PROJ_LICE = \"MIT License\"",
                           "#INCLUDE \"libintl.bi\""})
    EXPECT_NE(main.find(line), std::string::npos) << line << "\n" << main;
  EXPECT_TRUE(kt::Exists(tmp / "kelto/on_ok_clicked.bas"));

  // The main program, once written, speaks for the project.
  r = kt::Run(prog.exe(), kt::RunOptions::Args({"demo.ui", "-N"}, tmp.path()));
  EXPECT_EQ(r.text().find("defaults are taken"), std::string::npos) << r.text();
  // So does a settings file of the project's own.
  kt::TempDir own;
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), own / "demo.ui");
  kt::WriteFile(own / "Kestrelgen.ini", "AuthorName=Own Author\nKelto=0\n");
  r = kt::Run(prog.exe(), kt::RunOptions::Args({"demo.ui"}, own.path()));
  EXPECT_EQ(r.text().find("defaults are taken"), std::string::npos) << r.text();
  EXPECT_NE(kt::ReadFile(own / "demo.bas").find("CONST PROJ_AUTH = \"Own Author\""), std::string::npos);
  EXPECT_TRUE(kt::Exists(own / "on_ok_clicked.bas"));
}
