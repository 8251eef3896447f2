// Unit tests of the two layouts: which folders the program takes its data,
// translations, guide and default settings from, beside its executable or in
// an installed tree; the user's settings folder; and the window start, the
// save of the default parameters, the help and the first file chooser of an
// installed program.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "testsupport.h"
#include "window_fixture.h"
#include "xml_support.h"

// The installed folders below the prefix as this build installs them.
#ifndef KESTRELGEN_LAYOUT_BINDIR
#define KESTRELGEN_LAYOUT_BINDIR "bin"
#define KESTRELGEN_LAYOUT_DATADIR "share/kestrelgen"
#define KESTRELGEN_LAYOUT_LOCALEDIR "share/locale"
#define KESTRELGEN_LAYOUT_DOCDIR "share/doc/kestrelgen"
#define KESTRELGEN_LAYOUT_MODULEDIR "lib/kestrelgen"
#endif

namespace {

using kt::EnvVar;

// An installed tree in a temporary folder: ROOT/bin for the program, the
// data, translations and guide under ROOT/share, and a user's settings
// folder (not made yet) that XDG_CONFIG_HOME points to.
struct InstalledTree {
  kt::TempDir root;
  std::string bin = root / KESTRELGEN_LAYOUT_BINDIR;
  std::string data = root / KESTRELGEN_LAYOUT_DATADIR;
  std::string guide = root / KESTRELGEN_LAYOUT_DOCDIR;
  std::string config = root / "home/config";
  EnvVar xdg{"XDG_CONFIG_HOME", config};
  InstalledTree() {
    kt::MakeDirs(bin);
    kt::MakeDirs(data);
    kt::MakeDirs(guide);
  }
};

bool IsFolder(const std::string &path, mode_t *mode = nullptr) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (mode) *mode = st.st_mode & 0777;
  return true;
}

} // namespace

TEST(Layout, FoldersFollowTheTreeAroundTheProgram) {
  EnvVar xdg("XDG_CONFIG_HOME", "/settings");
  // Which folders exist below the temporary root; the program is in ROOT/bin.
  const struct {
    const char *what;
    bool beside, installed;
    bool expectInstalled;
  } cases[] = {
      {"build folder: data/ beside the program", true, false, false},
      {"installed: the data folder relative to the program", false, true, true},
      {"both: the folder beside the program wins", true, true, false},
      {"neither: beside, so that the missing folder is reported there", false, false, false},
  };
  for (const auto &c : cases) {
    kt::TempDir root;
    const std::string bin = root / KESTRELGEN_LAYOUT_BINDIR;
    kt::MakeDirs(bin);
    if (c.beside) kt::MakeDirs(bin + "/data");
    if (c.installed) kt::MakeDirs(root / KESTRELGEN_LAYOUT_DATADIR);
    EXPECT_EQ(INSTALLEDLAYOUT(bin), c.expectInstalled) << c.what;
    if (c.expectInstalled) {
      EXPECT_EQ(DATAFOLDER(bin), root / KESTRELGEN_LAYOUT_DATADIR) << c.what;
      EXPECT_EQ(LOCALEFOLDER(bin), root / KESTRELGEN_LAYOUT_LOCALEDIR) << c.what;
      EXPECT_EQ(GUIDEFOLDER(bin), root / KESTRELGEN_LAYOUT_DOCDIR) << c.what;
      EXPECT_EQ(MODULEFOLDER(bin), root / KESTRELGEN_LAYOUT_MODULEDIR) << c.what;
      EXPECT_EQ(DEFAULTSFOLDER(bin, false), "/settings/kestrelgen") << c.what;
      EXPECT_EQ(DEFAULTSLASTFOLDER(bin, "/started/here"), "/started/here") << c.what;
    } else {
      EXPECT_EQ(DATAFOLDER(bin), bin + "/data") << c.what;
      EXPECT_EQ(LOCALEFOLDER(bin), bin + "/locale") << c.what;
      EXPECT_EQ(GUIDEFOLDER(bin), bin) << c.what;
      EXPECT_EQ(MODULEFOLDER(bin), bin) << c.what;
      EXPECT_EQ(DEFAULTSFOLDER(bin, false), bin) << c.what;
      EXPECT_EQ(DEFAULTSLASTFOLDER(bin, "/started/here"), bin) << c.what;
    }
  }
}

