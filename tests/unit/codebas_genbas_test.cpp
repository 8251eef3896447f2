// Golden-file tests of the generation run on small projects (GtkBuilder and
// libglade, global and record names, GUI in the code or not, kelto folder on
// and off, version check on and off): every generated file byte for byte, the
// log, and what a second and a third run leave alone.
#include <sys/stat.h>

#include <functional>
#include <map>

#include "codebas_support.h"

namespace {

// The golden folder, the fixture and the copied file are named apart, so one fixture can serve
// several cases and even be copied under another extension. setup runs last, after RunCase has
// filled in PATH, NAME, EXT, FORMAT and FLAGS, so it may read them but should add to FLAGS with
// |=.
struct Case {
  std::string name;    // golden folder tests/golden/sources/<name>
  std::string fixture; // file of tests/fixtures/sources
  std::string file;    // its name in the project folder
  XMLFORMAT format;
  std::function<void(XMLDATA &)> setup;
};

// The generated files below dir (relative names, sorted), inputs left out.
std::vector<std::string> Generated(const std::string &dir, const std::string &input) {
  // The kelto folder is opened one level deep and its files are listed as kelto/on_ok.bas and the
  // like; the folder itself gets no entry.
  std::vector<std::string> files;
  for (const std::string &n : kt::ListDir(dir)) {
    // demo.desc is an input as well: the first case copies it into the project folder.
    if (n == input || n == "demo.desc") continue;
    if (n == "kelto") {
      for (const std::string &k : kt::ListDir(dir + "/kelto")) files.push_back("kelto/" + k);
    } else {
      files.push_back(n);
    }
  }
  return files;
}

// Replaces what differs between runs and machines (times, the year, the two absolute folders), so
// the rest can be compared byte for byte. The search starts again from 0 after each replacement,
// which ends only because the placeholder does not contain the path it replaces.
std::string Masked(std::string text, const std::string &dir) {
  text = kt::MaskYear(kt::MaskTimes(text));
  for (const std::pair<std::string, std::string> &m :
       {std::make_pair(dir, std::string("<project>")),
        std::make_pair(std::string(KESTRELGEN_DIR), std::string("<program>"))})
    for (size_t at; (at = text.find(m.first)) != std::string::npos;)
      text.replace(at, m.first.size(), m.second);
  return text;
}

// A callback file ends with the callback text of the signal catalogue.
void ExpectCallbackText(const std::string &text, const std::string &handler) {
  // An empty routine would match the end of any text, hence the check for it. The size assertion
  // keeps the subtraction below from wrapping round when the file is shorter than the routine.
  const std::string routine = GENHANDLER(APP, handler);
  EXPECT_NE(routine, "");
  ASSERT_GE(text.size(), routine.size());
  EXPECT_EQ(text.substr(text.size() - routine.size()), routine) << handler;
}

// Text and inode number of each file. The inode tells a file left alone from one replaced by a new
// file with equal text, which the text alone would not show.
struct Snapshot {
  std::map<std::string, std::pair<std::string, ino_t>> files;
  explicit Snapshot(const std::string &dir, const std::vector<std::string> &names) {
    for (const std::string &n : names) {
      // Zeroed first, so that a failed stat does not leave a random inode number.
      struct stat st {};
      stat((dir + "/" + n).c_str(), &st);
      files[n] = {kt::ReadFile(dir + "/" + n), st.st_ino};
    }
  }
};

// Three runs in one folder, each building on the files the run before left there, so the order of
// the blocks cannot change. The handler names and the first snapshot serve the later runs too.
void RunCase(const Case &c) {
  cbt::Env env;
  cbt::LoadLicences();
  kt::TempDir dir;
  kt::CopyFile(kt::FixtureFile("sources/" + c.fixture), dir / c.file);
  XMLDATA &p = APP.PROJECT;
  p.PATH = dir.path();
  // The last dot splits the name: demo.ui gives NAME demo and EXT .ui, dot included. A case whose
  // file has no dot would make the second substr throw.
  p.NAME = c.file.substr(0, c.file.rfind('.'));
  p.EXT = c.file.substr(c.file.rfind('.'));
  p.FORMAT = c.format;
  p.FLAGS = XML_VALID;
  c.setup(p);
  env.Enter(dir.path());
  // Loading the licences writes to the log as well; clearing it here leaves only the generation
  // run in run1.log.
  env.Clear();

  // First run: everything.
  APP.GENBAS();
  EXPECT_FALSE(APP.FAILED) << env.Log();
  const std::string golden = "sources/" + c.name + "/";
  kt::ExpectGolden(Masked(env.Log(), dir.path()), golden + "run1.log");
  const std::vector<std::string> files = Generated(dir.path(), c.file);
  // The loop below visits only files that exist, so a file that is no longer generated would go
  // unnoticed without this golden list.
  std::string listing;
  for (const std::string &f : files) listing += f + "\n";
  kt::ExpectGolden(listing, golden + "files.txt");
  std::vector<std::string> handlers;
  p.HANDLERS->FOREACH([&](std::string &h) { return handlers.push_back(h), 0; });
  for (const std::string &f : files) {
    const std::string text = kt::ReadFile(dir / f);
    // For kelto/on_ok.bas this gives on_ok.bas. Without a slash rfind returns npos, and npos + 1
    // wraps to 0, so the whole name is kept.
    const std::string base = f.substr(f.rfind('/') + 1);
    for (const std::string &h : handlers)
      if (base == h + ".bas") ExpectCallbackText(text, h);
    kt::ExpectGolden(Masked(text, dir.path()), golden + f);
  }

  // Second run: only the declarations module (and the GUI module) again;
  // every other file stays as it was, the same file.
  const std::string folder = (p.FLAGS & KELTO_FOLDER) ? "kelto/" : "";
  // These two modules are exempt from the inode check below. Without GUI_IN_CODE the second name
  // simply matches no file.
  const std::string kelto = folder + p.NAME + "_kelto.bas";
  const std::string gui = folder + p.NAME + "_gui.bas";
  Snapshot before(dir.path(), files);
  env.Clear();
  APP.GENBAS();
  EXPECT_FALSE(APP.FAILED);
  const std::string log2 = env.Log();
  size_t written = 0;
  // Stepping one past each hit finds the next one. The expected count is 1 for the declarations
  // module, or 2 when the GUI module is written too.
  for (size_t at = 0; (at = log2.find(" >> Written!", at)) != std::string::npos; ++at) ++written;
  EXPECT_EQ(written, (p.FLAGS & GUI_IN_CODE) ? 2u : 1u) << log2;
  EXPECT_NE(log2.find(p.NAME + "_kelto.bas >> Written!"), std::string::npos) << log2;
  Snapshot after(dir.path(), files);
  EXPECT_EQ(Generated(dir.path(), c.file), files);
  for (const std::string &f : files) {
    // The text must be the same for the rewritten modules as well; only the inode may differ, and
    // only for them.
    EXPECT_EQ(after.files[f].first, before.files[f].first) << f;
    if (f != kelto && f != gui) {
      EXPECT_EQ(after.files[f].second, before.files[f].second) << f;
    }
  }

  // Third run after edits: the edited main program and callbacks stay; a
  // deleted callback file comes back, alone.
  kt::WriteFile(dir / (p.NAME + ".bas"), "' my program\n");
  // The first callback that is not a path is deleted and the others are edited. A project without
  // such callbacks leaves removed empty, and then only the main program is checked.
  std::string removed;
  for (const std::string &h : handlers) {
    if (HANDLERISPATH(h)) continue;
    if (removed.empty()) {
      removed = folder + h + ".bas";
      unlink((dir / removed).c_str());
    } else {
      kt::WriteFile(dir / (folder + h + ".bas"), "' my callback\n");
    }
  }
  env.Clear();
  APP.GENBAS();
  EXPECT_EQ(kt::ReadFile(dir / (p.NAME + ".bas")), "' my program\n");
  for (const std::string &h : handlers)
    if (!HANDLERISPATH(h) && folder + h + ".bas" != removed) {
      EXPECT_EQ(kt::ReadFile(dir / (folder + h + ".bas")), "' my callback\n");
    }
  if (!removed.empty()) {
    // The restored callback must equal the text of the first run, taken from the snapshot made
    // before the second. The log gives the bare file name, so the folder prefix is cut off for the
    // search.
    EXPECT_EQ(kt::ReadFile(dir / removed), before.files[removed].first);
    EXPECT_NE(env.Log().find(removed.substr(folder.size()) + " >> Written!"), std::string::npos);
  }
}

// The tests below pick their case by index, so a new case belongs at the end, with a TEST of its
// own.
const Case CASES[] = {
    {"builder_global", "demo.ui", "demo.ui", XMLFORMAT::BUILDER,
     [](XMLDATA &p) {
       p.AUTH = "Ada Example";
       p.MAIL = "ada@example.org";
       p.WEBS = "https://example.org/demo";
       p.DESC = "A small demo";
       p.VERS = "0.1";
       p.GTKVERSION = "2.16";
       p.LICE = "GNU General Public License v3.0 or later";
       p.FLAGS |= I18N;
       kt::CopyFile(kt::FixtureFile("sources/demo.desc"), p.PATH + "/demo.desc");
       p.MAINWINDOW = p.MAINWINDOWID = "win_main";
       // The hyphen in ent-name is fine in a GUI-XML id but not in a FreeBASIC identifier.
       cbt::SetIds(p, {"btn_ok", "ent-name", "lab_info"});
       cbt::AddHandler(p, "on_win_main_destroy");
       cbt::AddHandler(p, "on_btn_ok_clicked");
     }},
    {"builder_record_gui_kelto", "demo.ui", "demo.ui", XMLFORMAT::BUILDER,
     [](XMLDATA &p) {
       p.AUTH = "Ada Example";
       // Quotes in the description must be doubled wherever it lands in a FreeBASIC string
       // literal.
       p.DESC = "Say \"hello\"";
       p.TYPENAME = "app";
       p.FLAGS |= KELTO_FOLDER | GUI_IN_CODE;
       p.MAINWINDOW = p.MAINWINDOWID = "win_main";
       cbt::SetIds(p, {"btn_ok", "ent-name", "lab_info", "spare_button_one",
                       "spare_button_two", "spare_button_three", "spare_button_four"});
       cbt::AddHandler(p, "on_win_main_destroy");
       cbt::AddHandler(p, "on-btn-ok-clicked");
     }},
    {"glade_global_gui", "demo.glade", "demo.glade", XMLFORMAT::LIBGLADE,
     [](XMLDATA &p) {
       p.GTKVERSION = "2.12";
       p.LICE = "MIT License";
       p.FLAGS |= GUI_IN_CODE;
       p.MAINWINDOW = p.MAINWINDOWID = "win_main";
       cbt::SetIds(p, {"btn-ok"});
       cbt::AddHandler(p, "on_btn_ok_clicked");
     }},
    {"glade_record_kelto", "demo.glade", "demo.glade", XMLFORMAT::LIBGLADE,
     [](XMLDATA &p) {
       // Neither a main window nor a callback is set here, so this case covers a project that has
       // none.
       p.TYPENAME = "ui";
       p.GTKVERSION = "3.0";
       p.LICE = "BSD 2-Clause License";
       p.FLAGS |= KELTO_FOLDER;
     }},
    {"builder_named_glade", "demo.ui", "demo.glade", XMLFORMAT::BUILDER,
     [](XMLDATA &p) {
       // The fixture is GtkBuilder XML copied as demo.glade, so EXT is .glade while FORMAT says
       // BUILDER. The golden files pin what is generated when the two disagree.
       p.MAINWINDOW = p.MAINWINDOWID = "win_main";
       cbt::AddHandler(p, "on_win_main_destroy");
     }},
};

TEST(CodeBasGenbas, BuilderGlobal) { RunCase(CASES[0]); }
TEST(CodeBasGenbas, BuilderRecordGuiKelto) { RunCase(CASES[1]); }
TEST(CodeBasGenbas, GladeGlobalGui) { RunCase(CASES[2]); }
TEST(CodeBasGenbas, GladeRecordKelto) { RunCase(CASES[3]); }
TEST(CodeBasGenbas, BuilderFileNamedGlade) { RunCase(CASES[4]); }

// A handler named like a path gets a callback file inside the project all
// the same: the file is named after its procedure, which holds no "/".
TEST(CodeBasGenbas, PathNamedCallbackStaysInTheFolder) {
  cbt::Env env;
  kt::TempDir dir;
  kt::MakeDirs(dir / "proj");
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), dir / "proj/demo.ui");
  XMLDATA &p = APP.PROJECT;
  p.PATH = dir / "proj";
  p.NAME = "demo";
  p.EXT = ".ui";
  p.FLAGS = XML_VALID | KELTO_FOLDER;
  cbt::AddHandler(p, "../../outside");
  cbt::AddHandler(p, "on_ok");
  env.Enter(p.PATH);
  APP.GENBAS();
  EXPECT_EQ(kt::ListDir(dir.path()), std::vector<std::string>{"proj"});
  EXPECT_EQ(kt::ListDir(dir / "proj/kelto"),
            (std::vector<std::string>{"______outside.bas", "demo_kelto.bas", "on_ok.bas"}));
  const std::string kelto = kt::ReadFile(dir / "proj/kelto/demo_kelto.bas");
  EXPECT_NE(kelto.find("  CASE \"../../outside\"\n    RETURN CAST(GCallback, @______outside)\n"), std::string::npos)
      << kelto;
  EXPECT_EQ(kelto.find("#INCLUDE \"../"), std::string::npos);
  const std::string log = env.Log();
  EXPECT_NE(log.find("Done!\n"), std::string::npos);
  EXPECT_FALSE(APP.FAILED) << log;
}

