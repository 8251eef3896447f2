// Tests of the parameter transfer between the project model and the window:
// every widget both ways, the licence rows, the sensitivities, the frame and
// window titles and the window size.
#include "testsupport.h"
#include "window_fixture.h"

using kw::Active;
using kw::EntryText;
using kw::LabelMarkup;
using kw::LabelText;
using kw::Sensitive;

namespace {

using Transfer = kw::Window;

struct TextRow {
  GObject *GUIData::*widget;
  std::string XMLDATA::*field;
};

// Written down independently of the program's own table.
const TextRow TEXTROWS[] = {
    {&GUIData::EntName, &XMLDATA::AUTH},   {&GUIData::EntEmail, &XMLDATA::MAIL},
    {&GUIData::EntWeb, &XMLDATA::WEBS},    {&GUIData::EntSyn, &XMLDATA::DESC},
    {&GUIData::EntVer, &XMLDATA::VERS},    {&GUIData::EntTyNa, &XMLDATA::TYPENAME},
};

struct BitRow {
  GObject *GUIData::*widget;
  bool project; // PROJECT.FLAGS, else UIFLAGS
  uint32_t bit;
};

const BitRow BITROWS[] = {
    {&GUIData::CheI18N, true, I18N},      {&GUIData::CheGlaIn, true, GUI_IN_CODE},
    {&GUIData::CheKelto, true, KELTO_FOLDER}, {&GUIData::CheMake, false, MAKE},
    {&GUIData::CheReadMe, false, README}, {&GUIData::CheGeany, false, GEANY},
    {&GUIData::CheFbIde, false, FBIDE},   {&GUIData::CheFbEdit, false, FBEDIT},
    {&GUIData::CheJelly, false, JELLY},   {&GUIData::CheWin, false, WIN},
    {&GUIData::CheRc, false, RC},
};

} // namespace

TEST_F(Transfer, EveryTextRowBothWays) {
  for (const TextRow &r : TEXTROWS) {
    ResetModel();
    for (const TextRow &o : TEXTROWS) APP.PROJECT.*(o.field) = "";
    APP.PROJECT.*(r.field) = "model ä & <value>";
    APP.SET();
    for (const TextRow &o : TEXTROWS)
      EXPECT_EQ(EntryText(GUI.*(o.widget)), &o == &r ? "model ä & <value>" : "");

    gtk_entry_set_text(GTK_ENTRY(GUI.*(r.widget)), "typed");
    APP.GET();
    for (const TextRow &o : TEXTROWS) EXPECT_EQ(APP.PROJECT.*(o.field), &o == &r ? "typed" : "");
    // An empty entry gives an empty field.
    gtk_entry_set_text(GTK_ENTRY(GUI.*(r.widget)), "");
    APP.GET();
    EXPECT_EQ(APP.PROJECT.*(r.field), "");
  }
}

TEST_F(Transfer, EveryBitRowBothWays) {
  for (const BitRow &r : BITROWS) {
    ResetModel();
    APP.PROJECT.FLAGS = 0;
    APP.UIFLAGS = WINDOW;
    (r.project ? APP.PROJECT.FLAGS : APP.UIFLAGS) |= r.bit;
    APP.SET();
    for (const BitRow &o : BITROWS)
      EXPECT_EQ(Active(GUI.*(o.widget)), &o == &r) << "after SET of bit " << r.bit;

    // Off in the model, on in the window: GET brings exactly that bit back.
    APP.PROJECT.FLAGS = 0;
    APP.UIFLAGS = WINDOW;
    APP.GET();
    EXPECT_EQ(APP.PROJECT.FLAGS, r.project ? r.bit : 0u);
    EXPECT_EQ(APP.UIFLAGS, WINDOW | (r.project ? 0u : r.bit));

    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.*(r.widget)), FALSE);
    APP.GET();
    EXPECT_EQ(APP.PROJECT.FLAGS, 0u);
    EXPECT_EQ(APP.UIFLAGS, WINDOW);
  }
}

TEST_F(Transfer, GetLeavesTheOtherFieldsAndBitsAlone) {
  XMLDATA &p = APP.PROJECT;
  p.NAME = "demo";
  p.EXT = ".ui";
  p.PATH = "/p";
  p.LINUXPATH = "/last";
  p.FLAGS = MAIN_FOUND | XML_VALID;
  APP.SET();
  APP.GET();
  EXPECT_EQ(p.NAME, "demo");
  EXPECT_EQ(p.EXT, ".ui");
  EXPECT_EQ(p.PATH, "/p");
  EXPECT_EQ(p.LINUXPATH, "/last");
  EXPECT_EQ(p.FLAGS, MAIN_FOUND | XML_VALID);
  EXPECT_EQ(APP.UIFLAGS, WINDOW);
}

