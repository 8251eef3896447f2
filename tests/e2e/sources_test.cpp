// End-to-end tests of the generation run of the real program: a terminal run
// writes the sources of a project, a second run rewrites only the generated
// modules, and a project folder that cannot be written makes the run fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "testsupport.h"

namespace {

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

std::map<std::string, std::string> Contents(const std::string &dir) {
  std::map<std::string, std::string> files;
  for (const std::string &n : kt::ListDir(dir)) {
    struct stat st {};
    if (stat((dir + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      for (const auto &f : Contents(dir + "/" + n)) files[n + "/" + f.first] = f.second;
    } else {
      files[n] = kt::ReadFile(dir + "/" + n);
    }
  }
  return files;
}

// Every generated file of the project folder (inputs left out) against the
// golden files of tests/golden/sources/<name>/, time stamps and year masked.
void ExpectGoldenProject(const std::string &dir, const std::string &name,
                         const std::vector<std::string> &inputs) {
  std::string listing;
  for (auto &f : Contents(dir)) {
    if (std::find(inputs.begin(), inputs.end(), f.first) != inputs.end()) continue;
    listing += f.first + "\n";
    const std::string text = kt::MaskYear(kt::MaskTimes(f.second));
    kt::ExpectGolden(text, "sources/" + name + "/" + f.first);
  }
  kt::ExpectGolden(listing, "sources/" + name + "/files.txt");
}

TEST(SourcesRun, LibgladeProjectWithSettingsByteForByte) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.glade"), proj / "demo.glade");
  kt::CopyFile(kt::FixtureFile("sources/glade.ini"), proj / "Kestrelgen.ini");
  kt::RunResult r = kt::Run(p.exe(), kt::RunOptions::Args({"demo.glade"}, proj.path()));
  ASSERT_EQ(r.exitCode, 0) << r.text();
  ExpectGoldenProject(proj.path(), "e2e_glade_record", {"demo.glade", "Kestrelgen.ini"});
  // The main program's constants win over the settings file on the next
  // run; their doubled quotes are read back as single ones.
  kt::WriteFile(proj / "Kestrelgen.ini", "AuthorName=Other\n");
  r = kt::Run(p.exe(), kt::RunOptions::Args({"demo.glade"}, proj.path()));
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string kelto = kt::ReadFile(proj / "demo_kelto.bas");
  EXPECT_NE(kelto.find("\n'< Author:  Bea \"B\" Example "), std::string::npos) << kelto;
}

TEST(SourcesRun, WritesTheProjectAndKeepsItOnASecondRun) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "demo.ui");
  kt::RunResult r = kt::Run(p.exe(), kt::RunOptions::Args({"demo.ui", "-t", "-g"}, proj.path()));
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string log = r.text();
  EXPECT_NE(log.find("File demo.bas >> Written!"), std::string::npos) << log;
  EXPECT_NE(log.find("File demo_kelto.bas >> Written!"), std::string::npos) << log;
  EXPECT_NE(log.find("File demo_gui.bas >> Written!"), std::string::npos) << log;
  EXPECT_NE(log.find("Done!"), std::string::npos);
  EXPECT_TRUE(kt::Exists(proj / "demo.bas"));
  EXPECT_TRUE(kt::Exists(proj / "kelto/demo_kelto.bas"));
  EXPECT_TRUE(kt::Exists(proj / "kelto/demo_gui.bas"));
  EXPECT_TRUE(kt::Exists(proj / "kelto/on_btn_ok_clicked.bas"));
  EXPECT_TRUE(kt::Exists(proj / "kelto/on_win_main_destroy.bas"));
  const std::string kelto = kt::ReadFile(proj / "kelto/demo_kelto.bas");
  EXPECT_NE(kelto.find("ent_name = gtk_builder_get_object(XML, \"ent-name\")"), std::string::npos)
      << kelto;
  EXPECT_NE(kelto.find("#INCLUDE \"on_btn_ok_clicked.bas\"\n"), std::string::npos);
  ExpectGoldenProject(proj.path(), "e2e_builder_kelto_gui", {"demo.ui"});

