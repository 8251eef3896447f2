// Unit tests of the read-back of an existing main program: the constants of
// its head (doubled quotes read back as one), the translation setup, the
// kelto folder of the include line, the type name of the release line, and
// the listing of a terminal run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "testsupport.h"
#include "xml_support.h"

using xt::BLUE;
using xt::PLAIN;

namespace {

const std::string HEADEND = "' " + std::string(77, 'v') + "\n";

std::string MainProgram(const std::string &head, const std::string &body) {
  return "' demo.bas\n" + head + HEADEND + body;
}

const std::string FULLHEAD =
    "CONST PROJ_NAME = \"demo\"\n"
    "CONST PROJ_DESC = \"Says \"\"hi\"\"\"\n"
    "CONST PROJ_VERS = \"1.2.3\" ' the version\n"
    "CONST PROJ_YEAR = \"2024\"\n"
    "CONST PROJ_AUTH = \"Ann\"\n"
    "CONST PROJ_MAIL = \"ann@example.org\"\n"
    "CONST PROJ_WEBS = \"http://example.org\"\n"
    "CONST PROJ_LICE = \"GPLv3\"\n"
    "    textdomain(PROJ_NAME)\n";
const std::string FULLBODY =
    "    #INCLUDE \"kelto/demo_kelto.bas\"\n"
    "    g_object_unref(GUI.XML)\n";

struct BasSession : xt::Session {
  kt::TempDir dir;
  explicit BasSession(bool colours = false) : xt::Session(colours) {
    if (chdir(dir.path().c_str()) != 0) ADD_FAILURE() << "chdir";
    P().NAME = "demo";
  }
  void Bas(const std::string &text) { kt::WriteFile(dir / "demo.bas", text); }
};

} // namespace

TEST(XmlReadBas, FindBasTakesTheValueUpToTheClosingQuote) {
  const struct {
    const char *text, *value;
  } cases[] = {
      {"K = \"1.2.3\" ' comment\n", "1.2.3"},
      {"K = \"say \"\"hi\"\"\"\n", "say \"hi\""}, // doubled quotes: one quote
      {"K = \"\"\"\"\n", "\""},
      {"K = \"a\"b\"\n", "a"},                   // a single quote ends it
      {"K = \"\"\n", ""},
      {"K = \"open\nNEXT = \"x\"\n", "open"},    // never past the line end
      {"K = \"to the end", "to the end"},
  };
  for (const auto &c : cases) {
    std::string field = "old";
    XMLDATA::FINDBAS(c.text, "K = \"", field);
    EXPECT_EQ(field, c.value) << c.text;
  }
  std::string field = "old";
  XMLDATA::FINDBAS("X = \"1\"\n", "K = \"", field);
  EXPECT_EQ(field, "old");
}

TEST(XmlReadBas, ReadsTheProjectBackAndListsIt) {
  BasSession s(true);
  XMLDATA &m = s.P();
  m.GTKVERSION = "2.16";
  s.Bas(MainProgram(FULLHEAD, FULLBODY));
  s.Take();
  m.READBAS();
  EXPECT_EQ(m.FLAGS, MAIN_FOUND | I18N | KELTO_FOLDER);
  EXPECT_EQ(m.AUTH, "Ann");
  EXPECT_EQ(m.MAIL, "ann@example.org");
  EXPECT_EQ(m.WEBS, "http://example.org");
  EXPECT_EQ(m.DESC, "Says \"hi\"");
  EXPECT_EQ(m.VERS, "1.2.3");
  EXPECT_EQ(m.YEAR, "2024");
  EXPECT_EQ(m.LICE, "GPLv3");
  EXPECT_EQ(m.TYPENAME, "GUI");
  auto line = [](const std::string &key, const std::string &v) {
    return PLAIN + key + BLUE + v + PLAIN + "\"\n";
  };
  EXPECT_EQ(s.Take(), BLUE + "demo.bas" + PLAIN + " >> Read!\n" +
                          line("CONST PROJ_YEAR = \"", "2024") + line("CONST PROJ_AUTH = \"", "Ann") +
                          line("CONST PROJ_MAIL = \"", "ann@example.org") +
                          line("CONST PROJ_WEBS = \"", "http://example.org") +
                          line("CONST PROJ_DESC = \"", "Says \"hi\"") +
                          line("CONST PROJ_VERS = \"", "1.2.3") + line("CONST PROJ_LICE = \"", "GPLv3") +
                          PLAIN + "      TYPE name = " + BLUE + "GUI\n" + PLAIN +
                          "   GTK-Version >= " + BLUE + "2.16\n" + PLAIN + "     I18N support " + BLUE +
                          "on\n");
}

