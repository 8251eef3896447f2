// End-to-end tests of the dry run: the project folder's bytes (names, sizes,
// contents, times) are the same before and after a run with "-d", while the
// run says of each file what the real run on a copy of the folder does
// (written, deleted) and ends with the real run's exit status; the modules
// that would be replaced are shown as a diff against the file on disk; the
// watch mode runs dry too.
#include <gtest/gtest.h>

#include <signal.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <regex>
#include <set>

#include "session.h"
#include "testsupport.h"

namespace {

// Every file and folder under dir with its bytes and its times.
std::map<std::string, std::string> Snapshot(const std::string &dir, const std::string &rel = "") {
  std::map<std::string, std::string> all;
  for (const std::string &n : kt::ListDir(dir + rel)) {
    const std::string path = dir + rel + "/" + n;
    struct stat st {};
    lstat(path.c_str(), &st);
    const std::string meta = std::to_string(st.st_mode) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                             std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_nsec);
    if (S_ISDIR(st.st_mode)) {
      all[rel + "/" + n + "/"] = meta;
      for (const auto &f : Snapshot(dir, rel + "/" + n)) all.insert(f);
    } else {
      all[rel + "/" + n] = meta + "\n" + kt::ReadFile(path);
    }
  }
  return all;
}

// The file names of the lines "[File ]NAME ... >> what".
std::set<std::string> Files(const std::string &text, const std::string &what) {
  std::set<std::string> names;
  const std::regex line("(?:^|\n)(?:File )?([^ \n]+)[^\n]* >> " + what);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

class DryRun : public ::testing::Test {
protected:
  kt::ReachableTemp reachable; // for the runs as an ordinary user
  kt::ProgramCopy prog;

  void SetUp() override {
    kt::CopyFile(kt::FixtureFile("drift/Signals2.def"), prog.dir() + "/data/Signals2.def");
    kt::CopyFile(kt::FixtureFile("drift/Classes2.def"), prog.dir() + "/data/Classes2.def");
  }
  kt::RunResult Run(const std::string &dir, std::vector<std::string> args, const std::string &input = "",
                    bool ordinaryUser = false) {
    kt::RunOptions o = kt::RunOptions::Args(std::move(args), dir);
    o.input = input;
    o.ordinaryUser = ordinaryUser;
    return kt::Run(prog.exe(), o);
  }
  // A project: the drift fixture's GUI-XML, sketched by a run with these
  // options unless they are empty.
  void Prepare(const std::string &dir, const std::vector<std::string> &sketch) {
    kt::CopyFile(kt::FixtureFile("drift/demo.ui"), dir + "/demo.ui");
    if (sketch.empty()) return;
    std::vector<std::string> args{"demo.ui"};
    args.insert(args.end(), sketch.begin(), sketch.end());
    ASSERT_EQ(Run(dir, args).exitCode, 0);
  }
};

} // namespace