  const auto before = Contents(proj.path());
  kt::RunResult again =
      kt::Run(p.exe(), kt::RunOptions::Args({"demo.ui", "-t", "-g"}, proj.path()));
  ASSERT_EQ(again.exitCode, 0) << again.text();
  EXPECT_EQ(Count(again.text(), " >> Written!"), 2u) << again.text();
  auto after = Contents(proj.path());
  for (auto &f : after) f.second = kt::MaskTimes(f.second);
  auto expected = before;
  for (auto &f : expected) f.second = kt::MaskTimes(f.second);
  EXPECT_EQ(after, expected);
}

TEST(SourcesRun, UnwritableProjectFolderFails) {
  // As root the run is made as an ordinary user, who must reach the program
  // copy and the project folder.
  kt::ReachableTemp reachable;
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "demo.ui");
  ASSERT_EQ(chmod(proj.path().c_str(), 0555), 0);
  ASSERT_EQ(chmod(p.dir().c_str(), 0755), 0);
  kt::RunOptions o = kt::RunOptions::Args({"demo.ui"}, proj.path());
  o.ordinaryUser = true; // root writes into any folder
  kt::RunResult r = kt::Run(p.exe(), o);
  chmod(proj.path().c_str(), 0755);
  EXPECT_EQ(r.exitCode, 1) << r.text();
  const std::string log = r.text();
  // Said once, before any file is tried.
  EXPECT_NE(log.find("Error: Can't write to: " + proj.path() + ": Permission denied\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Sketching"), std::string::npos) << log;
  EXPECT_EQ(log.find("Written"), std::string::npos) << log;
  EXPECT_EQ(kt::ListDir(proj.path()), std::vector<std::string>{"demo.ui"});
}

} // namespace

TEST(SourcesRun, FileNameInUpperCaseIsReadAndLoadedUnderItsOwnName) {
  kt::ProgramCopy p;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / "DEMO.UI");
  kt::RunResult r = kt::Run(p.exe(), kt::RunOptions::Args({proj / "DEMO.UI", "-g", "-T"}));
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string kelto = kt::ReadFile(proj / "DEMO_kelto.bas");
  EXPECT_NE(kelto.find("#INCLUDE \"DEMO_gui.bas\""), std::string::npos) << kelto;
  const std::string gui = kt::ReadFile(proj / "DEMO_gui.bas");
  EXPECT_NE(gui.find("<interface>"), std::string::npos) << gui;

  r = kt::Run(p.exe(), kt::RunOptions::Args({proj / "DEMO.UI", "-G", "-T"}));
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(kt::ReadFile(proj / "DEMO_kelto.bas").find("DIM AS STRING xmlfile = EXEPATH & \"/DEMO.UI\"\n"),
            std::string::npos);
}

namespace {

// A GUI-XML file whose name cannot stand in a FreeBASIC string literal, or a
// type name that is no FreeBASIC name or one the binding has taken: the run
// says so in red, writes nothing and fails.
TEST(SourcesRun, NamesThatCannotStandInCodeAreRefused) {
  struct Case {
    const char *file, *settings, *message;
  } cases[] = {
      {"de\"mo.ui", "", "This file name cannot be used in FreeBASIC code: de\"mo.ui\n"},
      {"demo.ui", "TypeName=app : SHELL \"x\"\n",
       "This TYPE name cannot be used in FreeBASIC code: app : SHELL \"x\"\n"},
      {"demo.ui", "TypeName=print\n", "This TYPE name cannot be used in FreeBASIC code: print\n"},
      {"demo.ui", "TypeName=time_\n", "This TYPE name cannot be used in FreeBASIC code: time_\n"},
      {"demo.ui", "TypeName=GtkWidget\n", "This TYPE name cannot be used in FreeBASIC code: GtkWidget\n"},
  };
  for (const Case &c : cases) {
    kt::ProgramCopy p;
    kt::TempDir proj;
    kt::CopyFile(kt::FixtureFile("sources/demo.ui"), proj / c.file);
    std::vector<std::string> inputs{c.file};
    if (*c.settings) {
      kt::WriteFile(proj / "Kestrelgen.ini", c.settings);
      inputs.insert(inputs.begin(), "Kestrelgen.ini");
    }
    kt::RunResult r = kt::Run(p.exe(), kt::RunOptions::Args({proj / c.file, "-T"}, proj.path()));
    EXPECT_EQ(r.exitCode, 1) << r.text();
    EXPECT_NE(r.text().find(c.message), std::string::npos) << r.text();
    EXPECT_EQ(kt::ListDir(proj.path()), inputs);
  }
}

} // namespace
