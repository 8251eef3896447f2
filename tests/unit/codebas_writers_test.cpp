// Unit tests of the single writers: the string literals of the GUI module,
// the declarations module's object lists, lookups and include lines, the main
// program's constants and rows, and the callback-file checks.
#include "codebas_support.h"

namespace {

std::vector<std::string> Lines(const std::string &text) { return TEXTLINES(text); }

bool EndsWith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool HasLine(const std::string &text, const std::string &line) {
  for (const std::string &l : Lines(text))
    if (l == line) return true;
  return false;
}


// Undo CODINGGUI: join the pieces of the literal and halve the quotes.
std::string Unsplit(const std::string &coded) {
  std::string joined;
  size_t p = 0;
  for (;;) {
    size_t s = coded.find("\"& _\n\"", p);
    joined += coded.substr(p, s == std::string::npos ? std::string::npos : s - p);
    if (s == std::string::npos) break;
    p = s + 6;
  }
  std::string r;
  for (size_t i = 0; i < joined.size(); ++i) {
    r += joined[i];
    if (joined[i] == '"') {
      EXPECT_LT(i + 1, joined.size());
      EXPECT_EQ(joined[i + 1], '"') << "a lone quote inside the literal";
      ++i;
    }
  }
  return r;
}

TEST(CodeBasGui, LiteralSplitting) {
  struct Case {
    std::string line;
    std::vector<size_t> pieces; // byte lengths of the literal's pieces
  } cases[] = {
      {std::string(240, 'a'), {240}},
      {std::string(241, 'a'), {240, 1}},
      {std::string(500, 'a'), {240, 234, 26}},
      {"", {0}},
      // After doubling, byte 240 is the second quote of a pair: the split
      // goes before the pair.
      {std::string(238, 'a') + "\"b" + std::string(10, 'c'), {238, 13}},
      // A long run of quotes: split between two pairs, and the run ends.
      {std::string(300, '"'), {240, 234, 126}},
      {"x" + std::string(300, '"'), {1, 234, 234, 132}},
      // A UTF-8 character over byte 240 goes whole to the next piece.
      {std::string(239, 'a') + "\xE2\x9E\xA3" "b", {239, 4}},
      {std::string(239, 'a') + "\xC3\xA4\xC3\xA4", {239, 4}},
      {std::string(237, 'a') + "\"\xC3\xA4\xC3\xA4", {237, 6}},
      // Bytes that are no UTF-8 text are split after byte 240 all the same.
      {std::string(300, '\x80'), {240, 60}},
  };
  for (const Case &c : cases) {
    std::string line = c.line;
    const std::string coded = CODINGGUI(line);
    EXPECT_EQ(line, coded) << "changed in place too";
    EXPECT_EQ(Unsplit(coded), c.line);
    std::vector<size_t> pieces;
    size_t p = 0;
    for (;;) {
      size_t s = coded.find("\"& _\n\"", p);
      pieces.push_back((s == std::string::npos ? coded.size() : s) - p);
      if (s == std::string::npos) break;
      p = s + 6;
    }
    EXPECT_EQ(pieces, c.pieces) << c.line.substr(0, 20);
  }
}

struct GuiProject {
  cbt::Env env;
  kt::TempDir dir;
  GuiProject(const std::string &file, XMLFORMAT format, const std::string &text) {
    XMLDATA &p = APP.PROJECT;
    p.PATH = dir.path();
    p.NAME = file.substr(0, file.find('.'));
    p.EXT = file.substr(file.find('.'));
    p.FORMAT = format;
    kt::WriteFile(dir / file, text);
    env.Enter(dir.path());
  }
  std::string Body() { // the rows after the header
    const std::string text = kt::ReadFile(dir / (APP.PROJECT.NAME + "_gui.bas"));
    const size_t at = text.find("GUIstr =_\n");
    EXPECT_NE(at, std::string::npos);
    return text.substr(at + 10);
  }
};

TEST(CodeBasGui, RowsOfTheGuiModule) {
  GuiProject g("demo.ui", XMLFORMAT::BUILDER,
               "<?xml version=\"1.0\"?>\r\n<interface>\n\n  <object class=\"GtkWindow\" "
               "id=\"win\">\n\t<p>text\nmore</p>\n</interface>\n");
  GUICODE(APP.PROJECT);
  // Every line end is CHR(10), a CR before it CHR(13); leading blanks stay.
  EXPECT_EQ(g.Body(), "\"<?xml version=\"\"1.0\"\"?>\" & CHR(13) & CHR(10) & _\n"
                      "\"<interface>\" & CHR(10) & _\n"
                      "\"\" & CHR(10) & _\n"
                      "\"  <object class=\"\"GtkWindow\"\" id=\"\"win\"\">\" & CHR(10) & _\n"
                      "\"\t<p>text\" & CHR(10) & _\n"
                      "\"more</p>\" & CHR(10) & _\n"
                      "\"</interface>\" & CHR(10)\n");
  EXPECT_EQ(g.env.Log(), "File " + (g.dir / "demo.ui") + " >> Read!\nFile demo_gui.bas >> Written!\n");
}

TEST(CodeBasGui, LibgladeEndsWithZeroByteAndRecordName) {
  GuiProject g("demo.glade", XMLFORMAT::LIBGLADE, "<glade-interface>\n</glade-interface>");
  APP.PROJECT.TYPENAME = "app";
  GUICODE(APP.PROJECT);
  const std::string text = kt::ReadFile(g.dir / "demo_gui.bas");
  // The last line has no line end: no CHR(10) before the zero byte.
  EXPECT_NE(text.find("\napp.GUIstr =_\n\"<glade-interface>\" & CHR(10) & _\n"
                      "\"</glade-interface>\" & CHR(0)\n"),
            std::string::npos) << text;
  // A GtkBuilder file named .glade gets no zero byte.
  GuiProject b("demo.glade", XMLFORMAT::BUILDER, "<interface>\n</interface>\n");
  GUICODE(APP.PROJECT);
  EXPECT_EQ(b.Body(), "\"<interface>\" & CHR(10) & _\n\"</interface>\" & CHR(10)\n");
}

TEST(CodeBasGui, MissingGuiXmlWritesTheHeadOnly) {
  GuiProject g("demo.ui", XMLFORMAT::BUILDER, "");
  unlink((g.dir / "demo.ui").c_str());
  GUICODE(APP.PROJECT);
  EXPECT_EQ(g.Body(), "");
  EXPECT_EQ(g.env.Log(), "File " + (g.dir / "demo.ui") + " >> Cannot open file: No such file or directory\n"
                         "File demo_gui.bas >> Written!\n");
  EXPECT_TRUE(APP.FAILED);
}

TEST(CodeBasKelto, ObjectListAndLookups) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  XMLDATA &p = APP.PROJECT;
  p.NAME = "demo";
  p.EXT = ".ui";
  p.MAINWINDOW = "win_main";
  p.MAINWINDOWID = "win_main";
  std::vector<std::string> ids;
  for (int i = 0; i < 12; ++i) ids.push_back("button-number" + std::to_string(i));
  cbt::SetIds(p, ids);
  cbt::AddHandler(p, "on_a");
  cbt::AddHandler(p, "../outside");
  cbt::AddHandler(p, "on-b");
  KELTOCODE(p);
  const std::string text = kt::ReadFile(dir / "demo_kelto.bas");
  const std::vector<std::string> lines = Lines(text);
  auto at = std::find(lines.begin(), lines.end(), "DIM SHARED AS GObject PTR _");
  ASSERT_NE(at, lines.end()) << text;
  // Lines break after more than 70 columns and end with ",  _".
  EXPECT_EQ(*(at + 1), "  win_main, button_number0, button_number1, button_number2, "
                       "button_number3,  _");
  EXPECT_EQ(*(at + 2), "  button_number4, button_number5, button_number6, button_number7, "
                       "button_number8,  _");
  EXPECT_EQ(*(at + 3), "  button_number9, button_number10, button_number11");
  EXPECT_TRUE(HasLine(text, "win_main = gtk_builder_get_object(XML, \"win_main\")"));
  EXPECT_TRUE(HasLine(text, "button_number11 = gtk_builder_get_object(XML, \"button-number11\")"));
  // The file beside the program, else the one "make install" puts beside
  // its bin folder.
  EXPECT_NE(text.find("  DIM AS STRING xmlfile = EXEPATH & \"/demo.ui\"\n"
                      "  IF 0 = LEN(DIR(xmlfile)) THEN xmlfile = EXEPATH & \"/../share/demo/demo.ui\"\n"
                      "  IF 0 = gtk_builder_add_from_file(XML, xmlfile, @meld) THEN\n"),
            std::string::npos)
      << text;
  // Include lines: each callback file is named after its procedure, a name
  // without "/" or "-"; the table then connects the names as spelt.
  EXPECT_NE(text.find("\n#INCLUDE \"on_a.bas\"\n#INCLUDE \"___outside.bas\"\n#INCLUDE \"on_b.bas\"\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("#INCLUDE \"../"), std::string::npos);
  EXPECT_NE(text.find("\n  CASE \"../outside\"\n    RETURN CAST(GCallback, @___outside)\n"), std::string::npos);
  EXPECT_NE(text.find("\n  CASE \"on-b\"\n    RETURN CAST(GCallback, @on_b)\n"), std::string::npos) << text;
}

TEST(CodeBasKelto, LookupTextFallsBackToTheNameForm) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  XMLDATA &p = APP.PROJECT;
  p.NAME = "demo";
  p.EXT = ".glade";
  p.FORMAT = XMLFORMAT::LIBGLADE;
  p.TYPENAME = "app";
  p.MAINWINDOW = "main_win"; // MAINWINDOWID left empty
  cbt::SetIds(p, {"a-b", "c-d"});
  IDAPPEND(p.WIDGETIDS, "extra"); // counts differ: the name form is used
  KELTOCODE(p);
  const std::string text = kt::ReadFile(dir / "demo_kelto.bas");
  EXPECT_TRUE(HasLine(text, "WITH app"));
  EXPECT_TRUE(HasLine(text, "  .main_win = glade_xml_get_widget(.XML, \"main_win\")"));
  EXPECT_TRUE(HasLine(text, "  .a_b = glade_xml_get_widget(.XML, \"a_b\")"));
  // A file that does not load ends the program.
  EXPECT_NE(text.find("SCOPE\n"
                      "  DIM AS STRING xmlfile = EXEPATH & \"/demo.glade\"\n"
                      "  IF 0 = LEN(DIR(xmlfile)) THEN xmlfile = EXEPATH & \"/../share/demo/demo.glade\"\n"
                      "  app.XML = glade_xml_new(xmlfile, 0, 0)\n"
                      "END SCOPE\n"
                      "IF 0 = app.XML THEN\n"
                      "  ?\"Fehler/Error (libglade):\"\n"
                      "  ?\"GUI-XML not loaded / GUI-XML nicht geladen\"\n"
                      "  END 2\n"
                      "END IF\n\n"),
            std::string::npos)
      << text;
  // Spelled ids that do not match their names are not used either.
  cbt::SetIds(p, {"a-b"});
  p.WIDGETIDS = INT4(0) + '\x01';
  IDAPPEND(p.WIDGETIDS, "x-y");
  p.MAINWINDOWID = "main-win";
  KELTOCODE(p);
  const std::string again = kt::ReadFile(dir / "demo_kelto.bas");
  EXPECT_TRUE(HasLine(again, "  .a_b = glade_xml_get_widget(.XML, \"a_b\")"));
  EXPECT_TRUE(HasLine(again, "  .main_win = glade_xml_get_widget(.XML, \"main-win\")"));
}

TEST(CodeBasKelto, NoObjectsNoHandlersNoCheck) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  XMLDATA &p = APP.PROJECT;
  p.NAME = "bare";
  p.EXT = ".ui";
  KELTOCODE(p);
  const std::string text = kt::ReadFile(dir / "bare_kelto.bas");
  EXPECT_EQ(text.find("SCOPE\n  VAR er"), std::string::npos);
  EXPECT_EQ(text.find("PTR _"), std::string::npos);
  EXPECT_EQ(text.find("get_object"), std::string::npos);
  EXPECT_TRUE(EndsWith(text, "\nEND SUB\n\n")) << text;
  EXPECT_EQ(text.find("SELECT CASE"), std::string::npos) << text; // no handler, no table
}

