// End-to-end tests of the clean-up in a folder the user works in: two
// designs side by side (flat and in the kelto folder), whose clean-ups never
// take each other's callback files; callback files with the user's code,
// which only a question may take; untouched sketches, which go to the trash
// (a private one, XDG_DATA_HOME of the run); a trash that cannot take them;
// and the folder the report analyses when the command line sets the layout.
#include <gtest/gtest.h>

#include <regex>

#include "session.h"
#include "testsupport.h"

namespace {

const std::regex STAMP("\n[0-9]{4}-[0-9]{2}-[0-9]{2}, [0-9]{2}:[0-9]{2}\n");
const char *const ORDER_FILES[] = {"on_main_destroy.bas", "on_ok_clicked.bas", "on_cancel_clicked.bas",
                                   "on_help_clicked.bas"};
const std::string KEPT = " >> holds your code: kept; delete it yourself or run -a\n";

// The clean-up fixture's design with every handler renamed: another design
// that may share the folder.
std::string NotesDesign() {
  std::string ui = kt::ReadFile(kt::FixtureFile("cleanup/demo.ui"));
  for (size_t p = 0; (p = ui.find("handler=\"on_", p)) != std::string::npos; p += 12)
    ui.replace(p, 12, "handler=\"on_notes_");
  return ui;
}

// The design without the signal element of handler.
std::string Without(std::string ui, const std::string &handler) {
  const size_t at = ui.find("handler=\"" + handler + "\"");
  EXPECT_NE(at, std::string::npos) << handler;
  if (at == std::string::npos) return ui;
  const size_t from = ui.rfind("<signal", at), to = ui.find("/>", at);
  ui.erase(from, to + 2 - from);
  return ui;
}

std::string Renamed(std::string ui, const std::string &from, const std::string &to) {
  const std::string line = "handler=\"" + from + "\"";
  const size_t at = ui.find(line);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) ui.replace(at, line.size(), "handler=\"" + to + "\"");
  return ui;
}

class Designs : public ::testing::Test {
protected:
  kt::ProgramCopy prog;
  kt::TempDir proj;
  kt::TempDir data; // the runs' XDG_DATA_HOME: their trash

  std::string Folder(bool kelto) const { return kelto ? proj / "kelto" : proj.path(); }

  kt::RunResult Run(std::vector<std::string> args, const std::string &input = "",
                    const std::string &datahome = "") {
    kt::RunOptions o = kt::RunOptions::Args(std::move(args), proj.path());
    o.input = input;
    o.env = {"XDG_DATA_HOME=" + (datahome.empty() ? data.path() : datahome)};
    return kt::Run(prog.exe(), o);
  }

  // order.ui sketched with its callback on_ok_clicked filled in, and
  // notes.ui sketched beside it, in the same layout.
  void TwoDesigns(bool kelto) {
    kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "order.ui");
    kt::WriteFile(proj / "notes.ui", NotesDesign());
    for (const char *ui : {"order.ui", "notes.ui"}) {
      kt::RunResult r = Run({ui, kelto ? "-t" : "-T"});
      ASSERT_EQ(r.exitCode, 0) << r.text();
    }
    ASSERT_TRUE(kt::FillCallback(Folder(kelto) + "/on_ok_clicked.bas"));
  }

  void ExpectOrderKept(bool kelto) {
    for (const char *f : ORDER_FILES) EXPECT_TRUE(kt::Exists(Folder(kelto) + "/" + f)) << f;
    EXPECT_NE(kt::ReadFile(Folder(kelto) + "/on_ok_clicked.bas").find("my own code"), std::string::npos);
  }

  // The file is in the trash of the runs, recorded with where it came from.
  void ExpectTrashed(const std::string &path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    EXPECT_FALSE(kt::Exists(path)) << path;
    EXPECT_TRUE(kt::Exists(data / "Trash/files/" + name)) << name;
    EXPECT_NE(kt::ReadFile(data / "Trash/info/" + name + ".trashinfo").find("\nPath=" + path + "\n"),
              std::string::npos)
        << kt::ReadFile(data / "Trash/info/" + name + ".trashinfo");
  }

  void Empty() {
    for (const std::string &sub : {proj / "kelto", proj.path(), data / "Trash/files", data / "Trash/info"})
      for (const std::string &f : kt::ListDir(sub)) std::remove((sub + "/" + f).c_str());
  }

  static std::string Section(const std::string &text) {
    const size_t at = text.find("\nClean up\n\n");
    return at == std::string::npos ? "" : text.substr(at);
  }
};

} // namespace

