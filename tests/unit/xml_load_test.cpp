// Unit tests of the load sequence: the path split into folder, name and
// extension, the folder fallback, the order in which settings file, main
// program and GUI-XML override each other, a second load, and the load with
// an empty path that reads (or creates) the default settings.
#include <gtest/gtest.h>

#include "xml_support.h"

namespace {

const std::string UI = "<interface><object class=\"GtkWindow\" id=\"w\"/></interface>\n";

} // namespace

TEST(XmlLoad, PathSplitAndFolder) {
  xt::LoadSession s;
  kt::MakeDirs(s.dir / "proj");
  kt::MakeDirs(s.dir / "p");
  s.Write("proj/My.App.ui", UI);
  s.Write("p/GUI.GLADE", UI);
  s.Write("p/noext", UI);
  s.Write("demo.ui", UI);
  s.Write("proj/rel.ui", UI);
  const struct {
    std::string path, folder, name, ext;
  } cases[] = {
      {s.dir / "proj/My.App.ui", s.dir / "proj", "My.App", ".ui"}, // the last "." decides
      {s.dir / "p/GUI.GLADE", s.dir / "p", "GUI", ".glade"},      // read as GUI.GLADE
      {s.dir / "p/noext", s.dir / "p", "noext", ""},
      {"demo.ui", s.dir.path(), "demo", ".ui"},      // a bare name: the start folder
      {"proj/rel.ui", s.dir / "proj", "rel", ".ui"}, // relative to the start folder
  };
  for (const auto &c : cases) {
    const std::string out = s.Load(c.path);
    EXPECT_EQ(s.P().PATH, c.folder) << c.path;
    EXPECT_EQ(s.P().NAME, c.name) << c.path;
    EXPECT_EQ(s.P().EXT, c.ext) << c.path;
    EXPECT_TRUE(s.P().FLAGS & XML_VALID) << c.path << "\n" << out;
    EXPECT_EQ(s.P().MAINWINDOW, "w");
    EXPECT_EQ(out.rfind("\nLoad / analyse\n\nFolder " + c.folder + "\n", 0), 0u) << out;
    EXPECT_EQ(CURRENTFOLDER(), c.folder);
  }
}

TEST(XmlLoad, FolderThatCannotBeEnteredFallsBackToTheStartFolder) {
  xt::LoadSession s;
  const std::string out = s.Load(s.dir / "missing/demo.ui");
  EXPECT_EQ(s.P().PATH, s.dir.path());
  EXPECT_EQ(out.rfind("\nLoad / analyse\n\nFolder " + s.dir.path() + "\n", 0), 0u) << out;
  EXPECT_EQ(s.P().NAME, "New_file"); // demo.ui is not in the start folder
  EXPECT_EQ(s.P().EXT, ".ui");
  EXPECT_FALSE(s.P().FLAGS & XML_VALID);
}

TEST(XmlLoad, LaterSourcesWinAndTheRequirementRaises) {
  xt::LoadSession s;
  s.Write("Kestrelgen.ini", "AuthorName=Ini\nProgramVersion=0.9\nGtkVersion=2.12\nI18N=1\n"
                            "Kelto=0\nTypeName=FROMINI\n");
  s.Write("demo.bas", "CONST PROJ_AUTH = \"Bas\"\n' " + std::string(77, 'v') +
                          "\n    #INCLUDE \"kelto/demo_kelto.bas\"\n");
  s.Write("demo.ui", "<interface><requires lib=\"gtk+\" version=\"2.16\"/></interface>");
  const std::string out = s.LoadFile("demo.ui");
  const XMLDATA &m = s.P();
  EXPECT_EQ(m.AUTH, "Bas");       // main program over settings
  EXPECT_EQ(m.VERS, "0.9");       // not in the main program: the settings' value
  EXPECT_EQ(m.TYPENAME, "FROMINI"); // no release line
  EXPECT_EQ(m.FLAGS, MAIN_FOUND | KELTO_FOLDER | XML_VALID); // I18N: no textdomain line
  EXPECT_EQ(m.GTKVERSION, "2.16");
  // The listing shows the version before the scan raised it.
  EXPECT_NE(out.find("   GTK-Version >= 2.12\n     I18N support off\ndemo.ui >> Read!\n"), std::string::npos)
      << out;
}

TEST(XmlLoad, SecondProjectKeepsParametersAndReplacesTheScan) {
  xt::LoadSession s;
  kt::MakeDirs(s.dir / "a");
  kt::MakeDirs(s.dir / "b");
  s.Write("a/Kestrelgen.ini", "AuthorName=Ann\nProgramVersion=2.0\n");
  s.Write("a/one.ui", "<interface><object class=\"GtkWindow\" id=\"first\">"
                      "<signal name=\"x\" handler=\"on_first\"/></object>"
                      "<object class=\"GtkButton\" id=\"okBtn\"/></interface>");
  s.Write("b/two.ui", "<interface><object class=\"GtkWindow\" id=\"second\">"
                      "<signal name=\"x\" handler=\"on_second\"/></object></interface>");
  s.Load(s.dir / "a/one.ui");
  s.Load(s.dir / "b/two.ui");
  EXPECT_EQ(s.P().AUTH, "Ann");
  EXPECT_EQ(s.P().VERS, "2.0");
  EXPECT_EQ(s.P().MAINWINDOW, "second");
  EXPECT_EQ(xt::Ids(s.P().WIDGETS), "");
  EXPECT_EQ(IDCOUNT(s.P().WIDGETIDS), 0);
  EXPECT_EQ(xt::Keys(*s.P().HANDLERS), "on_second");
  EXPECT_EQ(s.P().PATH, s.dir / "b");
}

TEST(XmlLoad, EmptyPathReadsOrCreatesTheDefaultSettings) {
  xt::LoadSession s;
  kt::MakeDirs(s.dir / "prog");
  s.ui.PROGDIR = s.dir / "prog";
  s.ui.UIFLAGS = WINDOW; // without a window the log still prints to the terminal sink
  XMLDATA &m = s.P();
  m.MAINWINDOW = "kept";
  m.FLAGS = MAIN_FOUND | XML_VALID | GUI_IN_CODE;
  m.NAME = "old";
  std::string out = s.Load("");
  EXPECT_EQ(out, "Folder " + s.ui.PROGDIR + "\nKestrelgen.ini >> not there yet (new)\n"
                 "Setting default values!\nKestrelgen.ini >> Written!\n");
  EXPECT_EQ(m.MAINWINDOW, "kept");
  EXPECT_EQ(m.NAME, "");
  // A new project's built-in layout, the same as a terminal run's.
  EXPECT_EQ(m.FLAGS, 0u);
  EXPECT_EQ(m.PATH, s.ui.PROGDIR); // the last project folder: the program folder so far
  EXPECT_TRUE(kt::Exists(s.ui.PROGDIR + "/Kestrelgen.ini"));
  EXPECT_FALSE(s.ui.FAILED);

  // Next start: the file is read, and the last project folder is offered.
  kt::WriteFile(s.ui.PROGDIR + "/Kestrelgen.ini", "LinuxPathName=/work/last\nAuthorName=Ann\n");
  out = s.Load("");
  EXPECT_EQ(out, "Folder " + s.ui.PROGDIR + "\nKestrelgen.ini >> Read!\n");
  EXPECT_EQ(m.PATH, "/work/last");
  EXPECT_EQ(m.AUTH, "Ann");
}