// The check asks for the program's one GTK version, through the binding's
// name of the procedure; without a version in the settings there is none.
TEST(CodeBasKelto, VersionCheck) {
  struct Case {
    const char *version, *requires, *check;
  } cases[] = {{"2.16", "", "  VAR er = gtk_check_version_(2, 16, 0)"},
               {"2.16", "3.4", "  VAR er = gtk_check_version_(3, 4, 0)"},
               {"3.10.2", "3.4", "  VAR er = gtk_check_version_(3, 10, 2)"},
               {"", "3.4", nullptr}};
  for (const Case &c : cases) {
    cbt::Env env;
    kt::TempDir dir;
    env.Enter(dir.path());
    XMLDATA &p = APP.PROJECT;
    p.NAME = "demo";
    p.EXT = ".ui";
    p.GTKVERSION = c.version;
    p.REQUIRES = c.requires;
    KELTOCODE(p);
    const std::string text = kt::ReadFile(dir / "demo_kelto.bas");
    if (c.check) EXPECT_TRUE(HasLine(text, c.check)) << text;
    else EXPECT_EQ(text.find("gtk_check_version"), std::string::npos) << text;
  }
}

TEST(CodeBasMain, ConstantsDoubleTheirQuotes) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  XMLDATA &p = APP.PROJECT;
  p.NAME = "demo";
  p.EXT = ".ui";
  p.DESC = "Say \"hi\" \" : PRINT \"x";
  p.AUTH = "O\"Neil";
  BASCODE(p);
  const std::string text = kt::ReadFile(dir / "demo.bas");
  EXPECT_TRUE(HasLine(text, KELTO_ZEILE("CONST PROJ_DESC = \"Say \"\"hi\"\" \"\" : PRINT \"\"x\" '", "")
                                .substr(0, 80)));
  EXPECT_TRUE(HasLine(text, KELTO_ZEILE("CONST PROJ_AUTH = \"O\"\"Neil\" '", "").substr(0, 80)));
  // Every CONST line holds one string literal: an even number of quotes.
  for (const std::string &l : Lines(text))
    if (l.rfind("CONST ", 0) == 0) {
      EXPECT_EQ(std::count(l.begin(), l.end(), '"') % 2, 0) << l;
    }
}