TEST_F(Transfer, LicenceRowForEveryLicenceAndUserDefined) {
  const std::vector<std::string> names = {"GPLv3", "MIT License", "BSD 2-Clause", "Apache 2.0", "GPLv3"};
  Licences(names);
  GtkComboBox *combo = GTK_COMBO_BOX(GUI.ComLiz);
  for (int i = 0; i < 4; ++i) {
    APP.PROJECT.LICE = names[i];
    APP.SET();
    EXPECT_EQ(gtk_combo_box_get_active(combo), i + 1) << names[i];
    APP.PROJECT.LICE = "something else";
    APP.GET();
    EXPECT_EQ(APP.PROJECT.LICE, names[i]);
  }
  // "User defined", an unknown and an empty name all select row 0, which
  // reads back as an empty licence.
  for (const char *other : {"", "Not a licence"}) {
    APP.PROJECT.LICE = other;
    APP.SET();
    EXPECT_EQ(gtk_combo_box_get_active(combo), 0) << other;
    APP.GET();
    EXPECT_EQ(APP.PROJECT.LICE, "");
  }
  // The second row of a repeated name carries no entry; no active row either.
  for (int row : {5, -1}) {
    gtk_combo_box_set_active(combo, row);
    APP.PROJECT.LICE = "x";
    APP.GET();
    EXPECT_EQ(APP.PROJECT.LICE, "") << row;
  }
}

TEST_F(Transfer, GtkVersionIsNormalisedWhenReadBack) {
  const std::pair<const char *, const char *> cases[] = {
      {"2.6", "2.8"}, {"3.0", "3"}, {"", ""}, {"2.16", "2.16"}, {"2.16.0", "2.16"}, {"1.0", "2.8"}};
  for (const auto &c : cases) {
    gtk_entry_set_text(GTK_ENTRY(GUI.EntGtkVer), c.first);
    APP.PROJECT.GTKVERSION = "unchanged";
    APP.GET();
    EXPECT_EQ(APP.PROJECT.GTKVERSION, c.second) << c.first;
  }
  APP.PROJECT.GTKVERSION = "2.12";
  APP.SET();
  EXPECT_EQ(EntryText(GUI.EntGtkVer), "2.12");
}

TEST_F(Transfer, CheRcFollowsWinAndIsReadBackWhenInsensitive) {
  APP.UIFLAGS = WINDOW | RC;
  APP.SET();
  EXPECT_FALSE(Sensitive(GUI.CheRc));
  EXPECT_TRUE(Active(GUI.CheRc));
  APP.UIFLAGS = WINDOW;
  APP.GET();
  EXPECT_EQ(APP.UIFLAGS, WINDOW | RC);

  APP.UIFLAGS = WINDOW | WIN;
  APP.SET();
  EXPECT_TRUE(Sensitive(GUI.CheRc));
  EXPECT_TRUE(Active(GUI.CheWin));
  EXPECT_FALSE(Active(GUI.CheRc));

  // The toggle handler: off makes CheRc insensitive without touching its
  // state, on makes it sensitive again.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.CheRc), TRUE);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.CheWin), FALSE);
  on_CheWin_toggled(GTK_TOGGLE_BUTTON(GUI.CheWin), nullptr);
  EXPECT_FALSE(Sensitive(GUI.CheRc));
  EXPECT_TRUE(Active(GUI.CheRc));
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.CheWin), TRUE);
  on_CheWin_toggled(GTK_TOGGLE_BUTTON(GUI.CheWin), nullptr);
  EXPECT_TRUE(Sensitive(GUI.CheRc));
  EXPECT_TRUE(Active(GUI.CheRc));
}

TEST_F(Transfer, SensitivityFollowsTheLoadedFile) {
  GObject *GUIData::*needfile[] = {&GUIData::MnuSave, &GUIData::MnuMist, &GUIData::MnuBas, &GUIData::MnuI18N,
                                   &GUIData::MnuPro,  &GUIData::TobBas,  &GUIData::TobI18N};
  GtkAction *generate = GTK_ACTION(kw::Obj("action2"));
  GtkAction *i18n = GTK_ACTION(kw::Obj("action3"));
  for (bool valid : {true, false, true, false}) {
    APP.PROJECT.FLAGS = valid ? uint32_t{XML_VALID} : 0u;
    APP.SET();
    for (auto m : needfile) EXPECT_EQ(Sensitive(GUI.*m), valid);
    // The actions follow, so their keys do nothing without a file.
    EXPECT_EQ(gtk_action_is_sensitive(generate), valid);
    EXPECT_EQ(gtk_action_is_sensitive(i18n), valid);
    // Loading, saving defaults, help, about and quit stay available.
    for (const char *id : {"GtkImageMenuItem1", "GtkImageMenuItem2", "GtkImageMenuItem5", "GtkImageMenuItem8",
                           "GtkImageMenuItem9", "GtkToolButton1", "GtkToolButton4"})
      EXPECT_TRUE(Sensitive(kw::Obj(id))) << id;
  }
}

