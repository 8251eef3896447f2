// Bad GUI-XML files: empty, cut off, not UTF-8, far too large (a sparse file
// of 1 GB, refused before it is read), a FIFO (no hang), a device, a folder.
// Each gives one red line that says what is wrong, exit status 1, and the
// project's files stay as they were.
#include <fcntl.h>
#include <algorithm>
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
                      Bad{"Device", Device, "Cannot open file"}),
    [](const ::testing::TestParamInfo<Bad> &i) { return std::string(i.param.what); });

// Bad settings files and main programs, and project folders a run cannot
// use. A NUL byte or a line of megabytes in the project's settings file or
// main program, a read-only project folder, a start folder removed before the
// run: one red line that says what is wrong (beyond what a run on the sound
// project says in red), exit status 1, every file as it was. CR and CR LF
// line ends are read like LF: the run says and does exactly what it does on
// the file with LF, and the file stays as it is.
namespace {

enum Mode { PLAIN, OTHERUSER, STARTFOLDERGONE };

struct BadProject {
  const char *what;
  const char *file; // the file damaged, in the project folder ("" for none)
  std::string (*damage)(const std::string &text);
  const char *says; // in the one new red line; nullptr: read as with LF
  Mode mode;
};

const std::string MEGA(3 << 20, 'm');
std::string Same(const std::string &t) { return t; }
std::string LongLast(const std::string &t) { return t + "AuthorWebsite=" + MEGA + "\n"; }
std::string LongComment(const std::string &t) { return t + "' " + MEGA + "\n"; }
std::string NulValue(const std::string &t) { return t + std::string("AuthorName=Jo\0Doe\n", 19); }
std::string NulHead(const std::string &t) { return std::string("' \0\n", 4) + t; }
std::string OnlyCr(const std::string &text) {
  std::string t = text;
  for (char &c : t)
    if (c == '\n') c = '\r';
  return t;
}
class BadProjectFiles : public ::testing::TestWithParam<BadProject> {};

} // namespace

TEST_P(BadProjectFiles, OneRedLineOrReadAsWithLf) {
  const BadProject &c = GetParam();
  faults::Bench bench;
  ASSERT_NO_FATAL_FAILURE(bench.MakeUsedProject());
  const std::string proj = bench.project();
  kt::WriteFile(proj + "/Kestrelgen.ini", "ProgramSynopsis=From the settings\nGtkVersion=2.18\nI18N=1\n");
  const std::vector<std::string> args{"demo.ui", "-x", "-A", "-C"};
  const faults::Snapshot sound = faults::Take(proj);
  kt::RunResult base = bench.RunIn(bench.program(), args, false);
  ASSERT_EQ(base.exitCode, 0) << base.text();
  const faults::Snapshot baseAfter = faults::Take(proj);
  const std::vector<std::string> baseRed = faults::RedTexts(base.output);

  faults::Restore(proj, sound);
  const std::string path = proj + "/" + c.file;
  if (*c.file) kt::WriteFile(path, c.damage(kt::ReadFile(path)));
  const faults::Snapshot damaged = faults::Take(proj);

  kt::RunResult r;
  if (c.mode == OTHERUSER) {
    // root writes into any folder: the run is made as an ordinary user.
    for (std::string d : {proj.substr(0, proj.rfind('/')), bench.program().substr(0, bench.program().rfind('/'))})
      ASSERT_EQ(chmod(d.c_str(), 0755), 0);
    for (const auto &f : damaged)
      if (!f.first.empty() && f.first.back() == '/') chmod((proj + "/" + f.first).c_str(), 0555);
    ASSERT_EQ(chmod(proj.c_str(), 0555), 0);
    kt::RunOptions o = kt::RunOptions::Args(args, proj);
    o.pty = true;
    o.env = bench.Env(false);
    o.ordinaryUser = true;
    r = kt::Run(bench.program(), o);
    for (const auto &f : damaged)
      if (!f.first.empty() && f.first.back() == '/') chmod((proj + "/" + f.first).c_str(), 0755);
    chmod(proj.c_str(), 0755);
  } else if (c.mode == STARTFOLDERGONE) {
    // Started in the project folder, which is removed before the program
    // starts: nothing may be read or written anywhere else.
    const std::string parent = proj.substr(0, proj.rfind('/'));
    const std::string progdir = bench.program().substr(0, bench.program().rfind('/'));
    const faults::Snapshot program = faults::Take(progdir);
    std::vector<std::string> all{"-c", "rm -rf \"$0\" && exec \"$@\"", proj, bench.program()};
    all.insert(all.end(), args.begin(), args.end());
    kt::RunOptions o = kt::RunOptions::Args(all, proj);
    o.pty = true;
    o.env = bench.Env(false);
    r = kt::Run("/bin/sh", o);
    EXPECT_EQ(faults::Take(parent), faults::Snapshot{}) << r.text();
    EXPECT_EQ(faults::Take(progdir), program);
  } else {
    r = bench.RunIn(bench.program(), args, false);
  }
  EXPECT_FALSE(r.timedOut);
  const faults::Snapshot now = c.mode == STARTFOLDERGONE ? damaged : faults::Take(proj);

  if (!c.says) {
    // Read as with LF: the same report, the same files, the file untouched.
    EXPECT_EQ(r.exitCode, 0) << r.text();
    EXPECT_EQ(kt::MaskTimes(r.text()), kt::MaskTimes(base.text()));
    faults::Snapshot want = baseAfter;
    want[c.file] = damaged.at(c.file);
    EXPECT_EQ(now, want);
    return;
  }
  EXPECT_EQ(r.exitCode, 1) << r.text();
  std::vector<std::string> mine;
  for (const std::string &t : faults::RedTexts(r.output))
    if (std::find(baseRed.begin(), baseRed.end(), t) == baseRed.end()) mine.push_back(t);
  ASSERT_EQ(mine.size(), 1u) << r.text();
  EXPECT_NE(mine[0].find(c.says), std::string::npos) << r.text();
  EXPECT_EQ(now, damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadProjectFiles,
    ::testing::Values(
        BadProject{"SettingsLineOfMegabytes", "Kestrelgen.ini", LongLast, "line 4 too long (more than 65536 bytes)", PLAIN},
        BadProject{"SettingsNulByte", "Kestrelgen.ini", NulValue, "not a text file: NUL byte in line 4", PLAIN},
        BadProject{"SettingsCrOnly", "Kestrelgen.ini", OnlyCr, nullptr, PLAIN},
        BadProject{"SettingsCrLf", "Kestrelgen.ini", kt::Crlf, nullptr, PLAIN},
        BadProject{"MainLineOfMegabytes", "demo.bas", LongComment, "too long (more than 65536 bytes)", PLAIN},
        BadProject{"MainNulByte", "demo.bas", NulHead, "not a text file: NUL byte in line 1", PLAIN},
        BadProject{"MainCrOnly", "demo.bas", OnlyCr, nullptr, PLAIN},
        BadProject{"MainCrLf", "demo.bas", kt::Crlf, nullptr, PLAIN},
        BadProject{"ReadOnlyFolder", "", Same, "Error: Can't write to", OTHERUSER},
        BadProject{"StartFolderRemoved", "", Same, "The folder the program was started in no longer exists",
                   STARTFOLDERGONE}),
    [](const ::testing::TestParamInfo<BadProject> &i) { return std::string(i.param.what); });