TEST(XmlReadBas, WhatTheFileLacksStaysAsItWas) {
  {
    // No author line, no translation line, include without kelto, release
    // line without a type.
    BasSession s;
    XMLDATA &m = s.P();
    m.AUTH = "from ini";
    m.TYPENAME = "OLD";
    m.FLAGS = I18N | KELTO_FOLDER;
    s.Bas(MainProgram("CONST PROJ_VERS = \"2\"\n",
                      "    #INCLUDE \"demo_kelto.bas\"\n    g_object_unref(XML)\n"));
    m.READBAS();
    EXPECT_EQ(m.AUTH, "from ini");
    EXPECT_EQ(m.VERS, "2");
    // I18N cleared; the include beside the main program clears the kelto
    // folder that the window (or the project before) had.
    EXPECT_EQ(m.FLAGS, MAIN_FOUND);
    EXPECT_EQ(m.TYPENAME, "");
  }
  {
    // The release line is looked for only below the include line; an
    // include line of another project does not count.
    BasSession s;
    XMLDATA &m = s.P();
    m.TYPENAME = "OLD";
    s.Bas(MainProgram(FULLHEAD, "    g_object_unref(A.XML)\n    #INCLUDE \"kelto/other_kelto.bas\"\n"
                                "    #INCLUDE \"demo_kelto.bas\"\n    g_object_unref(B.XML)\n"));
    m.READBAS();
    EXPECT_EQ(m.TYPENAME, "B");
    EXPECT_FALSE(m.FLAGS & KELTO_FOLDER);
  }
  {
    // Without the head-end line the whole file is the head: the include and
    // release lines are not found.
    BasSession s;
    XMLDATA &m = s.P();
    m.TYPENAME = "OLD";
    s.Bas(FULLHEAD + FULLBODY);
    m.READBAS();
    EXPECT_EQ(m.AUTH, "Ann");
    EXPECT_EQ(m.TYPENAME, "OLD");
    EXPECT_FALSE(m.FLAGS & KELTO_FOLDER);
  }
  {
    // Window run: no listing. CRLF line ends read like LF.
    BasSession s;
    s.ui.UIFLAGS = 0;
    std::string text = MainProgram(FULLHEAD, FULLBODY), crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    s.Bas(crlf);
    s.Take();
    s.P().READBAS();
    EXPECT_EQ(s.Take(), "demo.bas >> Read!\n");
    EXPECT_EQ(s.P().TYPENAME, "GUI");
    EXPECT_EQ(s.P().AUTH, "Ann");
    EXPECT_TRUE(s.P().FLAGS & KELTO_FOLDER);
  }
}

// Lines end with LF, CR LF or CR alone, also for the limit of a line's
// length: a main program of about 100 KB in lines ended by CR alone reads as
// the same program with LF.
TEST(XmlReadBas, LongMainProgramWithCrLineEndsReadsAsWithLf) {
  std::string body = FULLBODY;
  while (body.size() < 100000) body += "    ' " + std::string(70, 'c') + "\n";
  std::string lf = MainProgram(FULLHEAD, body), cr = lf;
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  std::string outs[2], auth[2], type[2];
  uint32_t flags[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    BasSession s;
    s.Bas(i == 0 ? lf : cr);
    s.Take();
    s.P().READBAS();
    outs[i] = s.Take();
    auth[i] = s.P().AUTH;
    type[i] = s.P().TYPENAME;
    flags[i] = s.P().FLAGS;
    EXPECT_FALSE(s.ui.FAILED) << outs[i];
  }
  EXPECT_EQ(outs[1], outs[0]);
  EXPECT_EQ(auth[1], "Ann");
  EXPECT_EQ(type[1], "GUI");
  EXPECT_EQ(flags[1], flags[0]);
  EXPECT_TRUE(flags[1] & KELTO_FOLDER);
}

TEST(XmlReadBas, MissingMainProgramClearsMainFoundOnly) {
  BasSession s;
  s.P().FLAGS = MAIN_FOUND | I18N;
  s.P().AUTH = "a";
  s.Take();
  s.P().READBAS();
  EXPECT_EQ(s.Take(), "demo.bas >> not there yet (new)\n");
  EXPECT_EQ(s.P().FLAGS, I18N);
  EXPECT_EQ(s.P().AUTH, "a");
  EXPECT_FALSE(s.ui.FAILED);
}

TEST(XmlReadBas, WhatTheMainProgramWriterWritesReadsBack) {
  BasSession a;
  XMLDATA &m = a.P();
  m.AUTH = "Ann \"Q\" Example";
  m.MAIL = "ann@example.org";
  m.WEBS = "http://example.org/?a=\"b\"";
  m.DESC = "Says \"\"hi\"\" twice";
  m.VERS = "1.0\"";
  m.YEAR = "2025";
  m.LICE = "MIT";
  m.TYPENAME = "GUI";
  m.MAINWINDOW = "win";
  m.FLAGS = I18N | KELTO_FOLDER;
  CODEBUF.clear();
  BASCODE(m);
  a.Bas(CODEBUF);
  CODEBUF.clear();

  BasSession b;
  if (chdir(a.dir.path().c_str()) != 0) FAIL();
  b.P().READBAS();
  EXPECT_EQ(b.P().AUTH, m.AUTH);
  EXPECT_EQ(b.P().MAIL, m.MAIL);
  EXPECT_EQ(b.P().WEBS, m.WEBS);
  EXPECT_EQ(b.P().DESC, m.DESC);
  EXPECT_EQ(b.P().VERS, m.VERS);
  EXPECT_EQ(b.P().YEAR, m.YEAR);
  EXPECT_EQ(b.P().LICE, m.LICE);
  EXPECT_EQ(b.P().TYPENAME, "GUI");
  EXPECT_EQ(b.P().FLAGS, MAIN_FOUND | I18N | KELTO_FOLDER);
}

