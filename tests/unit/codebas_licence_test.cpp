// Unit tests of the licence catalogue and the licence and description texts:
// the shipped licence files, the catalogue's entries and combo-box rows, and
// the prefixed lines appended to CODEBUF.
#include <regex>

#include "codebas_support.h"
#include "kelto/Kestrelgen_kelto_Gtk.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A program folder of its own with the given licence files in data/.
struct LicenceFolder {
  kt::TempDir dir;
  // Build this after the Env of the test: Env's constructor points APP.PROGDIR at the built
  // program, which would undo the setting made here, and Env's destructor is what puts the old
  // value back.
  explicit LicenceFolder(const Files &files = Files()) {
    kt::MakeDirs(dir / "data");
    for (const auto &f : files) kt::WriteFile(dir / ("data/" + f.first), f.second);
    APP.PROGDIR = dir.path();
  }
  // LOADLIZ runs with data/ as the current folder, and the caller's folder is entered again
  // afterwards. A failed ASSERT returns from Load only, so the test goes on, with an empty list if
  // the first chdir failed.
  void Load() {
    std::string here = CURRENTFOLDER();
    ASSERT_EQ(chdir((dir / "data").c_str()), 0);
    APP.LOADLIZ();
    ASSERT_EQ(chdir(here.c_str()), 0);
  }
};

TEST(CodeBasLicence, ShippedLicenceFiles) {
  cbt::Env env;
  cbt::LoadLicences();
  const std::vector<std::string> files =
      LISTFILES(std::string(KESTRELGEN_SOURCE_DIR) + "/data", "*.lic", true);
  EXPECT_GE(files.size(), 9u);
  // The list is keyed by the first line of each file. Two files with the same name line would
  // share one entry and make the count smaller than the number of files.
  EXPECT_EQ(APP.LIZLIST.AZ(), static_cast<int32_t>(files.size())) << "licence names must differ";
  for (const std::string &f : files) {
    const std::string text = kt::ReadFile(std::string(KESTRELGEN_SOURCE_DIR) + "/data/" + f);
    const std::vector<std::string> lines = TEXTLINES(text);
    ASSERT_GE(lines.size(), 2u) << f;
    // An entry is a four-byte row number followed by the file name. The row is 0 here because a
    // terminal run fills no combo box.
    EXPECT_EQ(APP.LIZLIST.REP(lines[0]), INT4(0) + f) << f;
    EXPECT_NE(lines[1], "") << f << ": the notice follows the name line";
    EXPECT_EQ(text.back(), '\n') << f;
    EXPECT_EQ(text.find('\r'), std::string::npos) << f;
    EXPECT_NE(env.Log().find(f + " >> " + lines[0] + "\n"), std::string::npos) << f;
  }
  EXPECT_NE(env.Log().find(std::to_string(files.size()) + " licenses found!\n\n"),
            std::string::npos);
  // The example project names a shipped licence.
  const std::string ini =
      kt::ReadFile(std::string(KESTRELGEN_SOURCE_DIR) + "/examples/notes/Kestrelgen.ini");
  const size_t at = ini.find("ProgramLicense=");
  ASSERT_NE(at, std::string::npos);
  // The key with its "=" is 15 characters long, so the value starts at at + 15. On a last line
  // without a line end find gives npos, and substr then takes the rest of the text.
  const std::string name = ini.substr(at + 15, ini.find('\n', at) - at - 15);
  // The first four bytes are the row number, so only a longer entry names a file.
  EXPECT_GT(APP.LIZLIST.REP(name).size(), 4u) << name;
}

TEST(CodeBasLicence, CatalogueEntriesInATerminalRun) {
  cbt::Env env;
  // Files a and b share a name although a has CR LF line ends, so the CR must not become part of
  // the key. File c has an empty name line, and d has another extension.
  LicenceFolder lf(Files{{"a.lic", "Alpha\r\nline\r\n"},
                    {"b.lic", "Alpha\nsecond file, same name\n"},
                    {"c.lic", "\nno name\n"},
                    {"d.txt", "Not a licence\n"}});
  lf.Load();
  EXPECT_EQ(APP.LIZLIST.AZ(), 1);
  const std::string v = APP.LIZLIST.REP("Alpha");
  // Either file may supply the one entry for Alpha; the test leaves open which one wins.
  EXPECT_TRUE(v == INT4(0) + "a.lic" || v == INT4(0) + "b.lic") << v;
  const std::string log = env.Log();
  EXPECT_NE(log.find(" >> Alpha\n"), std::string::npos);
  // A file with an empty name line is still logged, but it adds no entry: the total stays at 1.
  EXPECT_NE(log.find("c.lic >> \n"), std::string::npos);
  EXPECT_EQ(log.find("d.txt"), std::string::npos);
  EXPECT_NE(log.find("1 licenses found!\n\n"), std::string::npos);
  EXPECT_FALSE(APP.FAILED);
}