TEST(Layout, UserConfigFolderFromXdgConfigHomeOrHome) {
  // Without a HOME (unset or empty) the home is the user's in the password
  // database, never the root folder.
  const passwd *pw = getpwuid(getuid());
  ASSERT_TRUE(pw && pw->pw_dir && *pw->pw_dir);
  const std::string own = pw->pw_dir;
  const struct {
    std::optional<std::string> home, xdg;
    std::string expected;
  } cases[] = {
      {std::string("/home/ann"), std::string("/home/ann/settings"), "/home/ann/settings"},
      {std::string("/home/ann"), std::nullopt, "/home/ann/.config"},
      {std::string("/home/ann"), std::string(""), "/home/ann/.config"},
      {std::string("/home/ann"), std::string("relative/settings"), "/home/ann/.config"}, // not absolute: ignored
      {std::string(""), std::nullopt, own + "/.config"},
      {std::nullopt, std::nullopt, own + "/.config"},
      {std::string(""), std::string("/x/settings"), "/x/settings"},
  };
  for (const auto &c : cases) {
    EnvVar home("HOME", c.home);
    EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(USERCONFIGFOLDER(), c.expected)
        << "HOME " << (c.home ? *c.home : "(unset)") << ", XDG_CONFIG_HOME " << (c.xdg ? *c.xdg : "(unset)");
  }
}

TEST(Layout, DefaultsFolderIsMadeOnlyWhenAskedAndOnlyWhenInstalled) {
  InstalledTree t;
  const std::string folder = t.config + "/kestrelgen";
  EXPECT_EQ(DEFAULTSFOLDER(t.bin, false), folder);
  EXPECT_FALSE(IsFolder(t.config));
  EXPECT_EQ(DEFAULTSFOLDER(t.bin, true), folder);
  mode_t mode = 0;
  ASSERT_TRUE(IsFolder(folder, &mode)); // with its missing parents
  EXPECT_EQ(mode, 0700u);

  // Beside the program nothing is made anywhere.
  kt::TempDir build;
  kt::MakeDirs(build / "data");
  EXPECT_EQ(DEFAULTSFOLDER(build.path(), true), build.path());
  EXPECT_EQ(kt::ListDir(build.path()), std::vector<std::string>{"data"});
}

TEST(Layout, InstalledWindowStartKeepsTheDefaultsInTheUserFolder) {
  InstalledTree t;
  xt::LoadSession s;
  s.ui.PROGDIR = t.bin;
  s.ui.UIFLAGS = WINDOW;
  const std::string folder = t.config + "/kestrelgen";
  std::string out = s.Load("");
  EXPECT_EQ(out, "Folder " + folder + "\nKestrelgen.ini >> not there yet (new)\n"
                 "Setting default values!\nKestrelgen.ini >> Written!\n");
  EXPECT_EQ(kt::ListDir(t.bin), std::vector<std::string>{}); // nothing beside the program
  const std::string ini = kt::ReadFile(folder + "/Kestrelgen.ini");
  // The last project folder of new defaults: where the program was started.
  EXPECT_EQ(ini.rfind("LinuxPathName=" + s.ui.STARTDIR + "\n", 0), 0u) << ini;
  EXPECT_EQ(s.P().PATH, s.ui.STARTDIR);
  EXPECT_FALSE(s.ui.FAILED);

  // The next start reads them from there.
  kt::WriteFile(folder + "/Kestrelgen.ini", "LinuxPathName=/work/last\nAuthorName=Ann\n");
  out = s.Load("");
  EXPECT_EQ(out, "Folder " + folder + "\nKestrelgen.ini >> Read!\n");
  EXPECT_EQ(s.P().PATH, "/work/last");
  EXPECT_EQ(s.P().AUTH, "Ann");
}