TEST_F(DryRun, NothingChangesAndTheRealRunDoesWhatItSays) {
  const struct {
    const char *what;
    std::vector<std::string> sketch; // the run that made the project first
    std::function<void(const std::string &)> edit;
    std::vector<std::string> args;
    std::string input;
    int status;
    bool closed = false; // the project folder read-only, the runs made as an ordinary user
    bool asUser = false; // the runs made as an ordinary user (the edit closes what it wants)
  } cases[] = {
      {"a new project with the kelto folder, GUI module and template", {}, nullptr,
       {"demo.ui", "-t", "-g", "-x"}, "", 0},
      {"a project sketched beside its GUI-XML, now with the kelto folder", {"-T"}, nullptr,
       {"demo.ui", "-t"}, "", 0},
      {"an edited project: new handler, drift, deprecated files, -A",
       {"-T"},
       [](const std::string &d) {
         std::string ui = kt::ReadFile(kt::FixtureFile("drift/demo_edited.ui"));
         ui.replace(ui.find("on_btn_ok_clicked"), 17, "on_btn_ok_pressed");
         ui.replace(ui.find("on_dlg_main_delete_event"), 24, "on_delete");
         kt::WriteFile(d + "/demo.ui", ui);
       },
       {"demo.ui", "-T", "-g", "-A"}, "a", 0},
      {"the questions of -n and -a answered", {"-t"},
       [](const std::string &d) {
         kt::CopyFile(kt::FixtureFile("drift/demo_edited.ui"), d + "/demo.ui");
         kt::WriteFile(d + "/kelto/on_gone.bas", kt::ReadFile(d + "/kelto/on_opt.bas"));
       },
       {"demo.ui", "-t", "-n", "-a"}, "yy", 0},
      {"an id twice: failure, the sketch written", {},
       [](const std::string &d) {
         std::string ui = kt::ReadFile(d + "/demo.ui");
         kt::WriteFile(d + "/demo.ui", ui.replace(ui.find("</interface>"), 0,
                                                  "<object class=\"GtkWindow\" id=\"btn_ok\"/>\n"));
       },
       {"demo.ui", "-T"}, "", 1},
      {"a handler name with a hyphen: its callback of another name", {},
       [](const std::string &d) {
         std::string ui = kt::ReadFile(d + "/demo.ui");
         kt::WriteFile(d + "/demo.ui", ui.replace(ui.find("on_opt"), 6, "on-opt"));
       },
       {"demo.ui", "-T"}, "", 0},
      {"a malformed GUI-XML file: failure", {},
       [](const std::string &d) { kt::WriteFile(d + "/demo.ui", "<interface>"); }, {"demo.ui", "-T", "-x"}, "", 1},
      {"a project folder the user cannot write: failure", {"-T"}, nullptr, {"demo.ui", "-T", "-x", "-a"}, "", 1,
       true},
      {"a new project in a folder the user cannot write: failure", {}, nullptr, {"demo.ui", "-t", "-g"}, "", 1,
       true},
      // Only the deletions fail: the dry run says so, as the real run does.
      {"-A on a callback folder the user cannot write: failure", {"-t"},
       [](const std::string &d) {
         std::string ui = kt::ReadFile(kt::FixtureFile("drift/demo.ui"));
         kt::WriteFile(d + "/demo.ui", ui.replace(ui.find("on_btn_ok_clicked"), 17, "on_btn_ok_pressed"));
         ASSERT_EQ(chmod(d.c_str(), 0777), 0);
         ASSERT_EQ(chmod((d + "/kelto").c_str(), 0555), 0);
       },
       {"demo.ui", "-t", "-N", "-A"}, "", 1, false, true},
  };
  ASSERT_EQ(chmod(prog.dir().c_str(), 0755), 0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kt::TempDir dry, real;
    for (const kt::TempDir *d : {&dry, &real}) {
      Prepare(d->path(), c.sketch);
      if (c.edit) c.edit(d->path());
      if (c.closed) {
        ASSERT_EQ(chmod(d->path().c_str(), 0555), 0);
      }
    }
    const auto before = Snapshot(dry.path());

    std::vector<std::string> args = c.args;
    args.push_back("-d");
    const kt::RunResult d = Run(dry.path(), args, c.input, c.closed || c.asUser);
    const kt::RunResult r = Run(real.path(), c.args, c.input, c.closed || c.asUser);
    EXPECT_EQ(Snapshot(dry.path()), before) << d.text();
    EXPECT_EQ(d.exitCode, c.status) << d.text();
    EXPECT_EQ(r.exitCode, c.status) << r.text();
    EXPECT_NE(d.text().find("\nDry run: nothing is written, renamed or deleted\n"), std::string::npos);

    // xgettext writes the template without a "Written!" line of its own.
    std::set<std::string> written = Files(r.text(), "Written!");
    if (kt::Exists(real / "demo.pot")) written.insert("demo.pot");
    EXPECT_EQ(Files(d.text(), "would be written"), written) << d.text() << r.text();
    EXPECT_EQ(Files(d.text(), "would be moved to the trash"), Files(r.text(), "moved to the trash")) << d.text() << r.text();
    EXPECT_EQ(Files(d.text(), "Written!").size(), 0u);
    EXPECT_FALSE(written.empty() && c.status == 0);
    // The kelto folder would be made exactly where the real run makes it.
    EXPECT_EQ(d.text().find("Folder " + dry.path() + "/kelto >> would be created\n") != std::string::npos,
              kt::Exists(real / "kelto") && !before.count("/kelto/"))
        << d.text();
  }
}