TEST(CodeBasLicence, CatalogueOfAnEmptyFolder) {
  cbt::Env env;
  LicenceFolder lf;
  lf.Load();
  EXPECT_EQ(APP.LIZLIST.AZ(), 0);
  EXPECT_EQ(env.Log(), "0 licenses found!\n\n");
}

TEST(CodeBasLicence, CatalogueRowsInAWindowRun) {
  // The skip leaves the test before Env or any GUI global has been touched, so there is nothing to
  // restore.
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  cbt::Env env;
  LicenceFolder lf(Files{{"a.lic", "Alpha\ntext\n"}});
  kt::WriteFile(lf.dir / "data/b.lic", "Alpha\nsame name\n");
  kt::WriteFile(lf.dir / "data/c.lic", "Gamma\ntext\n");
  GtkListStore *store = gtk_list_store_new(1, G_TYPE_STRING);
  GtkWidget *combo = gtk_combo_box_new_with_model(GTK_TREE_MODEL(store));
  // A new widget has a floating reference. Sinking it makes the test an owner, which the
  // g_object_unref at the end relies on. The store needs its own unref, as the combo box holds a
  // separate reference to it.
  g_object_ref_sink(combo);
  // Env does not save the GUI fields, so the test keeps the old pointers itself and puts them back
  // at the end.
  GObject *savedStore = GUI.ComboLiSto, *savedCombo = GUI.ComLiz;
  GUI.ComboLiSto = G_OBJECT(store);
  GUI.ComLiz = G_OBJECT(combo);
  APP.COMBO = GTK_COMBO_BOX(combo);
  // Env has set TERMINAL, so the window mode is switched on after it and for the load alone.
  APP.UIFLAGS = WINDOW;
  lf.Load();
  APP.UIFLAGS = TERMINAL;

  std::vector<std::string> rows;
  GtkTreeIter it;
  for (gboolean ok = gtk_tree_model_get_iter_first(GTK_TREE_MODEL(store), &it); ok;
       ok = gtk_tree_model_iter_next(GTK_TREE_MODEL(store), &it)) {
    gchar *s = nullptr;
    // The model hands out a copy of the string, which must be freed. An unset cell gives a null
    // pointer, stored as an empty string.
    gtk_tree_model_get(GTK_TREE_MODEL(store), &it, 0, &s, -1);
    rows.push_back(s ? s : "");
    g_free(s);
  }
  // Row 0 is "User defined"; every listed file takes a row, a repeated name too.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "User defined");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Alpha"), 2);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Gamma"), 1);
  // Three files give three rows but two entries, since both Alpha files fall on one key.
  EXPECT_EQ(APP.LIZLIST.AZ(), 2);
  // The entry carries the row of the name.
  for (const char *name : {"Alpha", "Gamma"}) {
    // Both bounds are asserted before the row is used as an index. Row 0 is refused because it
    // belongs to "User defined". For Alpha either of its two rows passes.
    const int32_t row = GETINT4(APP.LIZLIST.REP(name));
    ASSERT_GE(row, 1);
    ASSERT_LT(row, 4);
    EXPECT_EQ(rows[row], name);
  }
  GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
  // A combo box made from a model starts without a cell renderer, so the one counted here was
  // added during the load.
  EXPECT_EQ(g_list_length(cells), 1u);
  g_list_free(cells);

  // The application's pointer is cleared before the combo box is released, so it does not dangle.
  APP.COMBO = nullptr;
  GUI.ComboLiSto = savedStore;
  GUI.ComLiz = savedCombo;
  g_object_unref(combo);
  g_object_unref(store);
}

TEST(CodeBasLicence, LicenceTextUnderEachPrefix) {
  cbt::Env env;
  LicenceFolder lf(Files{{"t.lic", "Test licence\nFirst line\n\nThird line\n"}});
  lf.Load();
  APP.PROJECT.LICE = "Test licence";
  const std::string path = lf.dir / "data/t.lic";
  // The name line is dropped in each case. With "  " and "# " an empty line stays empty, without
  // the prefix. With "'< " and " '" every line goes through KELTO_ZEILE, so an empty line still
  // becomes a row that starts with the prefix.
  struct Case {
    std::string prefix, expected;
  } cases[] = {
      {"  ", "  First line\n\n  Third line\n"},
      {"# ", "# First line\n\n# Third line\n"},
      {"'< ", KELTO_ZEILE("'< First line", "") + KELTO_ZEILE("'< ", "") +
                  KELTO_ZEILE("'< Third line", "")},
      {" '", KELTO_ZEILE(" 'First line", "") + KELTO_ZEILE(" '", "") +
                 KELTO_ZEILE(" 'Third line", "")},
  };
  for (const Case &c : cases) {
    env.Clear();
    // The text put in first shows that LIZENSECODE appends to CODEBUF and does not replace it.
    CODEBUF = "start\n";
    LIZENSECODE(APP.PROJECT, c.prefix);
    EXPECT_EQ(CODEBUF, "start\n" + c.expected) << c.prefix;
    EXPECT_EQ(env.Log(), "File " + path + " >> Read!\n");
  }
  EXPECT_FALSE(APP.FAILED);
}

