// Tests of the makefile: its text for the switches and empty fields, and GNU
// make running every target of it on a freshly sketched project, with a
// stand-in fbc on the search path; the archives must hold what the build
// needs.
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "codeproj_support.h"

using projtest::ProjFiles;

namespace {

const uint32_t ALLSWITCHES = MAKE | README | GEANY | FBIDE | FBEDIT | JELLY | WIN | RC;

struct MakeCase {
  const char *golden;
  uint32_t flags;
  bool mailAndWeb, header, kelto;
  const char *ext, *xmlfile, *licence; // xmlfile: the GUI-XML file as named
};

const MakeCase MAKECASES[] = {
    {"makefile_all", ALLSWITCHES, true, true, false, ".ui", "demo.ui", "Test Licence 1.0"},
    {"makefile_none", MAKE, false, false, true, ".glade", "demo.Glade", ""},
    {"makefile_winrc", MAKE | WIN | RC, true, false, false, ".ui", "demo.ui", ""},
    {"makefile_rc_only", MAKE | RC | GEANY | JELLY, false, false, false, ".ui", "", ""},
};

std::set<std::string> LINESET(const std::string &text) {
  std::set<std::string> s;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l.back() != '/') s.insert(l); // files only
  return s;
}

} // namespace

TEST_F(ProjFiles, MakefileMatchesGoldenText) {
  for (const MakeCase &c : MAKECASES) {
    SCOPED_TRACE(c.golden);
    std::remove("makefile");
    std::remove("demo.bi");
    if (c.header) kt::WriteFile(tmp / "demo.bi", "' the project's header\n");
    APP.UIFLAGS = TERMINAL | c.flags;
    p.MAIL = c.mailAndWeb ? "jane@example.org" : "";
    p.WEBS = c.mailAndWeb ? "https://example.org/demo" : "";
    p.FLAGS = XML_VALID | (c.kelto ? uint32_t(KELTO_FOLDER) : 0u);
    p.EXT = c.ext;
    p.XMLFILE = c.xmlfile;
    p.LICE = c.licence;
    MAKECODE(p);
    kt::ExpectGolden(File("makefile"), std::string("projfiles/") + c.golden);
    EXPECT_NE(Log().find("File makefile >> Written!\n"), std::string::npos);
  }
}

// A project as a generation run leaves it: main program, declarations and
// GUI modules, two callback files and the GUI-XML file, then the project
// files; make runs on it with the stand-in compiler.
class MakeRun : public ProjFiles {
protected:
  std::string bin, fbclog;

  void Sketch(bool kelto, bool header, uint32_t switches) {
    const std::string sub = kelto ? "kelto/" : "";
    if (kelto) kt::MakeDirs(tmp / "kelto");
    kt::WriteFile(tmp / "demo.bas", "#INCLUDE \"" + sub + "demo_kelto.bas\"\n");
    kt::WriteFile(tmp / (sub + "demo_kelto.bas"), "' declarations\n");
    kt::WriteFile(tmp / (sub + "demo_gui.bas"), "' GUI\n");
    kt::WriteFile(tmp / (sub + "on_button1_clicked.bas"), "SUB on_button1_clicked\n");
    kt::WriteFile(tmp / (sub + "on_window1_destroy.bas"), "SUB on_window1_destroy\n");
    kt::WriteFile(tmp / "demo.ui", "<interface/>\n");
    if (header) kt::WriteFile(tmp / "demo.bi", "' header\n");
    WriteProjectFiles(kelto, switches);
  }

  // The project-file run on the project folder, then the compiler stand-in.
  void WriteProjectFiles(bool kelto, uint32_t switches) {
    if (switches & RC) kt::WriteFile(tmp / "demo.ico", "icon");
    p.FLAGS = XML_VALID | GUI_IN_CODE | (kelto ? uint32_t(KELTO_FOLDER) : 0u);
    APP.UIFLAGS = TERMINAL | switches;
    projtest::COPYMODEL(APP.PROJECT, p);
    APP.GENPROJ();
    ASSERT_TRUE(kt::Exists(tmp / "makefile"));
    ASSERT_FALSE(APP.FAILED);

    // The compiler stand-in lives outside the project folder.
    bin = tmp / ".bin";
    kt::MakeDirs(bin);
    kt::CopyFile(kt::FixtureFile("projfiles/fbc"), bin + "/fbc");
    ASSERT_EQ(chmod((bin + "/fbc").c_str(), 0755), 0);
    fbclog = tmp / ".fbc.log";
  }

