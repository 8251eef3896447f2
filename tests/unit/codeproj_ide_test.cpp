// Tests of the editor project files (Geany, FB-IDE, FBEdit, JellyFish): their
// text for the switches and empty fields, their line ends, Geany's file as
// GLib's key-file parser reads it, and files that exist already.
#include <glib.h>

#include "codeproj_support.h"

using projtest::ProjFiles;

namespace {

struct IdeCase {
  const char *golden;     // below tests/golden/projfiles/
  void (*writer)(const XMLDATA &);
  const char *file;       // the file the writer writes
  uint32_t flags;         // switches beside TERMINAL
  bool emptyDesc;
};

const IdeCase IDECASES[] = {
    {"demo.geany", GEANYCODE, "demo.geany", 0, false},
    {"demo_nodesc.geany", GEANYCODE, "demo.geany", WIN, true},
    {"demo.fbide.fbp", FBIDECODE, "demo.fbide.fbp", 0, false},
    {"demo_win.fbide.fbp", FBIDECODE, "demo.fbide.fbp", WIN | RC, false},
    {"demo.fbp", FBEDITCODE, "demo.fbp", 0, false},
    {"demo_win.fbp", FBEDITCODE, "demo.fbp", WIN, false},
    {"demo_nodesc.fbp", FBEDITCODE, "demo.fbp", 0, true},
    {"demo.jfp", JELLYCODE, "demo.jfp", 0, false},
    {"demo_win.jfp", JELLYCODE, "demo.jfp", WIN, false},
};

} // namespace

TEST_F(ProjFiles, IdeFilesMatchTheirGoldenText) {
  // A fixed project folder (with a blank) keeps Geany's paths stable; the
  // writers write into the current folder whatever PATH says.
  p.PATH = "/home/jane/My Projects/demo";
  for (const IdeCase &c : IDECASES) {
    SCOPED_TRACE(c.golden);
    std::remove(c.file);
    APP.UIFLAGS = TERMINAL | c.flags;
    p.DESC = c.emptyDesc ? "" : "A small demo";
    c.writer(p);
    std::string text = File(c.file);
    kt::ExpectGolden(text, std::string("projfiles/") + c.golden);
    EXPECT_EQ(Log(), std::string("File ") + c.file + " >> Written!\n");
    // Line ends: LF for Geany, CR LF (and no bare LF) for the others.
    bool crlf = c.writer != GEANYCODE;
    size_t lf = 0, crlfs = 0;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') ++lf, crlfs += (i > 0 && text[i - 1] == '\r');
    EXPECT_GT(lf, 10u);
    EXPECT_EQ(crlfs, crlf ? lf : 0u);
    EXPECT_EQ(text.back(), '\n');
  }
  EXPECT_FALSE(APP.FAILED);
}

TEST_F(ProjFiles, GeanyFileLoadsWithGLibInAFolderWithBlanks) {
  const std::string folder = tmp / "My Project folder";
  kt::MakeDirs(folder);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  p.PATH = folder;
  p.DESC = "";
  GEANYCODE(p);
  const std::string file = folder + "/demo.geany";
  ASSERT_TRUE(kt::Exists(file));

  GKeyFile *kf = g_key_file_new();
  GError *err = nullptr;
  ASSERT_TRUE(g_key_file_load_from_file(kf, file.c_str(), G_KEY_FILE_NONE, &err))
      << (err ? err->message : "");
  auto get = [&](const char *group, const char *key) {
    gchar *v = g_key_file_get_string(kf, group, key, nullptr);
    std::string s = v ? v : "<missing>";
    g_free(v);
    return s;
  };
  EXPECT_EQ(get("project", "name"), "demo");
  EXPECT_EQ(get("project", "base_path"), folder);
  EXPECT_EQ(get("project", "description"), "");
  EXPECT_EQ(get("project", "run_cmd"), "\"./demo\"");
  EXPECT_EQ(get("files", "FILE_NAME_0"), "0;FreeBasic;0;16;1;1;1;" + folder + "/demo.bas;0;2");
  EXPECT_EQ(g_key_file_get_integer(kf, "indentation", "indent_width", nullptr), 2);
  EXPECT_EQ(g_key_file_get_integer(kf, "long line marker", "long_line_column", nullptr), 72);
  EXPECT_EQ(get("build-menu", "EX_00_LB"), "_Run project");
  EXPECT_EQ(get("build-menu", "FreeBasicFT_00_CM"), "fbc -exx -w all -export \"demo.bas\"");
  EXPECT_EQ(get("build-menu", "filetypes"), "FreeBasic;");
  g_key_file_free(kf);
}

TEST_F(ProjFiles, ExistingProjectFilesAreLeftAlone) {
  struct {
    void (*writer)(const XMLDATA &);
    const char *file;
  } writers[] = {{READMECODE, "readme.txt"},    {MAKECODE, "makefile"},
                 {GEANYCODE, "demo.geany"},     {FBIDECODE, "demo.fbide.fbp"},
                 {FBEDITCODE, "demo.fbp"},      {JELLYCODE, "demo.jfp"},
                 {WINRCCODE, "demo.rc"}};
  APP.UIFLAGS = TERMINAL | MAKE | README | GEANY | FBIDE | FBEDIT | JELLY | WIN | RC;
  for (auto &w : writers) {
    SCOPED_TRACE(w.file);
    const std::string mine = std::string("the user's own ") + w.file + "\r\n";
    kt::WriteFile(tmp / w.file, mine);
    w.writer(p);
    EXPECT_EQ(File(w.file), mine);
  }
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(kt::ListDir(tmp.path()).size(), 7u); // no temporary files left
}

TEST_F(ProjFiles, FailedWriteIsReportedAndLeavesNothing) {
  // A folder that was removed while current: nothing can be created in it.
  const std::string gone = tmp / "gone";
  kt::MakeDirs(gone);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  JELLYCODE(p);
  EXPECT_EQ(Log(), "File demo.jfp >> Cannot open file: No such file or directory\n");
  EXPECT_TRUE(APP.FAILED);
}
