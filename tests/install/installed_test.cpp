// End-to-end tests of the installed layout, without root: this build is
// installed with `cmake --install` into a temporary prefix, the tree is moved
// elsewhere, and the program is run there as a user would: a terminal run
// from a project folder, German messages, and a window run started from the
// desktop entry's Exec line, whose default settings go into the user's
// settings folder.
#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport.h"

namespace {

const std::string APPID = "org.example.kestrelgen";

// Sets (or with nullopt unsets) a variable of this process, and so of the
// programs it starts, while it lives.
class EnvVar {
public:
  EnvVar(const char *name, std::optional<std::string> value) : name_(name) {
    if (const char *old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  EnvVar(const EnvVar &) = delete;
  EnvVar &operator=(const EnvVar &) = delete;

private:
  const char *name_;
  std::optional<std::string> old_;
};

std::string Shell(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool Have(const std::string &tool) { return std::system(("command -v " + tool + " >/dev/null").c_str()) == 0; }

// The program's built-in icon: the bytes of the GdkPixdata stream in the
// source that the build generates for it.
std::vector<uint8_t> BuiltInIcon() {
  const std::string source = kt::ReadFile(KESTRELGEN_ICON_CPP);
  std::vector<uint8_t> bytes;
  const size_t start = source.find("= {");
  if (start == std::string::npos) return bytes;
  for (size_t p = source.find("0x", start); p != std::string::npos && p < source.find("};", start);
       p = source.find("0x", p + 2))
    bytes.push_back(static_cast<uint8_t>(std::stoi(source.substr(p + 2, 2), nullptr, 16)));
  return bytes;
}

// Every file below root, as paths relative to it, sorted.
void Files(const std::string &root, const std::string &rel, std::vector<std::string> &out) {
  for (const std::string &n : kt::ListDir(root + "/" + rel)) {
    const std::string path = rel.empty() ? n : rel + "/" + n;
    struct stat st;
    if (lstat((root + "/" + path).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) Files(root, path, out);
    else out.push_back(path);
  }
}
std::vector<std::string> Files(const std::string &root) {
  std::vector<std::string> out;
  Files(root, "", out);
  return out;
}

// This build installed into a temporary prefix and then moved to another
// name, so that nothing can depend on the prefix it was installed for.
class Installed : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string stage = tmp_ / "stage";
    const std::string command = "'" KESTRELGEN_CMAKE "' --install '" KESTRELGEN_BINARY_DIR "' --prefix '" +
                                stage + "' >'" + (tmp_ / "install.log") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << kt::ReadFile(tmp_ / "install.log");
    ASSERT_EQ(std::rename(stage.c_str(), root_.c_str()), 0);
  }
  std::string exe() const { return root_ + "/bin/Kestrelgen"; }

  kt::TempDir tmp_;
  std::string root_ = tmp_ / "moved";
};

} // namespace

TEST_F(Installed, EveryFileIsInItsPlace) {
  std::vector<std::string> expected = {
      "bin/Kestrelgen",
      "bin/kestrelgen",
      "share/applications/" + APPID + ".desktop",
      "share/doc/kestrelgen/COPYING",
      "share/doc/kestrelgen/Kestrelgen_ReadMe.txt",
      "share/locale/de/LC_MESSAGES/Kestrelgen.mo",
      "share/man/man1/Kestrelgen.1",
      "share/man/man1/kestrelgen.1",
      "share/metainfo/" + APPID + ".metainfo.xml",
  };
  // The window module, when the build makes one.
  if (*KESTRELGEN_WINDOW_MODULE) expected.push_back(KESTRELGEN_WINDOW_MODULE);
  for (const char *size : {"16", "22", "24", "32", "48", "64", "128", "256"})
    expected.push_back(std::string("share/icons/hicolor/") + size + "x" + size + "/apps/" + APPID + ".png");
  // The data folder holds the files of data/ as they are, nothing else.
  for (const std::string &n : kt::ListDir(KESTRELGEN_SOURCE_DIR "/data")) {
    if (n[0] == '.') continue;
    expected.push_back("share/kestrelgen/" + n);
    EXPECT_EQ(kt::ReadFile(root_ + "/share/kestrelgen/" + n), kt::ReadFile(KESTRELGEN_SOURCE_DIR "/data/" + n)) << n;
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Files(root_), expected);
  EXPECT_EQ(access(exe().c_str(), X_OK), 0);
  // The lower-case command and its manual page lead to the program's, by
  // names that survive the move of the tree.
  for (const auto &link : {std::pair<std::string, std::string>{"bin/kestrelgen", "Kestrelgen"},
                           {"share/man/man1/kestrelgen.1", "Kestrelgen.1"}}) {
    char to[256] = {};
    ASSERT_GT(readlink((root_ + "/" + link.first).c_str(), to, sizeof to - 1), 0) << link.first;
    EXPECT_EQ(std::string(to), link.second) << link.first;
  }
  kt::RunResult v = kt::Run(root_ + "/bin/kestrelgen", kt::RunOptions::Args({"--version"}));
  EXPECT_EQ(v.exitCode, 0) << v.output;
  EXPECT_NE(v.output.find("\nKestrelgen 3.0\n"), std::string::npos) << v.output;
  EXPECT_EQ(kt::ReadFile(root_ + "/share/doc/kestrelgen/Kestrelgen_ReadMe.txt"),
            kt::ReadFile(KESTRELGEN_SOURCE_DIR "/Kestrelgen_ReadMe.txt"));
}

TEST_F(Installed, IconsAreTheProgramsOwnPictureAtEverySize) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string png = root_ + "/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                            "/apps/" + APPID + ".png";
    GError *error = nullptr;
    GdkPixbuf *icon = gdk_pixbuf_new_from_file(png.c_str(), &error);
    ASSERT_NE(icon, nullptr) << png << ": " << (error ? error->message : "");
    EXPECT_EQ(gdk_pixbuf_get_width(icon), size);
    EXPECT_EQ(gdk_pixbuf_get_height(icon), size);
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
    if (size == 48) {
      // The menu's 48x48 icon is the window's icon, pixel for pixel.
      const std::vector<uint8_t> stream = BuiltInIcon();
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      GdkPixbuf *own = gdk_pixbuf_new_from_inline(static_cast<gint>(stream.size()), stream.data(), TRUE, nullptr);
      G_GNUC_END_IGNORE_DEPRECATIONS
      ASSERT_NE(own, nullptr) << KESTRELGEN_ICON_CPP;
      ASSERT_EQ(gdk_pixbuf_get_rowstride(own), gdk_pixbuf_get_rowstride(icon));
      EXPECT_EQ(std::memcmp(gdk_pixbuf_get_pixels(own), gdk_pixbuf_get_pixels(icon),
                            static_cast<size_t>(gdk_pixbuf_get_rowstride(own)) * 48),
                0);
      g_object_unref(own);
    }
    g_object_unref(icon);
  }
}