// notes.ui loses a handler; its clean-up, however it runs, meets that one
// file and never one of order.ui's, although neither design names the
// other's callbacks: order.ui names them, and once it is gone its
// declarations module includes them. Only when that is gone too are they
// deprecated for notes.ui, and then "-A" takes the untouched ones only.
TEST_F(Designs, TwoDesignsInOneFolderNeverTakeEachOthersCallbacks) {
  const std::string one = "Marking: on_notes_help_clicked.bas\nthere is 1 file deprecated:\n";
  struct Case {
    std::vector<std::string> options;
    const char *input;
    std::string says;
    bool moved;
  } cases[] = {
      {{"-A"}, "", one + "on_notes_help_clicked.bas >> moved to the trash\n", true},
      {{"-a"}, "y", one + "on_notes_help_clicked.bas delete? Yes | No | Cancel [No] >> Yes >> moved to the trash\n", true},
      {{"-a"}, "", one + "on_notes_help_clicked.bas delete? Yes | No | Cancel [No] >> No\n", false},
      {{"-A", "-d"}, "", one + "on_notes_help_clicked.bas >> would be moved to the trash\n", false},
  };
  for (bool kelto : {false, true}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(kelto ? "kelto " : "flat ") + c.options[0] + (c.options.size() > 1 ? " -d" : ""));
      TwoDesigns(kelto);
      kt::WriteFile(proj / "notes.ui", Without(NotesDesign(), "on_notes_help_clicked"));
      std::vector<std::string> args = {"notes.ui", "-N", kelto ? "-t" : "-T"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      kt::RunResult r = Run(args, c.input);
      ASSERT_EQ(r.exitCode, 0) << r.text();
      EXPECT_NE(r.text().find("  deprecated: 1 (may be cleaned up)\n    on_notes_help_clicked.bas\n"),
                std::string::npos)
          << r.text();
      EXPECT_EQ(Section(r.text()).find("\nClean up\n\n" + c.says), 0u) << r.text();
      ExpectOrderKept(kelto);
      EXPECT_EQ(kt::Exists(Folder(kelto) + "/on_notes_help_clicked.bas"), !c.moved);
      if (c.moved) ExpectTrashed(Folder(kelto) + "/on_notes_help_clicked.bas");
      for (const char *f : {"on_notes_ok_clicked.bas", "on_notes_main_destroy.bas"})
        EXPECT_TRUE(kt::Exists(Folder(kelto) + "/" + f)) << f;
      Empty(); // the next case starts from an empty folder and trash
    }

    SCOPED_TRACE(kelto ? "kelto" : "flat");
    TwoDesigns(kelto);
    ASSERT_EQ(std::remove((proj / "order.ui").c_str()), 0);
    kt::RunResult r = Run({"notes.ui", "-N", "-A", kelto ? "-t" : "-T"});
    ASSERT_EQ(r.exitCode, 0) << r.text();
    EXPECT_NE(Section(r.text()).find("Marking: there are 0 files deprecated!"), std::string::npos) << r.text();
    ExpectOrderKept(kelto);

    ASSERT_EQ(std::remove((Folder(kelto) + "/order_kelto.bas").c_str()), 0);
    r = Run({"notes.ui", "-N", "-A", kelto ? "-t" : "-T"});
    ASSERT_EQ(r.exitCode, 0) << r.text();
    EXPECT_NE(Section(r.text()).find("there are 4 files deprecated! >> Delete all\n"
                                     "on_cancel_clicked.bas >> moved to the trash\n"
                                     "on_help_clicked.bas >> moved to the trash\n"
                                     "on_main_destroy.bas >> moved to the trash\n"
                                     "on_ok_clicked.bas" + KEPT),
              std::string::npos)
        << r.text();
    EXPECT_NE(kt::ReadFile(Folder(kelto) + "/on_ok_clicked.bas").find("my own code"), std::string::npos);
    ExpectTrashed(Folder(kelto) + "/on_cancel_clicked.bas");
    Empty();
  }
}