TEST_F(Transfer, FrameAndWindowTitles) {
  APP.PROJECT.EXT = "";
  APP.SET();
  EXPECT_EQ(LabelMarkup(GUI.LabNeuPro), "<b>New_File.bas</b>");
  EXPECT_EQ(LabelMarkup(GUI.LabKel), "<b>New_File_kelto.bas</b>");
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(GUI.WinMain)), "Kestrelgen(3.0): no XML file");

  APP.PROJECT.FLAGS = XML_VALID | MAIN_FOUND;
  APP.PROJECT.NAME = "demo";
  APP.PROJECT.EXT = ".glade";
  APP.SET();
  EXPECT_EQ(LabelMarkup(GUI.LabNeuPro), "<span color=\"gray\">demo.bas</span>");
  EXPECT_EQ(LabelMarkup(GUI.LabKel), "<b>demo_kelto.bas</b>");
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(GUI.WinMain)), "Kestrelgen(3.0): demo.glade");

  // A failed load: the file labels say "New_File" again, and the title names
  // no file (not "New_File.ui").
  APP.PROJECT.FLAGS = 0;
  APP.PROJECT.EXT = ".ui";
  APP.SET();
  EXPECT_EQ(LabelText(GUI.LabNeuPro), "New_File.bas");
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(GUI.WinMain)), "Kestrelgen(3.0): no XML file");
}

TEST_F(Transfer, NamesWithMarkupCharactersShowAsTheyAre) {
  for (const char *name : {"a&b", "<x>", "it's \"q\""}) {
    for (uint32_t main : {0u, uint32_t{MAIN_FOUND}}) {
      kw::GtkWarnings warnings;
      APP.PROJECT.FLAGS = XML_VALID | main;
      APP.PROJECT.NAME = name;
      APP.PROJECT.EXT = ".ui";
      APP.SET();
      EXPECT_EQ(warnings.count(), 0) << warnings.last();
      EXPECT_EQ(LabelText(GUI.LabNeuPro), std::string(name) + ".bas");
      EXPECT_EQ(LabelText(GUI.LabKel), std::string(name) + "_kelto.bas");
      EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(GUI.WinMain)), "Kestrelgen(3.0): " + std::string(name) + ".ui");
    }
  }
}

TEST_F(Transfer, WindowSizeBounds) {
  GdkScreen *s = gdk_screen_get_default();
  const int32_t sw = gdk_screen_get_width(s), sh = gdk_screen_get_height(s);
  ASSERT_GE(sw, 600);
  ASSERT_GE(sh, 500);
  struct Case {
    int32_t w, h, ew, eh;
  } cases[] = {
      {100, 100, 580, 480},       {0, 0, 580, 480},         {590, 490, 590, 490},
      {sw + 100, sh + 100, sw, sh}, {sw, sh, sw, sh},       {-5, -5, sw, sh}, // unsigned: huge
  };
  for (const Case &c : cases) {
    APP.WINW = c.w;
    APP.WINH = c.h;
    APP.SET();
    EXPECT_EQ(APP.WINW, c.ew) << c.w;
    EXPECT_EQ(APP.WINH, c.eh) << c.h;
  }
}

TEST_F(Transfer, SmallSettersOfEntryAndLabel) {
  APP.ENTRY_SET_TEXT(GUI.EntName, "x");
  APP.ENTRY_SET_TEXT(GUI.EntName, "");
  EXPECT_EQ(EntryText(GUI.EntName), "");
  APP.LABEL_SET_MARKUP(GUI.LabKel, "<i>it</i>");
  EXPECT_EQ(LabelText(GUI.LabKel), "it");
  APP.LABEL_SET_MARKUP(GUI.LabKel, "");
  EXPECT_EQ(LabelMarkup(GUI.LabKel), "");
}

// The load reads the window first: an edited author is in the model before
// the file is loaded again.
TEST_F(Transfer, LoadReadsTheWindowFirst) {
  kt::TempDir project; // holds neither settings nor a main program
  APP.SET();
  gtk_entry_set_text(GTK_ENTRY(GUI.EntName), "Edited Author");
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GUI.CheMake), TRUE);
  APP.LOAD(project / "none.ui", 1);
  EXPECT_EQ(APP.PROJECT.AUTH, "Edited Author");
  EXPECT_TRUE(APP.UIFLAGS & MAKE);
  EXPECT_EQ(EntryText(GUI.EntName), "Edited Author");
}