// A type name given after the scan (in the window) that the record's type or
// variable would share with a callback, an object, the binding or the
// program itself: the run says so in red and writes nothing.
TEST(CodeBasGenbas, TypeNameThatRepeatsANameIsRefused) {
  // FreeBASIC ignores case in names, so On_Ok meets the callback on_ok, and guistr meets GUIstr.
  // The last name, app, is the counter-check that must be accepted.
  for (const char *type : {"On_Ok", "btn", "win", "time_", "GtkWidget", "guistr", "app"}) {
    SCOPED_TRACE(type);
    cbt::Env env;
    kt::TempDir dir;
    XMLDATA &p = cbt::DemoProject(dir.path(), XML_VALID);
    p.TYPENAME = type;
    cbt::AddHandler(p, "on_ok");
    p.ROUTINES = {"on_ok"};
    cbt::SetIds(p, {"btn", "winData"});
    env.Enter(dir.path());
    APP.GENBAS();
    const bool refused = std::string(type) != "app";
    // Comparing the search result with refused covers both directions: the message must appear for
    // a refused name and must be absent for app.
    EXPECT_EQ(env.Log().find("This TYPE name cannot be used in FreeBASIC code: " + std::string(type) + "\n") !=
                  std::string::npos,
              refused)
        << env.Log();
    // A refused run leaves only the input file. An accepted one adds the main program, the
    // declarations module and the callback, which makes 4.
    EXPECT_EQ(kt::ListDir(dir.path()).size(), refused ? 1u : 4u);
    EXPECT_EQ(APP.FAILED, refused);
  }
}