  kt::RunResult Make(std::vector<std::string> args) {
    const char *path = std::getenv("PATH");
    std::vector<std::string> cmd = {"-u", "OS", "-u", "WINDIR", "-u", "windir",
                                    "-u", "TARGET", "-u", "DEBUG",
                                    "PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin"),
                                    "HOME=" + tmp.path(), "FBC_LOG=" + fbclog, "make"};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return projtest::RunTool(cmd, tmp.path());
  }

  // The file names an archive holds. The archive must be compressed as its
  // name says (tar alone would read a gzip archive named .bz2 as well).
  std::set<std::string> Archive(const std::string &name) {
    auto ends = [&](const std::string &tail) {
      return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    std::vector<std::string> cmd;
    std::string magic;
    if (ends(".zip")) cmd = {"unzip", "-Z1", name}, magic = "PK\x03\x04";
    else if (ends(".tar.bz2")) cmd = {"tar", "-tjf", name}, magic = "BZh";
    else if (ends(".tar.gz")) cmd = {"tar", "-tzf", name}, magic = "\x1f\x8b";
    else {
      ADD_FAILURE() << "unknown archive " << name;
      return {};
    }
    EXPECT_EQ(kt::ReadFile(tmp / name).compare(0, magic.size(), magic), 0)
        << name << " is not compressed as its name says";
    auto r = projtest::RunTool(cmd, tmp.path());
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.output;
    return LINESET(r.output);
  }

  void CheckAllTargets(const std::set<std::string> &sources, const std::set<std::string> &binary) {
    auto r = Make({});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(kt::Exists(tmp / "demo"));
    EXPECT_NE(kt::ReadFile(fbclog).find("-c demo.bas -o demo.o"), std::string::npos)
        << kt::ReadFile(fbclog);

    const std::string dest = tmp / ".dest";
    r = Make({"install", "DESTDIR=" + dest});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(kt::Exists(dest + "/usr/local/bin/demo"));
    EXPECT_EQ(kt::ReadFile(dest + "/usr/local/share/demo/demo.ui"), File("demo.ui"));
    r = Make({"uninstall", "DESTDIR=" + dest});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(kt::Exists(dest + "/usr/local/bin/demo"));
    EXPECT_FALSE(kt::Exists(dest + "/usr/local/share/demo"));

    const struct {
      const char *target, *archive;
      bool program;
    } dists[] = {{"dist-gz", "demo-1.0.tar.gz", false},
                 {"dist-bz2", "demo-1.0.tar.bz2", false},
                 {"dist-zip", "demo-1.0.zip", false},
                 {"dist-gz-bin", "demo-1.0_linux.tar.gz", true},
                 {"dist-bz2-bin", "demo-1.0_linux.tar.bz2", true},
                 {"dist-zip-bin", "demo-1.0_linux.zip", true},
                 {"dist", "demo-1.0.tar.gz", false}};
    for (const auto &d : dists) {
      SCOPED_TRACE(d.target);
      r = Make({d.target});
      ASSERT_EQ(r.exitCode, 0) << r.output;
      EXPECT_EQ(Archive(d.archive), d.program ? binary : sources);
      EXPECT_FALSE(kt::Exists(tmp / "demo-1.0")) << "the archive link is left behind";
      ASSERT_EQ(Make({"distclean"}).exitCode, 0);
      EXPECT_FALSE(kt::Exists(tmp / d.archive));
      EXPECT_FALSE(kt::Exists(tmp / "demo")); // distclean cleans too
      ASSERT_EQ(Make({}).exitCode, 0);
    }
    r = Make({"dist-all"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto &d : dists) EXPECT_TRUE(kt::Exists(tmp / d.archive)) << d.archive;

    r = Make({"clean"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(kt::Exists(tmp / "demo"));
    EXPECT_FALSE(kt::Exists(tmp / "demo.o"));
    EXPECT_TRUE(kt::Exists(tmp / "demo-1.0.zip"));
    r = Make({"distclean"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto &d : dists) EXPECT_FALSE(kt::Exists(tmp / d.archive)) << d.archive;
    EXPECT_TRUE(kt::Exists(tmp / "demo.bas"));
  }
};

TEST_F(MakeRun, EveryTargetWorksWithAllProjectFiles) {
  Sketch(/*kelto=*/false, /*header=*/true, ALLSWITCHES);
  const std::set<std::string> sources = {
      "demo-1.0/demo.bas", "demo-1.0/demo_kelto.bas", "demo-1.0/demo_gui.bas",
      "demo-1.0/on_button1_clicked.bas", "demo-1.0/on_window1_destroy.bas",
      "demo-1.0/demo.bi", "demo-1.0/demo.ui", "demo-1.0/makefile",
      "demo-1.0/readme.txt", "demo-1.0/demo.rc", "demo-1.0/demo.ico",
      "demo-1.0/demo.fbide.fbp", "demo-1.0/demo.fbp", "demo-1.0/demo.jfp",
      "demo-1.0/demo.geany"};
  const std::set<std::string> binary = {"demo-1.0/demo", "demo-1.0/demo.ui",
                                        "demo-1.0/makefile", "demo-1.0/readme.txt"};
  CheckAllTargets(sources, binary);
  // The main object follows the project header.
  ASSERT_EQ(Make({}).exitCode, 0);
  kt::WriteFile(tmp / "demo.bi", "' header, changed\n");
  auto r = Make({"-q", "demo.o"});
  EXPECT_NE(r.exitCode, 0) << "demo.o should be out of date after demo.bi changed";
}

TEST_F(MakeRun, EveryTargetWorksWithKeltoFolderAndNoHeader) {
  Sketch(/*kelto=*/true, /*header=*/false, MAKE);
  const std::set<std::string> sources = {
      "demo-1.0/demo.bas", "demo-1.0/kelto/demo_kelto.bas", "demo-1.0/kelto/demo_gui.bas",
      "demo-1.0/kelto/on_button1_clicked.bas", "demo-1.0/kelto/on_window1_destroy.bas",
      "demo-1.0/demo.ui", "demo-1.0/makefile"};
  const std::set<std::string> binary = {"demo-1.0/demo", "demo-1.0/demo.ui",
                                        "demo-1.0/makefile"};
  CheckAllTargets(sources, binary);
}

TEST_F(MakeRun, EveryTargetWorksOnAProjectSketchedByTheProgram) {
  // The program itself sketches the project (callback files in the kelto
  // folder, GUI carried in the code); every file it writes is needed.
  kt::ProgramCopy program;
  kt::CopyFile(kt::CorpusFile("pycode-browser__gui.ui"), tmp / "demo.ui");
  auto r = kt::Run(program.exe(), kt::RunOptions::Args({"demo.ui", "-t", "-g"}, tmp.path()));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::set<std::string> sources;
  for (const std::string &f : kt::ListDir(tmp.path()))
    if (f != "kelto") sources.insert("demo-1.0/" + f);
  for (const std::string &f : kt::ListDir(tmp / "kelto")) sources.insert("demo-1.0/kelto/" + f);
  ASSERT_TRUE(sources.count("demo-1.0/demo.bas")) << r.output;
  ASSERT_TRUE(sources.count("demo-1.0/kelto/demo_kelto.bas")) << r.output;
  ASSERT_TRUE(sources.count("demo-1.0/kelto/demo_gui.bas")) << r.output;
  ASSERT_TRUE(sources.count("demo-1.0/kelto/quit_clicked.bas")) << r.output;

  WriteProjectFiles(/*kelto=*/true, MAKE | README);
  sources.insert({"demo-1.0/makefile", "demo-1.0/readme.txt"});
  CheckAllTargets(sources, {"demo-1.0/demo", "demo-1.0/demo.ui", "demo-1.0/makefile",
                            "demo-1.0/readme.txt"});
}

namespace {

// Empty the folder (hidden files too) for the next round of a test.
void Empty(const std::string &dir) {
  ASSERT_EQ(system(("cd '" + dir + "' && rm -rf ./* ./.[!.]*").c_str()), 0);
}

// Set a file's modification time to t (seconds since the epoch).
void SetTime(const std::string &file, time_t t) {
  const struct timeval tv[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimes(file.c_str(), tv), 0) << file;
}

} // namespace

// The main program includes the declarations module, the GUI module and the
// callback files: a change to any of them makes the program out of date, and
// with none changed there is nothing to do (both folder layouts).
TEST_F(MakeRun, ChangedModuleRebuildsTheProgram) {
  for (const bool kelto : {false, true}) {
    SCOPED_TRACE(kelto ? "kelto folder" : "project folder");
    Empty(tmp.path());
    const std::string sub = kelto ? "kelto/" : "";
    Sketch(kelto, /*header=*/false, MAKE);
    ASSERT_EQ(Make({}).exitCode, 0);
    const time_t t0 = time(nullptr) - 1000;
    const std::vector<std::string> modules = {"demo.bas", sub + "demo_kelto.bas", sub + "demo_gui.bas",
                                              sub + "on_button1_clicked.bas", sub + "on_window1_destroy.bas"};
    for (const std::string &m : modules) SetTime(tmp / m, t0);
    SetTime(tmp / "demo.o", t0 + 100);
    SetTime(tmp / "demo", t0 + 100);
    ASSERT_EQ(Make({"-q", "demo"}).exitCode, 0) << "up to date with no module changed";
    for (const std::string &m : modules) {
      SetTime(tmp / m, t0 + 200);
      EXPECT_NE(Make({"-q", "demo.o"}).exitCode, 0) << m << " changed, yet demo.o is up to date";
      SetTime(tmp / m, t0);
    }
    // A changed callback is compiled into a new program.
    SetTime(tmp / (sub + "on_button1_clicked.bas"), t0 + 200);
    const std::string before = kt::ReadFile(fbclog);
    ASSERT_EQ(Make({}).exitCode, 0);
    EXPECT_NE(kt::ReadFile(fbclog).substr(before.size()).find("-x demo"), std::string::npos);
  }
}

// "make install" puts the program into bin/ and the GUI-XML file into
// share/NAME/; the declarations module the program writes looks for the file
// beside the executable and then, relative to it, where the install put it.
// There is no FreeBASIC compiler here: the lookup of the generated module is
// followed from the installed program's folder instead of running it.
TEST_F(MakeRun, InstalledProgramFindsItsGuiXml) {
  for (const char *option : {"-G", "-t"}) {
    SCOPED_TRACE(option);
    Empty(tmp.path());
    kt::ProgramCopy program;
    kt::CopyFile(kt::CorpusFile("pycode-browser__gui.ui"), tmp / "demo.ui");
    auto r = kt::Run(program.exe(), kt::RunOptions::Args({"demo.ui", option}, tmp.path()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const bool kelto = std::string(option) == "-t";
    WriteProjectFiles(kelto, MAKE);
    const std::string dest = tmp / ".dest";
    r = Make({"install", "DESTDIR=" + dest});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string exepath = dest + "/usr/local/bin";
    ASSERT_TRUE(kt::Exists(exepath + "/demo"));

    const std::string module = kt::ReadFile(tmp / (kelto ? "kelto/demo_kelto.bas" : "demo_kelto.bas"));
    const std::string beside = "  DIM AS STRING xmlfile = EXEPATH & \"", fallback =
        "  IF 0 = LEN(DIR(xmlfile)) THEN xmlfile = EXEPATH & \"";
    auto path = [&](const std::string &head) {
      const size_t b = module.find(head);
      if (b == std::string::npos) return std::string("<missing>");
      const size_t e = module.find('"', b + head.size());
      return module.substr(b + head.size(), e - b - head.size());
    };
    // Not beside the installed program, so the second name is taken: the
    // installed GUI-XML file.
    EXPECT_FALSE(kt::Exists(exepath + path(beside))) << module;
    EXPECT_EQ(kt::ReadFile(exepath + path(fallback)), kt::ReadFile(tmp / "demo.ui")) << path(fallback);
    // The folder tree moved elsewhere still finds it.
    const std::string moved = tmp / ".moved";
    ASSERT_EQ(rename(dest.c_str(), moved.c_str()), 0);
    EXPECT_TRUE(kt::Exists(moved + "/usr/local/bin" + path(fallback)));
  }
}