// Every shipped licence gets the project's year, author and program in its
// blanks; no blank is left. Without an author or synopsis the blank says
// what the project lacks.
TEST(CodeBasLicence, ShippedLicencesHaveTheirBlanksFilled) {
  cbt::Env env;
  cbt::LoadLicences();
  const struct {
    const char *file;
    std::vector<std::string> lines; // filled lines the text must hold
  } cases[] = {
      {"MIT.lic", {"Copyright (c) 2031 Ada Example"}},
      {"BSD-2-Clause.lic", {"Copyright (c) 2031 Ada Example"}},
      {"BSD-3-Clause.lic", {"Copyright (c) 2031 Ada Example"}},
      {"Apache-2.0.lic", {"Copyright 2031 Ada Example"}},
      {"GPL-2.0-or-later.lic", {"todo - A list of things to do", "Copyright (C) 2031  Ada Example"}},
      {"GPL-3.0-or-later.lic", {"todo - A list of things to do", "Copyright (C) 2031  Ada Example"}},
      {"LGPL-2.1-or-later.lic", {"todo - A list of things to do", "Copyright (C) 2031  Ada Example"}},
      {"LGPL-3.0-or-later.lic", {"todo - A list of things to do", "Copyright (C) 2031  Ada Example"}},
      {"MPL-2.0.lic", {}},
  };
  const std::vector<std::string> files =
      LISTFILES(std::string(KESTRELGEN_SOURCE_DIR) + "/data", "*.lic", true);
  EXPECT_EQ(files.size(), std::size(cases)) << "a shipped licence without a row here";
  // A blank: words in angle or square brackets (a web address in angle
  // brackets is none).
  const std::regex blank("<[A-Za-z' ]+[.]?>|\\[[A-Za-z ]+\\]");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = kt::ReadFile(std::string(KESTRELGEN_SOURCE_DIR) + "/data/" + c.file);
    // The licence is chosen by its name line, the key under which LoadLicences has listed it.
    APP.PROJECT.LICE = TEXTLINES(text)[0];
    APP.PROJECT.NAME = "todo";
    APP.PROJECT.DESC = "A list of things to do";
    APP.PROJECT.AUTH = "Ada Example";
    APP.PROJECT.YEAR = "2031";
    CODEBUF.clear();
    LIZENSECODE(APP.PROJECT, "  ");
    std::smatch m;
    EXPECT_FALSE(std::regex_search(CODEBUF, m, blank)) << m.str(0) << "\n" << CODEBUF;
    // The line end put before CODEBUF lets a match begin at the very first line. With the
    // two-blank prefix and the closing line end, only a whole line counts.
    for (const std::string &line : c.lines)
      EXPECT_NE(("\n" + CODEBUF).find("\n  " + line + "\n"), std::string::npos) << line << "\n" << CODEBUF;

    // No author, no synopsis, no year: each blank says what is missing.
    APP.PROJECT.AUTH.clear();
    APP.PROJECT.DESC.clear();
    APP.PROJECT.YEAR.clear();
    CODEBUF.clear();
    LIZENSECODE(APP.PROJECT, "  ");
    // The comparisons work both ways: MPL-2.0.lic, with no lines in its row, must not contain the
    // author or year message at all.
    const bool author = !c.lines.empty();
    EXPECT_EQ(CODEBUF.find("<author: the project names none yet>") != std::string::npos, author) << CODEBUF;
    EXPECT_EQ(CODEBUF.find("<year: the project names none yet>") != std::string::npos, author) << CODEBUF;
    EXPECT_EQ(CODEBUF.find("todo <a brief idea of what it does: the project has no synopsis yet>") !=
                  std::string::npos,
              c.lines.size() == 2)
        << CODEBUF;
  }
  EXPECT_FALSE(APP.FAILED) << env.Log();
}