// The names of libglade and of its in-code loader (its loop counter i) are
// the program's own in a libglade project: a type name that repeats one is
// refused there, in any case, and free in a GtkBuilder project.
TEST(CodeBasGenbas, TypeNameThatRepeatsLibgladesNamesIsRefused) {
  const struct {
    XMLFORMAT format;
    const char *type;
    bool refused;
  } cases[] = {
      {XMLFORMAT::LIBGLADE, "GladeInterface", true},
      {XMLFORMAT::LIBGLADE, "i", true},
      {XMLFORMAT::LIBGLADE, "GladeXML", true},
      {XMLFORMAT::BUILDER, "GladeInterface", false},
      {XMLFORMAT::BUILDER, "i", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.format == XMLFORMAT::LIBGLADE ? ", libglade" : ", GtkBuilder"));
    cbt::Env env;
    kt::TempDir dir;
    XMLDATA &p = cbt::DemoProject(dir.path(), XML_VALID);
    p.FORMAT = c.format;
    p.TYPENAME = c.type;
    env.Enter(dir.path());
    APP.GENBAS();
    EXPECT_EQ(env.Log().find("TYPE name cannot be used") != std::string::npos, c.refused) << env.Log();
    EXPECT_EQ(APP.FAILED, c.refused) << env.Log();
  }
}