// A design of any extension the program takes names its callbacks for the
// others' clean-ups, also without its declarations module.
TEST_F(Designs, ADesignOfEveryExtensionKeepsItsCallbacks) {
  for (const char *ext : {".gtkbuilder", ".UI"}) {
    SCOPED_TRACE(ext);
    const std::string order = std::string("order") + ext;
    kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / order);
    kt::WriteFile(proj / "notes.ui", NotesDesign());
    for (const std::string &ui : {order, std::string("notes.ui")}) ASSERT_EQ(Run({ui, "-T"}).exitCode, 0);
    ASSERT_TRUE(kt::Exists(proj / "on_ok_clicked.bas"));
    ASSERT_EQ(std::remove((proj / "order_kelto.bas").c_str()), 0);
    kt::RunResult r = Run({"notes.ui", "-N", "-A", "-T"});
    ASSERT_EQ(r.exitCode, 0) << r.text();
    EXPECT_NE(Section(r.text()).find("Marking: there are 0 files deprecated!"), std::string::npos) << r.text();
    for (const char *f : ORDER_FILES) EXPECT_TRUE(kt::Exists(proj / f)) << f;
    Empty();
  }
}

// Another design's callbacks whose names had to step aside (a name another
// handler has in another case, a name of the program or the project) are
// that design's, also without its declarations module.
TEST_F(Designs, AnotherDesignsCallbacksOfChangedNamesStay) {
  std::string ui = kt::ReadFile(kt::FixtureFile("cleanup/demo.ui"));
  ui = Renamed(Renamed(Renamed(ui, "on_cancel_clicked", "On_Ok_Clicked"), "on_help_clicked", "order"),
               "on_main_destroy", "kelto_connect");
  kt::WriteFile(proj / "order.ui", ui);
  kt::WriteFile(proj / "notes.ui", NotesDesign());
  for (const char *d : {"order.ui", "notes.ui"}) ASSERT_EQ(Run({d, "-T"}).exitCode, 0);
  for (const char *f : {"On_Ok_Clicked_.bas", "order_.bas", "kelto_connect_.bas"})
    ASSERT_TRUE(kt::Exists(proj / f)) << f;
  ASSERT_EQ(std::remove((proj / "order_kelto.bas").c_str()), 0);
  kt::RunResult r = Run({"notes.ui", "-N", "-A", "-T"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(Section(r.text()).find("Marking: there are 0 files deprecated!"), std::string::npos) << r.text();
  for (const char *f : {"On_Ok_Clicked_.bas", "order_.bas", "kelto_connect_.bas"})
    EXPECT_TRUE(kt::Exists(proj / f)) << f;
}

// A handler keeps its callback's name, and so its code, when a handler of a
// name that steps aside for it comes or goes before it in the design.
TEST_F(Designs, ACallbackKeepsItsNameWhenAnotherHandlerComesOrGoes) {
  const std::string demo = kt::ReadFile(kt::FixtureFile("cleanup/demo.ui"));
  const std::string twins = Renamed(demo, "on_main_destroy", "on-ok-clicked");
  for (bool goes : {true, false}) {
    SCOPED_TRACE(goes ? "goes" : "comes");
    kt::WriteFile(proj / "order.ui", goes ? twins : demo);
    ASSERT_EQ(Run({"order.ui", "-T"}).exitCode, 0);
    const std::string mine = goes ? "on_ok_clicked_" : "on_ok_clicked";
    ASSERT_TRUE(kt::FillCallback(proj / (mine + ".bas")));
    kt::WriteFile(proj / "order.ui", goes ? Without(demo, "on_main_destroy") : twins);
    kt::RunResult r = Run({"order.ui", "-T", "-A"});
    ASSERT_EQ(r.exitCode, 0) << r.text();
    EXPECT_NE(kt::ReadFile(proj / "order_kelto.bas").find("  CASE \"on_ok_clicked\"\n    RETURN CAST(GCallback, @" + mine + ")\n"),
              std::string::npos)
        << r.text();
    EXPECT_NE(kt::ReadFile(proj / (mine + ".bas")).find("my own code"), std::string::npos);
    EXPECT_EQ(r.text().find(mine + ".bas >>"), std::string::npos) << r.text();
    if (goes) {
      // It comes back: both keep their callbacks, and the file of the one
      // is not called an earlier version's file of the other.
      kt::WriteFile(proj / "order.ui", twins);
      r = Run({"order.ui", "-T"});
      ASSERT_EQ(r.exitCode, 0) << r.text();
      EXPECT_NE(r.text().find("  on-ok-clicked -> on_ok_clicked (on_ok_clicked.bas)\n"
                              "  on_ok_clicked -> on_ok_clicked_ (on_ok_clicked_.bas)\n"),
                std::string::npos)
          << r.text();
    }
    Empty();
  }
}

// Two handlers renamed in Glade, one callback filled in, one untouched: the
// report says which old file holds code, and "-A" keeps that one, names it
// with the reason, and moves the untouched one to the trash. "-a" then asks
// about the kept one by name.
TEST_F(Designs, RenamedHandlersKeepTheCodeAndTrashTheSketch) {
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "order.ui");
  ASSERT_EQ(Run({"order.ui", "-T"}).exitCode, 0);
  ASSERT_TRUE(kt::FillCallback(proj / "on_ok_clicked.bas"));
  const std::string filled = kt::ReadFile(proj / "on_ok_clicked.bas");
  std::string ui = kt::ReadFile(proj / "order.ui");
  ui = Renamed(Renamed(ui, "on_ok_clicked", "on_accept_clicked"), "on_cancel_clicked", "on_abort_clicked");
  kt::WriteFile(proj / "order.ui", ui);

  kt::RunResult r = Run({"order.ui", "-T", "-A"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(r.text().find("  deprecated: 2 (may be cleaned up)\n"
                          "    on_cancel_clicked.bas -> on_abort_clicked.bas: same cancel \"clicked\"; "
                          "the old file is an untouched sketch\n"
                          "    on_ok_clicked.bas -> on_accept_clicked.bas: same ok \"clicked\"; "
                          "your code stays in the old file\n"),
            std::string::npos)
      << r.text();
  EXPECT_NE(Section(r.text()).find("there are 2 files deprecated! >> Delete all\n"
                                   "on_cancel_clicked.bas >> moved to the trash\n"
                                   "on_ok_clicked.bas" + KEPT),
            std::string::npos)
      << r.text();
  EXPECT_EQ(kt::ReadFile(proj / "on_ok_clicked.bas"), filled);
  ExpectTrashed(proj / "on_cancel_clicked.bas");

  // The kept file is still linked, and offered by name only with "-a".
  r = Run({"order.ui", "-N", "-a"}, "n");
  EXPECT_NE(r.text().find("    on_ok_clicked.bas -> on_accept_clicked.bas: same ok \"clicked\"; "
                          "the old file may still hold your code\n"),
            std::string::npos)
      << r.text();
  EXPECT_NE(Section(r.text()).find("on_ok_clicked.bas delete? Yes | No | Cancel [No] >> No\n"), std::string::npos)
      << r.text();
  EXPECT_EQ(kt::ReadFile(proj / "on_ok_clicked.bas"), filled);
}

// A trash that cannot be made (its data folder is a file): the untouched
// sketch stays where it is, the run says why and ends with status 1.
TEST_F(Designs, AFileNoTrashCanTakeStaysAndTheRunSaysWhy) {
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "order.ui");
  ASSERT_EQ(Run({"order.ui", "-T"}).exitCode, 0);
  kt::WriteFile(proj / "order.ui", Without(kt::ReadFile(proj / "order.ui"), "on_help_clicked"));
  kt::WriteFile(data / "not-a-folder", "x");
  kt::RunResult r = Run({"order.ui", "-N", "-A"}, "", data / "not-a-folder");
  EXPECT_EQ(r.exitCode, 1) << r.text();
  EXPECT_NE(Section(r.text()).find("on_help_clicked.bas >> not moved to the trash, the file stays: "),
            std::string::npos)
      << r.text();
  EXPECT_NE(Section(r.text()).find(data / "not-a-folder/Trash"), std::string::npos) << r.text();
  EXPECT_TRUE(kt::Exists(proj / "on_help_clicked.bas"));
}

// The watch with "-A": a save that renames a filled-in handler keeps its old
// file and names it; the callbacks of the other design in the folder are
// never met.
TEST_F(Designs, WatchKeepsARenamedFilledCallback) {
  TwoDesigns(false);
  kt::RunOptions o = kt::RunOptions::Args({"order.ui", "-w", "-T", "-A"}, proj.path());
  o.env = {"XDG_DATA_HOME=" + data.path()};
  kt::Session s(prog.exe(), o);
  s.CloseInput();
  ASSERT_TRUE(s.WaitFor("Watching order.ui (Ctrl+C or SIGTERM stops it)\n")) << s.Text();
  EXPECT_NE(s.Step().find("Marking: there are 0 files deprecated!"), std::string::npos) << s.Text();
  kt::WriteFile(proj / "order.ui", Renamed(kt::ReadFile(proj / "order.ui"), "on_ok_clicked", "on_accept_clicked"));
  ASSERT_TRUE(s.WaitFor("\nClean up\n\n")) << s.Text();
  ASSERT_TRUE(s.WaitForMatch(STAMP)) << s.Text();
  const std::string pass = s.Step();
  EXPECT_NE(pass.find("Marking: on_ok_clicked.bas\nthere is 1 file deprecated:\non_ok_clicked.bas" + KEPT),
            std::string::npos)
      << pass;
  s.Signal(SIGTERM);
  EXPECT_EQ(s.Finish().exitCode, 0);
  ExpectOrderKept(false);
  EXPECT_TRUE(kt::Exists(proj / "on_accept_clicked.bas"));
  for (const char *f : {"on_notes_ok_clicked.bas", "on_notes_cancel_clicked.bas", "on_notes_help_clicked.bas",
                        "on_notes_main_destroy.bas"})
    EXPECT_TRUE(kt::Exists(proj / f)) << f;
}

// The report analyses the folder the run writes to: for a new project the
// one "-t" or "-T" chooses, for an existing one too (the command line wins
// over what the main program says).
TEST_F(Designs, TheReportAnalysesTheFolderTheRunWritesTo) {
  kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "order.ui");
  kt::RunResult r = Run({"order.ui", "-N", "-t"});
  EXPECT_NE(r.text().find("Folder " + proj.path() + "/kelto/ >> not there yet (new)\n"), std::string::npos)
      << r.text();
  ASSERT_EQ(Run({"order.ui", "-T"}).exitCode, 0);
  r = Run({"order.ui", "-N"});
  EXPECT_NE(r.text().find("\nFolder " + proj.path() + "/\n    existing: 4 (staying unchanged)\n"),
            std::string::npos)
      << r.text();
  r = Run({"order.ui", "-N", "-t"});
  EXPECT_NE(r.text().find("Folder " + proj.path() + "/kelto/ >> not there yet (new)\n"
                          "    existing: 0\n     changed: 0\n         new: 4 (to be written)\n"),
            std::string::npos)
      << r.text();
}
