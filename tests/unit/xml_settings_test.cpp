// Unit tests of the settings file: taking values out of its text (keys count
// only at the start of a line), reading it in project and defaults mode,
// writing it completely or not at all, and reading back what was written.
#include <gtest/gtest.h>

#include <unistd.h>

#include "testsupport.h"
#include "xml_support.h"

namespace {

// A session whose current folder is a fresh temporary folder.
struct IniSession : xt::Session {
  kt::TempDir dir;
  IniSession() {
    if (chdir(dir.path().c_str()) != 0) ADD_FAILURE() << "chdir";
    ui.STARTDIR = "/start";
  }
  void Ini(const std::string &text) { kt::WriteFile(dir / "Kestrelgen.ini", text); }
};

} // namespace

TEST(XmlSettings, KeysCountOnlyAtTheStartOfALine) {
  const std::string text =
      "AuthorWebsite=http://x.org/?Make=1&AuthorName=Eve\n"
      "LinuxPathName=/p/WindWidth=9\r\n"
      "AuthorName=Ann\n"
      "Make=0\n";
  std::string web, auth = "old", path, missing = "keep";
  XMLDATA::FINDSTR(text, "AuthorWebsite=", web);
  XMLDATA::FINDSTR(text, "AuthorName=", auth);
  XMLDATA::FINDSTR(text, "LinuxPathName=", path);
  XMLDATA::FINDSTR(text, "TypeName=", missing);
  EXPECT_EQ(web, "http://x.org/?Make=1&AuthorName=Eve");
  EXPECT_EQ(auth, "Ann");
  EXPECT_EQ(path, "/p/WindWidth=9"); // up to the carriage return
  EXPECT_EQ(missing, "keep");
  uint32_t make = 7, width = 5;
  XMLDATA::FINDUIN(text, "Make=", make);
  XMLDATA::FINDUIN(text, "WindWidth=", width);
  EXPECT_EQ(make, 0u);
  EXPECT_EQ(width, 5u); // only inside another value: not found
  // Numbers: blanks skipped, sign, digits; no digits gives 0.
  const struct {
    const char *text;
    uint32_t value;
  } nums[] = {{"N=800\n", 800}, {"N=  42x\n", 42}, {"N=\n", 0}, {"N=abc", 0}, {"N=-1", 0xFFFFFFFFu}};
  for (const auto &c : nums) {
    uint32_t v = 99;
    XMLDATA::FINDUIN(c.text, "N=", v);
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(XmlSettings, ProjectModeChangesOnlyWhatTheFileHolds) {
  IniSession s;
  XMLDATA &m = s.P();
  m.AUTH = "a";
  m.VERS = "1.0";
  m.GTKVERSION = "2.16";
  m.FLAGS = I18N | KELTO_FOLDER;
  s.ui.UIFLAGS |= MAKE;
  s.Ini("AuthorName=X\n");
  s.Take();
  m.READINI(0);
  EXPECT_EQ(s.Take(), "Kestrelgen.ini >> Read!\n");
  EXPECT_EQ(m.AUTH, "X");
  EXPECT_EQ(m.VERS, "1.0");
  EXPECT_EQ(m.GTKVERSION, "2.16");
  EXPECT_EQ(m.FLAGS, I18N | KELTO_FOLDER);
  EXPECT_TRUE(s.ui.UIFLAGS & MAKE);

  // Values keep their blanks; versions are normalised; numbers and switches.
  s.Ini("ProgramVersion= 1.0 \nGtkVersion=2.16.0\nWindWidth=800\nWindHeight=600\n"
        "Glade=1\nI18N=0\nReadMe=1\nRc=1\nMake=2\nTypeName=GUI\nProgramLicense=GPLv3\n"
        "LinuxPathName=/l\nWinPathName=C:\\w\nAuthorEmail=e@x\nAuthorWebsite=w\n"
        "ProgramSynopsis=s\n");
  m.READINI(0);
  EXPECT_EQ(m.VERS, " 1.0 ");
  EXPECT_EQ(m.GTKVERSION, "2.16");
  EXPECT_EQ(s.ui.WINW, 800);
  EXPECT_EQ(s.ui.WINH, 600);
  EXPECT_EQ(m.FLAGS, GUI_IN_CODE | KELTO_FOLDER);
  EXPECT_EQ(s.ui.UIFLAGS & (MAKE | README | RC | GEANY), README | RC);
  EXPECT_EQ(m.TYPENAME, "GUI");
  EXPECT_EQ(m.LICE, "GPLv3");
  EXPECT_EQ(m.LINUXPATH, "/l");
  EXPECT_EQ(m.WINPATH, "C:\\w");
  EXPECT_EQ(m.MAIL + m.WEBS + m.DESC, "e@xws");
}

TEST(XmlSettings, SwitchesAndVersions) {
  const struct {
    const char *line;
    bool kelto;
  } switches[] = {{"Kelto=1\n", true}, {"Kelto=0\n", false}, {"Kelto=yes\n", false},
                  {"Kelto=\n", false}, {"Other=1\n", true} /* missing: kept */,
                  {"Kelto= +01x\n", true}, {"Kelto=10\n", false}, {"Kelto=-1\n", false},
                  // 1 in 32 bits, but not the integer 1
                  {"Kelto=4294967297\n", false}, {"Kelto=-4294967295\n", false}};
  for (const auto &c : switches) {
    IniSession s;
    s.P().FLAGS = KELTO_FOLDER;
    s.Ini(c.line);
    s.P().READINI(0);
    EXPECT_EQ((s.P().FLAGS & KELTO_FOLDER) != 0, c.kelto) << c.line;
  }
  const struct {
    const char *line, *version;
  } versions[] = {{"GtkVersion=2.16.0\n", "2.16"}, {"GtkVersion=1.0\n", "2.8"},
                  {"GtkVersion=\n", ""}, {"GtkVersion=3.0\n", "3"}};
  for (const auto &c : versions) {
    IniSession s;
    s.P().GTKVERSION = "2.20";
    s.Ini(c.line);
    s.P().READINI(0);
    EXPECT_EQ(s.P().GTKVERSION, c.version) << c.line;
  }
}

TEST(XmlSettings, ValuesKeepTheirQuotes) {
  // Values are stored without quoting, so quotes are part of the value.
  const struct {
    const char *line;
    std::string XMLDATA::*field;
    const char *value;
  } cases[] = {{"AuthorName=\"Jo\"\n", &XMLDATA::AUTH, "\"Jo\""},
               {"ProgramVersion='1.0'\n", &XMLDATA::VERS, "'1.0'"},
               {"TypeName=\"\"\n", &XMLDATA::TYPENAME, "\"\""},
               {"ProgramLicense=\"GPL\r\n", &XMLDATA::LICE, "\"GPL"},
               {"LinuxPathName=\"/my projects\"\n", &XMLDATA::LINUXPATH, "\"/my projects\""}};
  for (const auto &c : cases) {
    IniSession s;
    s.Ini(c.line);
    s.P().READINI(0);
    EXPECT_EQ(s.P().*c.field, c.value) << c.line;
  }
}

TEST(XmlSettings, MissingProjectFileChangesNothing) {
  IniSession s;
  s.P().AUTH = "a";
  s.Take();
  s.P().READINI(0);
  EXPECT_EQ(s.Take(), "Kestrelgen.ini >> not there yet (new)\n");
  EXPECT_EQ(s.P().AUTH, "a");
  EXPECT_FALSE(s.ui.FAILED);
  EXPECT_FALSE(kt::Exists(s.dir / "Kestrelgen.ini"));
}

TEST(XmlSettings, SaveWritesTheTwentyThreeLinesAndReadsBack) {
  IniSession s;
  XMLDATA &m = s.P();
  m.PATH = "/proj";
  m.WINPATH = "W";
  s.ui.WINW = 640;
  s.ui.WINH = 480;
  m.AUTH = "Ann \"A\" Example";
  m.MAIL = "ann@example.org";
  m.WEBS = "http://example.org/?Make=1";
  m.DESC = "A demo";
  m.VERS = "1.2";
  m.TYPENAME = "GUI";
  m.GTKVERSION = "2.16";
  m.LICE = "GPLv3";
  m.FLAGS = I18N | GUI_IN_CODE;
  s.ui.UIFLAGS |= MAKE | JELLY | RC;
  s.Take();
  EXPECT_TRUE(m.SAVEINI());
  EXPECT_EQ(s.Take(), "Kestrelgen.ini >> Written!\n");
  EXPECT_EQ(m.LINUXPATH, "/proj");
  EXPECT_EQ(kt::ReadFile(s.dir / "Kestrelgen.ini"),
            "LinuxPathName=/proj\nWinPathName=W\nWindWidth=640\nWindHeight=480\n"
            "AuthorName=Ann \"A\" Example\nAuthorEmail=ann@example.org\n"
            "AuthorWebsite=http://example.org/?Make=1\nProgramSynopsis=A demo\n"
            "ProgramVersion=1.2\nTypeName=GUI\nGtkVersion=2.16\nI18N=1\n"
            "ProgramLicense=GPLv3\nGlade=1\nKelto=0\nMake=1\nReadMe=0\nGeany=0\n"
            "FbIde=0\nFbEdit=0\nJelly=1\nWin=0\nRc=1\n");

  // A second model reads the same values back.
  IniSession t;
  if (chdir(s.dir.path().c_str()) != 0) FAIL();
  t.P().FLAGS = KELTO_FOLDER;
  t.P().READINI(0);
  EXPECT_EQ(t.P().LINUXPATH, "/proj");
  EXPECT_EQ(t.P().AUTH, m.AUTH);
  EXPECT_EQ(t.P().WEBS, m.WEBS);
  EXPECT_EQ(t.P().VERS + t.P().TYPENAME + t.P().GTKVERSION + t.P().LICE, "1.2GUI2.16GPLv3");
  EXPECT_EQ(t.P().FLAGS, I18N | GUI_IN_CODE);
  EXPECT_EQ(t.ui.UIFLAGS & ~TERMINAL, MAKE | JELLY | RC); // the address set no Make twice
  EXPECT_EQ(t.ui.WINW, 640);
}

TEST(XmlSettings, FailedSaveIsReportedAndKeepsTheModel) {
  IniSession s;
  kt::MakeDirs(s.dir / "Kestrelgen.ini"); // a folder in the way
  s.P().PATH = "/proj";
  s.P().LINUXPATH = "/before";
  s.Take();
  EXPECT_FALSE(s.P().SAVEINI());
  EXPECT_EQ(s.Take(), "Kestrelgen.ini >> Cannot open file: Is a directory\n");
  EXPECT_TRUE(s.ui.FAILED);
  EXPECT_EQ(s.P().LINUXPATH, "/before");
  EXPECT_EQ(kt::ListDir(s.dir.path()), std::vector<std::string>{"Kestrelgen.ini"}); // no leftovers
}

TEST(XmlSettings, DefaultsModeWritesTheDefaultFile) {
  IniSession s;
  XMLDATA &m = s.P();
  m.PATH = s.dir.path();
  m.AUTH = "a";
  m.WINPATH = "keep";
  m.FLAGS = GUI_IN_CODE;
  s.ui.WINW = 700;
  s.ui.UIFLAGS |= MAKE | WIN;
  s.Take();
  m.READINI(1);
  EXPECT_EQ(s.Take(), "Kestrelgen.ini >> not there yet (new)\nSetting default values!\n"
                      "Kestrelgen.ini >> Written!\n");
  EXPECT_EQ(m.AUTH, "");
  // The values a terminal run starts a new project from.
  EXPECT_EQ(m.VERS, "");
  EXPECT_EQ(m.WINPATH, "keep");
  EXPECT_EQ(m.FLAGS, 0u);
  EXPECT_EQ(s.ui.UIFLAGS, TERMINAL);
  EXPECT_EQ(m.LINUXPATH, s.dir.path());
  const std::string ini = kt::ReadFile(s.dir / "Kestrelgen.ini");
  EXPECT_EQ(ini.rfind("LinuxPathName=" + s.dir.path() + "\nWinPathName=keep\nWindWidth=700\n", 0), 0u);
  EXPECT_NE(ini.find("\nProgramVersion=\n"), std::string::npos);
  EXPECT_NE(ini.find("\nI18N=0\n"), std::string::npos);
  EXPECT_NE(ini.find("\nKelto=0\n"), std::string::npos);
  EXPECT_NE(ini.find("\nGlade=0\n"), std::string::npos);

  // With the file there, defaults mode reads it like project mode.
  m.AUTH = "b";
  s.Take();
  m.READINI(1);
  EXPECT_EQ(s.Take(), "Kestrelgen.ini >> Read!\n");
  EXPECT_EQ(m.AUTH, "");
}

// A line of up to 65536 bytes (line end not counted) is taken, a longer one
// makes the whole file refused; LF, CR LF and CR alone end a line alike. A
// main program of CR-only lines, longer in all than the limit, reads as with
// LF.
TEST(XmlSettings, LinesUpToTheLimitAreTakenLongerOnesRefused) {
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    for (const size_t length : {65536u, 65537u}) {
      SCOPED_TRACE(std::to_string(length) + (eol == "\r" ? " CR" : eol == "\n" ? " LF" : " CR LF"));
      IniSession s;
      XMLDATA &m = s.P();
      m.AUTH = "old";
      const std::string synopsis(length - 16, 's');
      s.Ini("AuthorName=Ann" + eol + "ProgramSynopsis=" + synopsis + eol + "AuthorEmail=a@b" + eol);
      s.Take();
      m.READINI(0);
      const std::string out = s.Take();
      if (length == 65536) {
        EXPECT_EQ(out, "Kestrelgen.ini >> Read!\n");
        EXPECT_EQ(m.AUTH, "Ann");
        EXPECT_EQ(m.DESC, synopsis);
        EXPECT_EQ(m.MAIL, "a@b");
        EXPECT_FALSE(s.ui.FAILED);
      } else {
        // The name ends its line on standard output, the error stands whole
        // on standard error.
        EXPECT_EQ(out, "Kestrelgen.ini\nKestrelgen.ini >> line 2 too long (more than 65536 bytes)!\n");
        EXPECT_EQ(m.AUTH, "old");
        EXPECT_TRUE(s.ui.FAILED);
      }
    }
  }
}