namespace {

// The window of an installed program: APP's program folder in an installed
// tree, started from a folder of its own.
class InstalledWindow : public kw::Window {
protected:
  void SetUp() override {
    kw::Window::SetUp();
    if (IsSkipped()) return;
    progdir_ = APP.PROGDIR;
    startdir_ = APP.STARTDIR;
    APP.PROGDIR = tree_.bin;
    APP.STARTDIR = start_.path();
  }
  void TearDown() override {
    APP.PROGDIR = progdir_;
    APP.STARTDIR = startdir_;
    kw::Window::TearDown();
  }
  static std::string Cwd() { return CURRENTFOLDER(); }

  InstalledTree tree_;
  kt::TempDir start_;
  std::string progdir_, startdir_;
};

} // namespace

TEST_F(InstalledWindow, FirstFileChooserOpensInTheStartFolder) {
  APP.PROJECT.INIT("", &APP); // the window start: new default settings
  std::string folder;
  int waits = 0;
  gpointer chooser = nullptr; // a weak pointer: null once the dialog is gone
  kw::DialogAnswer answer(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget *dlg) {
    if (!chooser) {
      chooser = dlg;
      g_object_add_weak_pointer(G_OBJECT(dlg), &chooser);
    }
    gchar *f = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dlg));
    folder = f ? f : "";
    g_free(f);
    // The chooser takes up its folder in the background; ask again later.
    if (folder.empty() && ++waits < 100) return;
    gtk_dialog_response(GTK_DIALOG(dlg), GTK_RESPONSE_CANCEL);
  });
  on_ActLoad_activate(GTK_ACTION(kw::Obj("action4")), nullptr);
  EXPECT_TRUE(answer.answered());
  EXPECT_EQ(folder, start_.path());
  // The chooser writes its settings (gtk-2.0/gtkfilechooser.ini in the user's
  // folder, here the tree's) as it goes, which may be after its background
  // work has ended: wait for that, so that nothing is written into the tree
  // once it is removed.
  for (int i = 0; chooser && i < 1000; ++i) {
    while (gtk_events_pending()) gtk_main_iteration();
    if (chooser) g_usleep(10000);
  }
  EXPECT_EQ(chooser, nullptr) << "the file chooser is still there";
  if (chooser) g_object_remove_weak_pointer(G_OBJECT(chooser), &chooser);
}

TEST_F(InstalledWindow, SaveDefaultParametersWritesIntoTheUserFolder) {
  const std::string folder = tree_.config + "/kestrelgen";
  APP.PROJECT.PATH = start_.path();
  APP.SET();
  gtk_entry_set_text(GTK_ENTRY(GUI.EntName), "Default Author");
  on_MnuSaPa_activate(GTK_MENU_ITEM(kw::Obj("GtkImageMenuItem2")), nullptr);
  EXPECT_EQ(Cwd(), folder);
  EXPECT_EQ(kw::ViewText().rfind("Save parameters\n\nFolder " + folder + "\n", 0), 0u) << kw::ViewText();
  EXPECT_NE(kt::ReadFile(folder + "/Kestrelgen.ini").find("AuthorName=Default Author\n"), std::string::npos);
  EXPECT_EQ(kt::ListDir(tree_.bin), std::vector<std::string>{});
}

TEST_F(InstalledWindow, HelpShowsTheGuideFromTheDocumentationFolder) {
  kt::WriteFile(tree_.guide + "/Kestrelgen_ReadMe.txt", "Installed guide\n");
  on_MnuHelp_activate(GTK_MENU_ITEM(kw::Obj("GtkImageMenuItem8")), nullptr);
  EXPECT_EQ(kw::ViewText().rfind("Help function\n\nFolder " + tree_.guide +
                                     "\nKestrelgen_ReadMe.txt:\n\nInstalled guide\nCommand-line-help\n\n",
                                 0),
            0u)
      << kw::ViewText();
}