// Real loads through the load operation of the window: a good file makes the
// project entries sensitive and names the frames, a file that cannot be read
// makes them insensitive again.
TEST_F(Transfer, SensitivityAndTitlesAfterGoodAndFailedLoads) {
  kt::TempDir project;
  kt::WriteFile(project / "my&app.ui",
                "<interface>\n  <requires lib=\"gtk+\" version=\"2.16\"/>\n"
                "  <object class=\"GtkWindow\" id=\"main\">\n"
                "    <signal name=\"destroy\" handler=\"on_main_destroy\"/>\n  </object>\n</interface>\n");
  GObject *GUIData::*needfile[] = {&GUIData::MnuSave, &GUIData::MnuMist, &GUIData::MnuBas, &GUIData::MnuI18N,
                                   &GUIData::MnuPro,  &GUIData::TobBas,  &GUIData::TobI18N};
  APP.SET();
  for (auto m : needfile) EXPECT_FALSE(Sensitive(GUI.*m));

  // The version typed into the window is raised by the file's requirement.
  gtk_entry_set_text(GTK_ENTRY(GUI.EntGtkVer), "2.12");
  APP.LOAD(project / "my&app.ui", 1);
  ASSERT_TRUE(APP.PROJECT.FLAGS & XML_VALID);
  for (auto m : needfile) EXPECT_TRUE(Sensitive(GUI.*m));
  EXPECT_EQ(LabelText(GUI.LabNeuPro), "my&app.bas");
  EXPECT_EQ(LabelMarkup(GUI.LabNeuPro), "<b>my&amp;app.bas</b>");
  EXPECT_EQ(LabelText(GUI.LabKel), "my&app_kelto.bas");
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(GUI.WinMain)), "Kestrelgen(3.0): my&app.ui");
  EXPECT_EQ(EntryText(GUI.EntGtkVer), "2.16");

  // With the main program present its name is shown in grey.
  kt::WriteFile(project / "my&app.bas", "' main\n");
  APP.LOAD(project / "my&app.ui", 1);
  EXPECT_EQ(LabelMarkup(GUI.LabNeuPro), "<span color=\"gray\">my&amp;app.bas</span>");

  APP.LOAD(project / "missing.ui", 1);
  EXPECT_FALSE(APP.PROJECT.FLAGS & XML_VALID);
  for (auto m : needfile) EXPECT_FALSE(Sensitive(GUI.*m));
  EXPECT_EQ(LabelText(GUI.LabKel), "New_File_kelto.bas");
}

// The rows that the licence catalogue puts into the combo box, read from
// licence files: every licence is selected by its name and read back.
TEST_F(Transfer, LicenceRowsFromTheLicenceFiles) {
  kt::TempDir data;
  kt::WriteFile(data / "a.lic", "Alpha Licence\ntext\n");
  kt::WriteFile(data / "b.lic", "Beta Licence\r\ntext\r\n");
  kt::WriteFile(data / "c.lic", "Gamma Licence\n");
  kt::WriteFile(data / "d.lic", "Alpha Licence\nsame name again\n");
  ASSERT_EQ(chdir(data.path().c_str()), 0);
  gtk_list_store_clear(GTK_LIST_STORE(GUI.ComboLiSto));
  APP.LIZLIST = REPDATA();
  APP.RAUSCLR("");
  APP.LOADLIZ();
  ASSERT_EQ(APP.LIZLIST.AZ(), 3);
  GtkTreeModel *model = GTK_TREE_MODEL(GUI.ComboLiSto);
  EXPECT_EQ(gtk_tree_model_iter_n_children(model, nullptr), 5);
  for (const char *name : {"Alpha Licence", "Beta Licence", "Gamma Licence"}) {
    APP.PROJECT.LICE = name;
    APP.SET();
    GtkTreeIter it;
    ASSERT_TRUE(gtk_combo_box_get_active_iter(GTK_COMBO_BOX(GUI.ComLiz), &it)) << name;
    gchar *shown = nullptr;
    gtk_tree_model_get(model, &it, 0, &shown, -1);
    EXPECT_STREQ(shown, name);
    g_free(shown);
    APP.PROJECT.LICE.clear();
    APP.GET();
    EXPECT_EQ(APP.PROJECT.LICE, name);
  }
  APP.PROJECT.LICE.clear();
  APP.SET();
  GtkTreeIter it;
  ASSERT_TRUE(gtk_combo_box_get_active_iter(GTK_COMBO_BOX(GUI.ComLiz), &it));
  gchar *shown = nullptr;
  gtk_tree_model_get(model, &it, 0, &shown, -1);
  EXPECT_STREQ(shown, "User defined");
  g_free(shown);
}