// A file manager offers the program for Glade files ("Open with") and hands
// it the file: the entry names their MIME types and runs the window with it.
TEST_F(Installed, DesktopEntryOpensGladeFilesInTheWindow) {
  const std::string entry = kt::ReadFile(root_ + "/share/applications/" + APPID + ".desktop");
  EXPECT_NE(entry.find("\nExec=kestrelgen --window %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=application/x-gtk-builder;application/x-glade;\n"), std::string::npos)
      << entry;
  if (!Have("desktop-file-validate")) GTEST_SKIP() << "needs desktop-file-validate (tools/packages.txt)";
  const std::string out =
      Shell("desktop-file-validate '" + root_ + "/share/applications/" + APPID + ".desktop' 2>&1; echo rc=$?");
  EXPECT_EQ(out, "rc=0") << out;
}

TEST_F(Installed, DesktopEntryMetadataAndManualPagePassTheirCheckers) {
  const struct {
    const char *tool, *command;
  } checks[] = {
      {"desktop-file-validate", "desktop-file-validate '%s/share/applications/org.example.kestrelgen.desktop'"},
      {"appstreamcli", "appstreamcli validate --no-net --pedantic '%s/share/metainfo/org.example.kestrelgen.metainfo.xml'"},
      // groff prints its warnings on standard error and still ends with 0.
      {"groff", "LC_ALL=C.UTF-8 groff -ww -man -z '%s/share/man/man1/Kestrelgen.1'"},
  };
  int ran = 0;
  for (const auto &c : checks) {
    if (!Have(c.tool)) continue;
    char command[1024];
    std::snprintf(command, sizeof command, c.command, root_.c_str());
    const std::string out = Shell(std::string(command) + " 2>&1; echo \"rc=$?\"");
    EXPECT_TRUE(out == "rc=0" || out == "✔ Validation was successful.\nrc=0") << c.tool << ":\n" << out;
    ++ran;
  }
  if (ran == 0) GTEST_SKIP() << "needs desktop-file-validate, appstreamcli or groff (tools/packages.txt)";
}