TEST(CodeBasMain, RowsByLoaderSchemeAndOptions) {
  struct Case {
    XMLFORMAT format;
    std::string typeName, mainWindow;
    uint32_t flags;
    std::vector<std::string> present, absent;
  } cases[] = {
      {XMLFORMAT::BUILDER, "app", "win_main", I18N,
       {"    kelto_connect(0) '",
        "    gtk_widget_show(GTK_WIDGET(app.win_main)) '", "    g_object_unref(app.XML) '",
        "    textdomain(PROJ_NAME) '", "    #INCLUDE \"demo_kelto.bas\" '",
        "    #INCLUDE \"libintl.bi\" '"},
       {"glade_xml_signal_autoconnect", "gtk_builder_connect_signals"}},
      {XMLFORMAT::LIBGLADE, "", "win_main", KELTO_FOLDER,
       {"    kelto_connect(0) '", "    gtk_widget_show(win_main) '",
        "    #INCLUDE \"kelto/demo_kelto.bas\" '"},
       {"textdomain", "libintl", "gtk_builder_connect_signals", "glade_xml_signal_autoconnect"}},
      {XMLFORMAT::BUILDER, "", "", 0, {"    g_object_unref(XML) '"}, {"gtk_widget_show"}},
  };
  for (const Case &c : cases) {
    cbt::Env env;
    kt::TempDir dir;
    env.Enter(dir.path());
    XMLDATA &p = APP.PROJECT;
    p.NAME = "demo";
    p.EXT = ".glade"; // the format decides, not the extension
    p.FORMAT = c.format;
    p.TYPENAME = c.typeName;
    p.MAINWINDOW = c.mainWindow;
    p.FLAGS = c.flags;
    BASCODE(p);
    const std::string text = kt::ReadFile(dir / "demo.bas");
    std::vector<std::string> heads;
    for (const std::string &l : Lines(text)) heads.push_back(l.substr(0, l.find(" '") + 2));
    for (const std::string &s : c.present)
      EXPECT_NE(std::find(heads.begin(), heads.end(), s), heads.end()) << s;
    for (const std::string &s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << s;
    EXPECT_TRUE(EndsWith(text, "\n\n\nEND 0 ' finish with return code 0 / Ende mit Returncode 0\n"));
  }
}

// One GTK version for the whole program: the higher of the settings' and the
// GUI-XML's requirement; the binding's GTK 3 form is asked for right before
// its header.
TEST(CodeBasMain, RowsByGtkVersion) {
  struct Case {
    std::string version, requires;
    bool old, gtk3;
  } cases[] = {{"", "", true, false},          {"2.12", "", true, false},
               {"2.16", "", false, false},     {"2.24.10", "", false, false},
               {"3.0", "", false, true},       {"", "3.10", false, true},
               {"2.16", "3.4", false, true},   {"3.2", "2.24", false, true}};
  for (const Case &c : cases) {
    cbt::Env env;
    kt::TempDir dir;
    env.Enter(dir.path());
    XMLDATA &p = APP.PROJECT;
    p.NAME = "demo";
    p.GTKVERSION = c.version;
    p.REQUIRES = c.requires;
    BASCODE(p);
    const std::string text = kt::ReadFile(dir / "demo.bas");
    SCOPED_TRACE(c.version + " / " + c.requires);
    EXPECT_EQ(text.find("#DEFINE __QRX_GTK_OLD__") != std::string::npos, c.old);
    EXPECT_EQ(text.find("#DEFINE __USE_GTK3__") != std::string::npos, c.gtk3);
    const size_t include = text.find("    #INCLUDE \"gtk/gtk.bi\" '");
    ASSERT_NE(include, std::string::npos);
    if (c.gtk3) {
      EXPECT_EQ(text.rfind("\n", include - 2), text.find("\n    #DEFINE __USE_GTK3__ '"));
    }
    EXPECT_EQ(text.find("QRX/"), std::string::npos);
    EXPECT_EQ(text.find("_QRX.bi"), std::string::npos);
  }
}

TEST(CodeBasMain, ExistingMainProgramIsNeverReplaced) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  kt::WriteFile(dir / "demo.bas", "mine\n");
  APP.PROJECT.NAME = "demo";
  BASCODE(APP.PROJECT);
  EXPECT_EQ(kt::ReadFile(dir / "demo.bas"), "mine\n");
  EXPECT_NE(env.Log().find("File demo.bas >> Cannot open file: File exists\n"), std::string::npos);
  EXPECT_TRUE(APP.FAILED);
}