TEST_F(DryRun, RewrittenModulesAreShownAsADiff) {
  kt::TempDir dry;
  Prepare(dry.path(), {"-T", "-g"});
  // The old modules get a time stamp of their own, so that their stamp line
  // differs from the new one in any minute.
  for (const char *f : {"demo_kelto.bas", "demo_gui.bas"}) {
    std::string text = kt::ReadFile(dry / f);
    text = std::regex_replace(text, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}, [0-9]{2}:[0-9]{2}"),
                              "2000-01-01, 00:00");
    kt::WriteFile(dry / f, text);
  }
  kt::CopyFile(kt::FixtureFile("drift/demo_edited.ui"), dry / "demo.ui");
  const auto before = Snapshot(dry.path());
  const kt::RunResult r = Run(dry.path(), {"demo.ui", "-T", "-g", "-d"});
  EXPECT_EQ(r.exitCode, 0) << r.text();
  EXPECT_EQ(Snapshot(dry.path()), before);
  std::string t = r.text();
  const size_t b = t.find("\nSketching bas files\n");
  ASSERT_NE(b, std::string::npos) << t;
  t = kt::MaskTimes(t.substr(b, t.find("\nDone!\n", b) + 7 - b));
  for (size_t p; (p = t.find(dry.path())) != std::string::npos;) t.replace(p, dry.path().size(), "<TMP>");
  kt::ExpectGolden(t, "dryrun/sketch.txt");
  // On a terminal the dropped lines are red and the added ones blue.
  kt::RunOptions o = kt::RunOptions::Args({"demo.ui", "-T", "-g", "-d"}, dry.path());
  o.pty = true;
  const kt::RunResult c = kt::Run(prog.exe(), o);
  EXPECT_NE(c.output.find("\x1b[91m-  dlg_main, dlg_vbox, btn_ok, btn_opt\r\n"), std::string::npos) << c.output;
  EXPECT_NE(c.output.find("\x1b[96m+  dlg_main, dlg_vbox, btn_ok, tog_opt\r\n"), std::string::npos) << c.output;
}

TEST_F(DryRun, WatchModeRunsDryToo) {
  kt::TempDir dry;
  Prepare(dry.path(), {"-T"});
  const auto before = Snapshot(dry.path());
  kt::RunOptions o = kt::RunOptions::Args({"demo.ui", "-w", "-d", "-T"}, dry.path());
  kt::Session s(prog.exe(), o);
  ASSERT_TRUE(s.WaitFor("Watching demo.ui")) << s.Text();
  // The save itself is the only change to the folder.
  std::string ui = kt::ReadFile(kt::FixtureFile("drift/demo_edited.ui"));
  ui.replace(ui.find("on_opt"), 6, "on_toggle");
  kt::WriteFile(dry / "demo.ui", ui);
  ASSERT_TRUE(s.WaitFor("File on_toggle.bas >> would be written\n")) << s.Text();
  ASSERT_TRUE(s.WaitFor("Done!\n")) << s.Text();
  s.Signal(SIGTERM);
  EXPECT_EQ(s.Finish().exitCode, 0);
  auto after = Snapshot(dry.path());
  EXPECT_NE(after["/demo.ui"], before.at("/demo.ui"));
  after["/demo.ui"] = before.at("/demo.ui");
  EXPECT_EQ(after, before);
}