TEST_F(Installed, TerminalRunFromAProjectFolderFindsTheInstalledData) {
  kt::TempDir project, config;
  EnvVar xdg("XDG_CONFIG_HOME", config.path());
  // A real Glade file, with a project licence whose text comes from the data.
  kt::CopyFile(kt::CorpusFile("gtk-3-examples__builder.ui"), project / "demo.ui");
  kt::WriteFile(project / "Kestrelgen.ini", "ProgramLicense=MIT License\nKelto=0\n");
  const std::vector<std::string> before = Files(root_);

  kt::RunResult r = kt::Run(exe(), kt::RunOptions::Args({"demo.ui", "-x"}, project.path()));
  const std::string text = r.text();
  EXPECT_EQ(r.exitCode, 0) << text;
  EXPECT_NE(text.find("\nFolder " + root_ + "/share/kestrelgen\n"), std::string::npos) << text;
  EXPECT_NE(text.find("9 licenses found!"), std::string::npos) << text;
  EXPECT_NE(text.find("Signals2.def >> "), std::string::npos) << text;
  EXPECT_EQ(text.find("Cannot open folder"), std::string::npos) << text;
  EXPECT_NE(kt::ReadFile(project / "demo.bas").find("Permission is hereby granted, free of charge"),
            std::string::npos);
  EXPECT_TRUE(kt::Exists(project / "demo_kelto.bas"));
  EXPECT_TRUE(kt::Exists(project / "demo.pot")) << text;
  // The installed tree stays as installed; a terminal run keeps no defaults.
  EXPECT_EQ(Files(root_), before);
  EXPECT_EQ(kt::ListDir(config.path()), std::vector<std::string>{});
}

TEST_F(Installed, SpeaksGermanFromTheInstalledCatalogue) {
  kt::TempDir cwd;
  kt::RunOptions o = kt::RunOptions::Args({"-h"}, cwd.path());
  o.env = {"LANGUAGE=de"};
  const std::string text = kt::Run(exe(), o).text();
  EXPECT_EQ(text.rfind("\nWillkommen bei Kestrelgen(3.0)!\n", 0), 0u) << text;
}

namespace {

// Waits for the visible main window of the program with this executable path
// (tests run in parallel on one display) and ends it with Ctrl+Q. Gives the
// window's title, empty when none appeared.
std::string QuitWindow(const std::string &exe) {
  std::string window;
  for (int i = 0; i < 200 && window.empty(); ++i) {
    const std::string pid = Shell("pgrep -n -f -- '^" + exe + "' 2>/dev/null");
    if (!pid.empty())
      window = Shell("xdotool search --all --onlyvisible --pid " + pid +
                     " --name 'Kestrelgen\\(3\\.0\\)' 2>/dev/null | head -n 1");
    if (window.empty()) Shell("sleep 0.1");
  }
  if (window.empty()) return "";
  const std::string title = Shell("xdotool getwindowname " + window);
  Shell("sleep 0.5; xdotool key --window " + window + " ctrl+q 2>/dev/null");
  return title;
}

// The command of the desktop entry's Exec line, without its field codes.
std::vector<std::string> ExecLine(const std::string &desktop) {
  std::istringstream in(desktop);
  std::string line;
  std::vector<std::string> words;
  while (std::getline(in, line)) {
    if (line.rfind("Exec=", 0) != 0) continue;
    std::istringstream w(line.substr(5));
    std::string word;
    while (w >> word)
      if (word[0] != '%') words.push_back(word);
    break;
  }
  return words;
}

} // namespace

TEST_F(Installed, WindowFromTheMenuEntryKeepsItsDefaultsInTheUserSettingsFolder) {
  const char *display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (the test command runs ctest under xvfb-run)";
  if (!Have("xdotool") || !Have("pgrep")) GTEST_SKIP() << "needs xdotool and pgrep (tools/packages.txt)";
  const std::vector<std::string> exec = ExecLine(kt::ReadFile(root_ + "/share/applications/" + APPID + ".desktop"));
  ASSERT_FALSE(exec.empty());
  // The menu finds the program on the search path, in the installed bin/.
  const std::string program = root_ + "/bin/" + exec[0];
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << exec[0];

  kt::TempDir home;
  // With XDG_CONFIG_HOME, and without it in the home folder's .config.
  const struct {
    std::optional<std::string> xdg;
    std::string folder;
  } cases[] = {{home / "settings", home / "settings/kestrelgen"}, {std::nullopt, home / ".config/kestrelgen"}};
  for (const auto &c : cases) {
    kt::TempDir start;
    EnvVar homevar("HOME", home.path());
    EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
    kt::RunOptions o = kt::RunOptions::Args(std::vector<std::string>(exec.begin() + 1, exec.end()), start.path());
    o.display = true;
    o.timeoutMs = 40000;
    std::string title;
    std::thread driver([&] { title = QuitWindow(program); });
    kt::RunResult r = kt::Run(program, o);
    driver.join();
    EXPECT_EQ(title, "Kestrelgen(3.0): no XML file") << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(r.timedOut);
    const std::string ini = kt::ReadFile(c.folder + "/Kestrelgen.ini");
    // New defaults offer the start folder to the first file chooser.
    EXPECT_EQ(ini.rfind("LinuxPathName=" + start.path() + "\n", 0), 0u) << c.folder << "\n" << ini;
    EXPECT_EQ(kt::ListDir(root_ + "/bin"), (std::vector<std::string>{"Kestrelgen", "kestrelgen"}));
    EXPECT_EQ(kt::ListDir(start.path()), std::vector<std::string>{});
  }
}