TEST(CodeBasHandler, CallbackFiles) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  kt::MakeDirs(dir / "sub");
  XMLDATA &p = APP.PROJECT;
  p.NAME = "demo";
  for (std::string name : {"on-x", "sub/evil", "../evil", "on_kept"}) cbt::AddHandler(p, name);
  kt::WriteFile(dir / "on_kept.bas", "edited\n");
  p.HANDLERS->FOREACH(CHECKHANDLERFILE);
  // Each file is named after the callback's procedure: in the folder itself.
  EXPECT_EQ(kt::ListDir(dir.path()),
            (std::vector<std::string>{"___evil.bas", "on_kept.bas", "on_x.bas", "sub", "sub_evil.bas"}));
  EXPECT_TRUE(kt::ListDir(dir / "sub").empty());
  EXPECT_EQ(kt::ReadFile(dir / "on_kept.bas"), "edited\n");
  const std::string text = kt::ReadFile(dir / "on_x.bas");
  EXPECT_EQ(text.substr(text.size() - GENHANDLER(APP, "on-x").size() - 80),
            "' " + std::string(77, 'v') + "\n" + GENHANDLER(APP, "on-x"));
  // The one text of a new callback file, which the writer writes.
  HANDLERFILECODE("on-x");
  EXPECT_EQ(kt::MaskTimes(CODEBUF), kt::MaskTimes(text));
  const std::string log = env.Log();
  EXPECT_NE(log.find("File on_x.bas >> Written!\n"), std::string::npos);
  EXPECT_EQ(log.find("on_kept"), std::string::npos);
  EXPECT_FALSE(APP.FAILED) << log;
}