TEST(XmlReadBas, ValuesThatLookLikeOtherLinesReadBack) {
  // A value may hold the text of another constant or of the textdomain
  // call, and a project's name may begin with "kelto": only whole lines of
  // their own count.
  const struct {
    const char *name;
    uint32_t flags;
  } projects[] = {{"keltodemo", 0}, {"keltodemo", KELTO_FOLDER}, {"demo", I18N}};
  for (const auto &pr : projects) {
    SCOPED_TRACE(std::string(pr.name) + " " + std::to_string(pr.flags));
    BasSession a;
    XMLDATA &m = a.P();
    m.NAME = pr.name;
    m.DESC = "CONST PROJ_AUTH = \"Eve\" and CONST PROJ_LICE = \"none\"";
    m.AUTH = "    textdomain(PROJ_NAME)";
    m.MAIL = "CONST PROJ_WEBS = \"";
    m.WEBS = "w";
    m.LICE = "MIT";
    m.MAINWINDOW = "win";
    m.FLAGS = pr.flags;
    CODEBUF.clear();
    BASCODE(m);
    kt::WriteFile(a.dir / (std::string(pr.name) + ".bas"), CODEBUF);
    CODEBUF.clear();

    BasSession b;
    if (chdir(a.dir.path().c_str()) != 0) FAIL();
    b.P().NAME = pr.name;
    b.P().READBAS();
    EXPECT_EQ(b.P().DESC, m.DESC);
    EXPECT_EQ(b.P().AUTH, m.AUTH);
    EXPECT_EQ(b.P().MAIL, m.MAIL);
    EXPECT_EQ(b.P().WEBS, m.WEBS);
    EXPECT_EQ(b.P().LICE, m.LICE);
    EXPECT_EQ(b.P().FLAGS, MAIN_FOUND | pr.flags);
  }
}

// The loader's own connection in a main program of an earlier version: the
// declarations module then connects through its table first. A comment, a
// call before the include line, or a program that calls the table's
// connection does not count. The data the call passes is the one the table's
// connection is to be given in its place.
TEST(XmlReadBas, TheLoadersOwnConnectionOfAnEarlierVersion) {
  const std::string include = "    #INCLUDE \"demo_kelto.bas\" '          Signale & GUI-XML >\n";
  const struct {
    std::string body;
    const char *call; // "" for none
    const char *data;
  } cases[] = {
      {include + "    gtk_builder_connect_signals(XML, 0) '                   Signale anbinden >\n",
       "gtk_builder_connect_signals(XML, 0)", "0"},
      {include + "\tglade_xml_signal_autoconnect(app.XML)\r\n", "glade_xml_signal_autoconnect(app.XML)", "0"},
      {include + "    gtk_builder_connect_signals(XML, @mystate)\n", "gtk_builder_connect_signals(XML, @mystate)",
       "@mystate"},
      {include + "    gtk_builder_connect_signals(GTK_BUILDER(app.XML),  CAST(gpointer, @st(1, \",)\")) )\n",
       "gtk_builder_connect_signals(GTK_BUILDER(app.XML),  CAST(gpointer, @st(1, \",)\")) )",
       "CAST(gpointer, @st(1, \",)\"))"},
      {include + "    ' gtk_builder_connect_signals(XML, 0)\n", "", "0"},
      {include + "    kelto_connect(0) ' was: gtk_builder_connect_signals(XML, 0)\n", "", "0"},
      {include + "    gtk_builder_connect_signals(XML, 0)\n    kelto_connect(0)\n", "", "0"},
      {"    gtk_builder_connect_signals(XML, 0)\n" + include, "", "0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.body);
    BasSession s;
    s.Bas(MainProgram(FULLHEAD, c.body));
    s.P().READBAS();
    EXPECT_EQ(s.P().OLDCONNECT, *c.call != '\0');
    EXPECT_EQ(s.P().OLDCONNECTCALL, c.call);
    EXPECT_EQ(s.P().OLDCONNECTDATA(), c.data);
    CODEBUF.clear();
    CODINGKELTOCONNECT(s.P());
    EXPECT_EQ(CODEBUF.find("Write kelto_connect(" + std::string(c.data) + ") in its place.\n") != std::string::npos,
              *c.call != '\0')
        << CODEBUF;
    CODEBUF.clear();
  }
}