TEST(CodeBasGenbas, SecondRunFromTheKeltoFolderKeepsOneMainProgram) {
  cbt::Env env;
  kt::TempDir dir;
  cbt::DemoProject(dir.path(), XML_VALID | KELTO_FOLDER);
  env.Enter(dir.path());
  APP.GENBAS();
  // The first run ends inside the kelto folder, so the second starts from there. If it wrote by
  // the current folder instead of the project path, a second demo.bas would turn up in kelto.
  EXPECT_EQ(CURRENTFOLDER(), dir / "kelto");
  APP.GENBAS();
  EXPECT_EQ(kt::ListDir(dir / "kelto"), std::vector<std::string>{"demo_kelto.bas"});
  EXPECT_EQ(kt::ListDir(dir.path()), (std::vector<std::string>{"demo.bas", "demo.ui", "kelto"}));
  EXPECT_FALSE(APP.FAILED);
}

TEST(CodeBasGenbas, KeltoFolderThatCannotBeMade) {
  cbt::Env env;
  kt::TempDir dir;
  // A plain file with the folder's name makes entering it fail with Not a directory. The module
  // then goes to the project folder, and the run still counts as failed.
  kt::WriteFile(dir / "kelto", "a file in the way\n");
  cbt::DemoProject(dir.path(), XML_VALID | KELTO_FOLDER);
  env.Enter(dir.path());
  APP.GENBAS();
  EXPECT_NE(env.Log().find("Cannot open folder " + (dir / "kelto") + ": Not a directory\n"), std::string::npos);
  EXPECT_TRUE(kt::Exists(dir / "demo_kelto.bas"));
  EXPECT_TRUE(APP.FAILED);
}

} // namespace