TEST(CodeBasLicence, LicenceTextSpecialCases) {
  cbt::Env env;
  LicenceFolder lf(Files{{"n.lic", "Name only\n"}, {"e.lic", ""}, {"z.lic", "Zed\nlast line without end"}});
  lf.Load();
  XMLDATA &p = APP.PROJECT;

  // No licence chosen: the placeholder line, nothing logged.
  env.Clear();
  // The log was cleared just before, because Load has already written its catalogue lines there.
  CODEBUF.clear();
  LIZENSECODE(p, "'< ");
  EXPECT_EQ(CODEBUF, "'< Put your license here/Lizenz hier einfuegen.\n");
  EXPECT_EQ(env.Log(), "");

  // A name line alone appends nothing.
  p.LICE = "Name only";
  env.Clear();
  CODEBUF.clear();
  LIZENSECODE(p, "  ");
  EXPECT_EQ(CODEBUF, "");
  EXPECT_EQ(env.Log(), "File " + (lf.dir / "data/n.lic") + " >> Read!\n");

  // The last line counts without its line end.
  p.LICE = "Zed";
  CODEBUF.clear();
  LIZENSECODE(p, "# ");
  EXPECT_EQ(CODEBUF, "# last line without end\n");
  EXPECT_FALSE(APP.FAILED);

  // An empty licence file: the red message, nothing appended. The empty file
  // has no name, so it is reached through a hand-made entry.
  APP.LIZLIST.ADD("Empty", INT4(0) + "e.lic", 0);
  p.LICE = "Empty";
  env.Clear();
  CODEBUF.clear();
  LIZENSECODE(p, "  ");
  EXPECT_EQ(CODEBUF, "");
  // The message for the empty file stands between the path and the closing "Read!", because the
  // file was opened and read without an error.
  EXPECT_EQ(env.Log(), "File " + (lf.dir / "data/e.lic") + "\nEmpty file: " +
                           (lf.dir / "data/e.lic") + "\n >> Read!\n");

  // A licence that names no entry: reported with its name, nothing appended.
  p.LICE = "Gone licence";
  env.Clear();
  CODEBUF = "x\n";
  LIZENSECODE(p, "'< ");
  EXPECT_EQ(CODEBUF, "x\n");
  EXPECT_EQ(env.Log(), "License Gone licence >> Unknown license!\n");
  EXPECT_TRUE(APP.FAILED);

  // The licence file vanished after start-up.
  APP.FAILED = false;
  // FAILED was set by the unknown licence and has just been reset; otherwise the last check would
  // pass on the old value. The entry names a file that was never written, which looks the same to
  // LIZENSECODE as one deleted after loading.
  APP.LIZLIST.ADD("Vanished", INT4(0) + "v.lic", 0);
  p.LICE = "Vanished";
  env.Clear();
  CODEBUF = "x\n";
  LIZENSECODE(p, "'< ");
  EXPECT_EQ(CODEBUF, "x\n");
  EXPECT_EQ(env.Log(), "File " + (lf.dir / "data/v.lic") + " >> Cannot open file: No such file or directory\n");
  EXPECT_TRUE(APP.FAILED);
}

TEST(CodeBasLicence, DescriptionText) {
  cbt::Env env;
  kt::TempDir dir;
  XMLDATA &p = APP.PROJECT;
  // The current folder is not changed in this test, so the description file is found through PATH
  // and NAME, as demo.desc in the temporary folder.
  p.PATH = dir.path();
  p.NAME = "demo";

  CODEBUF = "x\n";
  DESCRIPTIONCODE(p, "'< ");
  EXPECT_EQ(CODEBUF, "x\n") << "no description file";
  // A missing description file is no error: unlike a missing licence file it is not even logged.
  EXPECT_EQ(env.Log(), "");

  kt::WriteFile(dir / "demo.desc", "");
  DESCRIPTIONCODE(p, "  ");
  EXPECT_EQ(CODEBUF, "x\n") << "empty description file";

  // The expected texts hold no CR, so the CR LF ends must be reduced to plain line ends, while the
  // two-byte UTF-8 character passes unchanged.
  kt::WriteFile(dir / "demo.desc", "Line one\r\n\r\nLine \xC3\xBC three\n");
  CODEBUF.clear();
  DESCRIPTIONCODE(p, "  ");
  EXPECT_EQ(CODEBUF, "  Line one\n\n  Line \xC3\xBC three\n");
  CODEBUF.clear();
  // The calls since the file was created have logged too, so the log is cleared to compare the
  // entry of one call exactly.
  env.Clear();
  DESCRIPTIONCODE(p, "'< ");
  EXPECT_EQ(CODEBUF, KELTO_ZEILE("'< Line one", "") + KELTO_ZEILE("'< ", "") +
                         KELTO_ZEILE("'< Line \xC3\xBC three", ""));
  EXPECT_EQ(env.Log(), "File " + (dir / "demo.desc") + " >> Read!\n");
}

} // namespace