// Every name gets a file and an include line, a keyword and a name with a
// line end and code after it too; the name as spelt stands only inside the
// table's string literals.
TEST(CodeBasHandler, EveryNameGetsAFileAndAnInclude) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  XMLDATA &p = APP.PROJECT;
  p.NAME = "demo";
  p.EXT = ".ui";
  for (std::string name : {"on_ok", "print", "on-click", "a\"b\nSHELL"}) cbt::AddHandler(p, name);
  p.HANDLERS->FOREACH(CHECKHANDLERFILE);
  KELTOCODE(p);
  EXPECT_EQ(kt::ListDir(dir.path()),
            (std::vector<std::string>{"a_b_SHELL.bas", "demo_kelto.bas", "on_click.bas", "on_ok.bas", "print_.bas"}));
  const std::string text = kt::ReadFile(dir / "demo_kelto.bas");
  EXPECT_NE(text.find("\n#INCLUDE \"on_ok.bas\"\n#INCLUDE \"print_.bas\"\n#INCLUDE \"on_click.bas\"\n"
                      "#INCLUDE \"a_b_SHELL.bas\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  CASE \"a\" & CHR(34) & \"b\" & CHR(10) & _\n       \"SHELL\"\n"
                      "    RETURN CAST(GCallback, @a_b_SHELL)\n"),
            std::string::npos)
      << text;
  EXPECT_FALSE(APP.FAILED) << env.Log();
}

} // namespace
