// Tests of the program's own window definition: it builds, holds every object
// of the widget record with its class and start state, names exactly the
// handlers the program connects, and its keys reach the right entries.
#include <gdk/gdkkeysyms.h>

#include <map>
#include <regex>
#include <set>

#include "testsupport.h"
#include "window_fixture.h"

using kw::Obj;
using kw::Sensitive;

namespace {

using Definition = kw::Window;

const std::string UI(KELTO_UI, KELTO_UI_LEN);

struct Record {
  const char *id;
  GObject *GUIData::*field;
  GType (*type)();
};

const Record RECORD[] = {
    {"WinMain", &GUIData::WinMain, gtk_window_get_type},
    {"ActMain", &GUIData::ActMain, gtk_action_group_get_type},
    {"ComboLiSto", &GUIData::ComboLiSto, gtk_list_store_get_type},
    {"WinAbout", &GUIData::WinAbout, gtk_about_dialog_get_type},
    {"MnuSave", &GUIData::MnuSave, gtk_image_menu_item_get_type},
    {"MnuMist", &GUIData::MnuMist, gtk_image_menu_item_get_type},
    {"MnuBas", &GUIData::MnuBas, gtk_image_menu_item_get_type},
    {"MnuI18N", &GUIData::MnuI18N, gtk_image_menu_item_get_type},
    {"MnuPro", &GUIData::MnuPro, gtk_image_menu_item_get_type},
    {"TobBas", &GUIData::TobBas, gtk_tool_button_get_type},
    {"TobI18N", &GUIData::TobI18N, gtk_tool_button_get_type},
    {"NotMain", &GUIData::NotMain, gtk_notebook_get_type},
    {"EntSyn", &GUIData::EntSyn, gtk_entry_get_type},
    {"ComLiz", &GUIData::ComLiz, gtk_combo_box_get_type},
    {"EntVer", &GUIData::EntVer, gtk_entry_get_type},
    {"EntWeb", &GUIData::EntWeb, gtk_entry_get_type},
    {"EntEmail", &GUIData::EntEmail, gtk_entry_get_type},
    {"EntName", &GUIData::EntName, gtk_entry_get_type},
    {"EntTyNa", &GUIData::EntTyNa, gtk_entry_get_type},
    {"CheI18N", &GUIData::CheI18N, gtk_check_button_get_type},
    {"CheKelto", &GUIData::CheKelto, gtk_check_button_get_type},
    {"LabNeuPro", &GUIData::LabNeuPro, gtk_label_get_type},
    {"CheGlaIn", &GUIData::CheGlaIn, gtk_check_button_get_type},
    {"EntGtkVer", &GUIData::EntGtkVer, gtk_entry_get_type},
    {"LabKel", &GUIData::LabKel, gtk_label_get_type},
    {"CheReadMe", &GUIData::CheReadMe, gtk_check_button_get_type},
    {"CheMake", &GUIData::CheMake, gtk_check_button_get_type},
    {"CheGeany", &GUIData::CheGeany, gtk_check_button_get_type},
    {"CheFbIde", &GUIData::CheFbIde, gtk_check_button_get_type},
    {"CheFbEdit", &GUIData::CheFbEdit, gtk_check_button_get_type},
    {"CheJelly", &GUIData::CheJelly, gtk_check_button_get_type},
    {"CheWin", &GUIData::CheWin, gtk_check_button_get_type},
    {"CheRc", &GUIData::CheRc, gtk_check_button_get_type},
    {"TeVMessage", &GUIData::TeVMessage, gtk_text_view_get_type},
};

const std::set<std::string> HANDLERS = {
    "on_ActLoad_activate",  "on_ActGenerate_activate", "on_ActI18N_activate",
    "on_MnuSaPa_activate",  "on_MnuMist_activate",     "on_MnuPro_activate",
    "on_MnuHelp_activate",  "on_MnuInfo_activate",     "on_win_main_configure_event",
    "on_CheWin_toggled",    "on_win_main_key_press_event"};

std::set<std::string> NamedHandlers() {
  std::set<std::string> names;
  const std::regex handler("handler=\"([^\"]*)\"");
  for (std::sregex_iterator m(UI.begin(), UI.end(), handler), end; m != end; ++m) names.insert((*m)[1]);
  return names;
}

// Counts the emissions of "activate" on an object.
struct Spy {
  int count = 0;
  gulong id = 0;
  GObject *object = nullptr;
  explicit Spy(GObject *o) : object(o) {
    id = g_signal_connect_swapped(o, "activate", G_CALLBACK(+[](Spy *s) { ++s->count; }), this);
  }
  ~Spy() { g_signal_handler_disconnect(object, id); }
};

} // namespace

TEST_F(Definition, HoldsEveryObjectOfTheWidgetRecord) {
  for (const Record &r : RECORD) {
    GObject *o = GUI.*(r.field);
    ASSERT_NE(o, nullptr) << r.id;
    EXPECT_EQ(o, Obj(r.id)) << r.id;
    EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(o, r.type())) << r.id << " is " << G_OBJECT_TYPE_NAME(o);
  }
  // The about dialog's internal children carry hyphens in their ids: the
  // record's lookups with underscores find nothing.
  EXPECT_EQ(GUI.dialog_vbox1, nullptr);
  EXPECT_EQ(GUI.dialog_action_area1, nullptr);
  EXPECT_NE(Obj("dialog-vbox1"), nullptr);
  EXPECT_NE(Obj("dialog-action_area1"), nullptr);
  EXPECT_EQ(GUI.GUISTR, UI);
  EXPECT_NE(UI.find("<requires lib=\"gtk+\" version=\"2.16\"/>"), std::string::npos);
}

TEST_F(Definition, StartStateOfTheWidgets) {
  std::string error;
  GUIData fresh;
  ASSERT_TRUE(BUILDGUI(fresh, error)) << error;
  // The definition marks the main window visible, but it is not on screen
  // before a window run shows it (a terminal run never does).
  EXPECT_NE(UI.find("<property name=\"visible\">True</property>"), std::string::npos);
  EXPECT_FALSE(gtk_widget_get_mapped(GTK_WIDGET(fresh.WinMain)));
  for (GObject *o : {fresh.MnuSave, fresh.MnuMist, fresh.MnuPro, fresh.CheRc}) EXPECT_FALSE(Sensitive(o));
  for (GObject *o : {fresh.MnuBas, fresh.MnuI18N, fresh.TobBas, fresh.TobI18N, fresh.CheWin}) EXPECT_TRUE(Sensitive(o));
  EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(fresh.TeVMessage)));
  EXPECT_FALSE(gtk_text_view_get_accepts_tab(GTK_TEXT_VIEW(fresh.TeVMessage)));
  EXPECT_EQ(gtk_notebook_get_n_pages(GTK_NOTEBOOK(fresh.NotMain)), 2);
  EXPECT_EQ(gtk_combo_box_get_model(GTK_COMBO_BOX(fresh.ComLiz)), GTK_TREE_MODEL(fresh.ComboLiSto));
  EXPECT_EQ(gtk_tree_model_get_column_type(GTK_TREE_MODEL(fresh.ComboLiSto), 0), G_TYPE_STRING);
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(fresh.WinAbout)), GTK_WINDOW(fresh.WinMain));
  EXPECT_EQ(gtk_entry_get_width_chars(GTK_ENTRY(fresh.EntTyNa)), 8);
  EXPECT_EQ(gtk_entry_get_invisible_char(GTK_ENTRY(fresh.EntName)), 0x25CFu);
  const char *tabs[] = {"_Parameters", "_Outputs"};
  for (int i = 0; i < 2; ++i) {
    GtkWidget *page = gtk_notebook_get_nth_page(GTK_NOTEBOOK(fresh.NotMain), i);
    GtkWidget *tab = gtk_notebook_get_tab_label(GTK_NOTEBOOK(fresh.NotMain), page);
    EXPECT_STREQ(gtk_label_get_label(GTK_LABEL(tab)), tabs[i]);
  }
  gtk_widget_destroy(GTK_WIDGET(fresh.WinAbout));
  gtk_widget_destroy(GTK_WIDGET(fresh.WinMain));
  g_object_unref(fresh.XML);
}

TEST_F(Definition, NamesExactlyTheElevenHandlersAndEveryOneIsConnected) {
  std::set<std::string> named = NamedHandlers();
  EXPECT_EQ(named.erase("gtk_main_quit"), 1u);
  EXPECT_EQ(named, HANDLERS);
  for (const std::string &h : HANDLERS) EXPECT_TRUE(HASHANDLER(h)) << h;
  EXPECT_TRUE(HASHANDLER("gtk_main_quit"));
  EXPECT_FALSE(HASHANDLER("on_unknown_activate"));
}

// The own accelerators of the entries and those of the actions. Ctrl+I is
// the translation template's; the about entry has no key of its own.
TEST_F(Definition, KeysReachTheirEntries) {
  APP.PROJECT.FLAGS = XML_VALID; // every entry sensitive
  APP.SET();
  gtk_widget_show_all(GTK_WIDGET(GUI.WinMain));
  kw::Flush();
  struct Key {
    guint key;
    GdkModifierType mods;
    const char *target;
  } keys[] = {
      {GDK_o, GDK_CONTROL_MASK, "action4"},
      {GDK_s, GDK_CONTROL_MASK, "MnuSave"},
      {GDK_s, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), "GtkImageMenuItem2"},
      {GDK_d, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), "MnuMist"},
      {GDK_q, GDK_CONTROL_MASK, "action1"},
      {GDK_p, GDK_CONTROL_MASK, "MnuPro"},
      {GDK_h, GDK_CONTROL_MASK, "GtkImageMenuItem8"},
      {GDK_f, GDK_CONTROL_MASK, "action2"},
      {GDK_i, GDK_CONTROL_MASK, "action3"},
  };
  for (const Key &k : keys) {
    Spy target(Obj(k.target)), about(Obj("GtkImageMenuItem9"));
    EXPECT_TRUE(gtk_accel_groups_activate(GUI.WinMain, k.key, k.mods)) << k.target;
    kw::Flush();
    EXPECT_EQ(target.count, 1) << k.target;
    EXPECT_EQ(about.count, 0) << k.target;
  }
  // Ctrl+A is select-all in every text field: it starts no command.
  {
    Spy mist(Obj("MnuMist"));
    EXPECT_FALSE(gtk_accel_groups_activate(GUI.WinMain, GDK_a, GDK_CONTROL_MASK));
    kw::Flush();
    EXPECT_EQ(mist.count, 0);
  }
  // Without a loaded file the keys of the generation steps do nothing.
  APP.PROJECT.FLAGS = 0;
  APP.SET();
  for (const char *id : {"action2", "action3"}) {
    Spy action(Obj(id));
    gtk_accel_groups_activate(GUI.WinMain, id[6] == '2' ? GDK_f : GDK_i, GDK_CONTROL_MASK);
    kw::Flush();
    EXPECT_EQ(action.count, 0) << id;
  }
  gtk_widget_hide(GTK_WIDGET(GUI.WinMain));
}

namespace {

// A key press as the display sends it to the main window.
gboolean PressKey(guint key, GdkModifierType mods) {
  GdkEvent *ev = gdk_event_new(GDK_KEY_PRESS);
  ev->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(GUI.WinMain))));
  ev->key.send_event = TRUE;
  ev->key.time = GDK_CURRENT_TIME;
  ev->key.state = mods;
  ev->key.keyval = key;
  GdkKeymapKey *keys = nullptr;
  gint n = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), key, &keys, &n) && n > 0)
    ev->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  const gboolean handled = gtk_widget_event(GTK_WIDGET(GUI.WinMain), ev);
  gdk_event_free(ev);
  kw::Flush();
  return handled;
}

// The mnemonic letters of the labels inside widget (menus and notebook tabs
// included), each with the labels that carry it.
void Mnemonics(GtkWidget *widget, std::map<guint, std::vector<std::string>> &found) {
  if (GTK_IS_LABEL(widget)) {
    const guint key = gtk_label_get_mnemonic_keyval(GTK_LABEL(widget));
    if (key != GDK_VoidSymbol) found[gdk_keyval_to_lower(key)].push_back(gtk_label_get_label(GTK_LABEL(widget)));
  }
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget),
                         [](GtkWidget *child, gpointer data) {
                           Mnemonics(child, *static_cast<std::map<guint, std::vector<std::string>> *>(data));
                         },
                         &found);
}

// The German texts of the program's catalogue (entries of one msgid line and
// one msgstr line, as the window's labels are).
std::map<std::string, std::string> GermanTexts() {
  std::map<std::string, std::string> de;
  const std::regex entry("\nmsgid \"((?:[^\"\\\\]|\\\\.)*)\"\nmsgstr \"((?:[^\"\\\\]|\\\\.)+)\"\n");
  const std::string po = kt::ReadFile(std::string(KESTRELGEN_SOURCE_DIR) + "/locale/de.po");
  for (std::sregex_iterator m(po.begin(), po.end(), entry), end; m != end; ++m) de[(*m)[1]] = (*m)[2];
  return de;
}

// The mnemonic letter of a label text (after its first underscore), in lower
// case; 0 for none.
gunichar MnemonicOf(const std::string &label) {
  const size_t at = label.find('_');
  if (at == std::string::npos || at + 1 >= label.size()) return 0;
  return g_unichar_tolower(g_utf8_get_char(label.c_str() + at + 1));
}

// Each label's text that carries a mnemonic, within one menu or window.
using Labels = std::vector<std::string>;

void CheckUnique(const Labels &labels, const std::map<std::string, std::string> *de, const std::string &where) {
  std::map<gunichar, Labels> found;
  for (const std::string &l : labels) {
    const auto t = de ? de->find(l) : std::map<std::string, std::string>::const_iterator();
    const std::string text = de && t != de->end() ? t->second : l;
    if (const gunichar c = MnemonicOf(text)) found[c].push_back(text);
  }
  for (const auto &m : found) {
    std::string all;
    for (const std::string &l : m.second) all += " \"" + l + "\"";
    EXPECT_EQ(m.second.size(), 1u) << where << (de ? " (German)" : "") << ":" << all;
  }
}

// The texts of the mnemonic labels inside widget, without those of the menus
// that its menu items open (each menu is a window of its own).
void MnemonicLabels(GtkWidget *widget, Labels &labels) {
  if (GTK_IS_LABEL(widget) && gtk_label_get_mnemonic_keyval(GTK_LABEL(widget)) != GDK_VoidSymbol)
    labels.push_back(gtk_label_get_label(GTK_LABEL(widget)));
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget),
                         [](GtkWidget *child, gpointer data) { MnemonicLabels(child, *static_cast<Labels *>(data)); },
                         &labels);
}

} // namespace

// While an entry or a text view has the focus, the keys it uses are its own
// even where an accelerator has the same key (here Ctrl+A, given to the
// clean-up for the test); keys it does not use, such as Ctrl+Q, still reach
// their accelerators, and outside the text fields Ctrl+A would as well.
TEST_F(Definition, TextFieldsTakeTheirKeysBeforeTheAccelerators) {
  APP.PROJECT.FLAGS = XML_VALID;
  APP.SET();
  gtk_widget_show_all(GTK_WIDGET(GUI.WinMain));
  gtk_notebook_set_current_page(GTK_NOTEBOOK(GUI.NotMain), 0);
  kw::Flush();
  const gulong keys = g_signal_connect(GUI.WinMain, "key-press-event", G_CALLBACK(on_win_main_key_press_event), nullptr);
  GtkAccelGroup *group = GTK_ACCEL_GROUP(Obj("accelgroup1"));
  gtk_widget_add_accelerator(GTK_WIDGET(GUI.MnuMist), "activate", group, GDK_a, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);

  Spy mist(Obj("MnuMist")), quit(Obj("action1"));
  gtk_entry_set_text(GTK_ENTRY(GUI.EntSyn), "my synopsis");
  gtk_widget_grab_focus(GTK_WIDGET(GUI.EntSyn));
  gtk_editable_set_position(GTK_EDITABLE(GUI.EntSyn), -1);
  EXPECT_TRUE(PressKey(GDK_a, GDK_CONTROL_MASK));
  gint from = -1, to = -1;
  EXPECT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(GUI.EntSyn), &from, &to));
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 11);
  EXPECT_TRUE(PressKey(GDK_Home, GdkModifierType(0)));
  EXPECT_EQ(gtk_editable_get_position(GTK_EDITABLE(GUI.EntSyn)), 0);
  EXPECT_EQ(mist.count, 0);

  gtk_notebook_set_current_page(GTK_NOTEBOOK(GUI.NotMain), 1);
  kw::Flush();
  gtk_widget_grab_focus(GTK_WIDGET(GUI.TeVMessage));
  PressKey(GDK_a, GDK_CONTROL_MASK);
  EXPECT_EQ(mist.count, 0); // the message view selects its text

  g_signal_handlers_block_by_func(Obj("action1"), reinterpret_cast<gpointer>(gtk_main_quit), nullptr);
  PressKey(GDK_q, GDK_CONTROL_MASK);
  g_signal_handlers_unblock_by_func(Obj("action1"), reinterpret_cast<gpointer>(gtk_main_quit), nullptr);
  EXPECT_EQ(quit.count, 1);

  gtk_widget_grab_focus(GTK_WIDGET(GUI.NotMain));
  PressKey(GDK_a, GDK_CONTROL_MASK);
  EXPECT_EQ(mist.count, 1);

  gtk_widget_remove_accelerator(GTK_WIDGET(GUI.MnuMist), group, GDK_a, GDK_CONTROL_MASK);
  g_signal_handler_disconnect(GUI.WinMain, keys);
  gtk_widget_hide(GTK_WIDGET(GUI.WinMain));
}

// No two labels of the main window share a mnemonic letter (Alt+E was both
// the "Email" label and the Execute menu).
TEST_F(Definition, MnemonicsOfTheWindowAreUnique) {
  std::map<guint, std::vector<std::string>> found;
  Mnemonics(GTK_WIDGET(GUI.WinMain), found);
  EXPECT_GE(found.size(), 20u);
  for (const auto &m : found) {
    std::string labels;
    for (const std::string &l : m.second) labels += " \"" + l + "\"";
    EXPECT_EQ(m.second.size(), 1u) << gdk_keyval_name(m.first) << ":" << labels;
  }
}

// Within each menu of the menu bar no two entries share a mnemonic letter
// ("Generate _pot file" and "Generate _project files" both had p, so p only
// moved between them), and neither in the main window nor in a menu do they
// in German.
TEST_F(Definition, MnemonicsOfEachMenuAreUniqueAlsoInGerman) {
  const std::map<std::string, std::string> de = GermanTexts();
  ASSERT_GT(de.size(), 100u);
  Labels window;
  MnemonicLabels(GTK_WIDGET(GUI.WinMain), window);
  CheckUnique(window, &de, "main window");
  int menus = 0;
  for (GList *top = gtk_container_get_children(GTK_CONTAINER(Obj("GtkMenuBar1"))), *l = top; l; l = l->next) {
    GtkWidget *menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(l->data));
    if (!menu) continue;
    ++menus;
    Labels labels;
    MnemonicLabels(menu, labels);
    const std::string where = gtk_menu_item_get_label(GTK_MENU_ITEM(l->data));
    EXPECT_GE(labels.size(), 2u) << where;
    CheckUnique(labels, nullptr, where);
    CheckUnique(labels, &de, where);
    if (l->next == nullptr) g_list_free(top);
  }
  EXPECT_EQ(menus, 3);
}

// Every menu entry with a key shows it, those that take it from their action
// included.
TEST_F(Definition, EveryMenuEntryShowsItsKey) {
  const struct {
    const char *id, *shown;
  } items[] = {{"GtkImageMenuItem1", "Ctrl+O"},       {"MnuSave", "Ctrl+S"},
               {"GtkImageMenuItem2", "Shift+Ctrl+S"}, {"MnuMist", "Shift+Ctrl+D"},
               {"GtkImageMenuItem5", "Ctrl+Q"},       {"MnuBas", "Ctrl+F"},
               {"MnuI18N", "Ctrl+I"},                 {"MnuPro", "Ctrl+P"},
               {"GtkImageMenuItem8", "Ctrl+H"}};
  for (const auto &item : items) {
    GtkWidget *label = gtk_bin_get_child(GTK_BIN(Obj(item.id)));
    ASSERT_TRUE(label && GTK_IS_ACCEL_LABEL(label)) << item.id;
    gtk_accel_label_refetch(GTK_ACCEL_LABEL(label));
    const char *shown = GTK_ACCEL_LABEL(label)->accel_string;
    std::string text = shown ? shown : "";
    text.erase(0, text.find_first_not_of(' ')); // the padding before the key
    EXPECT_EQ(text, item.shown) << item.id;
  }
}

TEST_F(Definition, WindowSetUpByInitGui) {
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(GUI.WinMain)), "Kestrelgen(3.0): no XML file");
  EXPECT_EQ(APP.TEXTVIEW, GTK_TEXT_VIEW(GUI.TeVMessage));
  EXPECT_EQ(APP.TEXTBUF, gtk_text_view_get_buffer(GTK_TEXT_VIEW(GUI.TeVMessage)));
  EXPECT_EQ(APP.COMBO, GTK_COMBO_BOX(GUI.ComLiz));
  EXPECT_FALSE(gtk_text_view_get_editable(APP.TEXTVIEW));
  // The help and long report lines wrap to the view's width (a path or a
  // long name without blanks too) instead of asking for horizontal scrolling.
  EXPECT_EQ(gtk_text_view_get_wrap_mode(APP.TEXTVIEW), GTK_WRAP_WORD_CHAR);
  GtkRcStyle *style = gtk_widget_get_modifier_style(GTK_WIDGET(APP.TEXTVIEW));
  ASSERT_NE(style->font_desc, nullptr);
  gchar *font = pango_font_description_to_string(style->font_desc);
  EXPECT_EQ(g_ascii_strcasecmp(font, "monospace 10"), 0) << font;
  g_free(font);

  GtkAboutDialog *about = GTK_ABOUT_DIALOG(GUI.WinAbout);
  EXPECT_STREQ(gtk_about_dialog_get_program_name(about), "Kestrelgen");
  EXPECT_STREQ(gtk_about_dialog_get_version(about), "Version 3.0");
  EXPECT_NE(gtk_about_dialog_get_logo(about), nullptr);
  EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(GUI.WinMain)), nullptr);
  // The about dialog speaks of Kestrelgen only.
  const std::string site = gtk_about_dialog_get_website(about);
  EXPECT_NE(site.find("kestrelgen"), std::string::npos) << site;
  for (const gchar *const *a = gtk_about_dialog_get_authors(about); a && *a; ++a)
    EXPECT_NE(std::string(*a).find("Kestrelgen"), std::string::npos) << *a;

  // Set up a second time (the "Start GUI" offer of a terminal run): the same
  // tags, no warnings.
  kw::GtkWarnings warnings;
  APP.INITGUI();
  EXPECT_EQ(warnings.count(), 0) << warnings.last();
}

TEST_F(Definition, IconIs48By48Rgba) {
  ASSERT_GE(KELTO_ICON_LEN, 24u);
  const std::string head(reinterpret_cast<const char *>(KELTO_ICON), 24);
  EXPECT_EQ(head, std::string("GdkP\0\0\x24\x18\x01\x01\0\x02\0\0\0\xc0\0\0\0\x30\0\0\0\x30", 24));
  EXPECT_EQ(KELTO_ICON_LEN, 9240u);
  GdkPixbuf *icon = APP.READICON();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 48);
  EXPECT_EQ(gdk_pixbuf_get_height(icon), 48);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
  EXPECT_EQ(gdk_pixbuf_get_bits_per_sample(icon), 8);
  EXPECT_EQ(gdk_pixbuf_get_rowstride(icon), 192);
  // A picture, not a blank: transparent corners, an opaque middle, colours.
  const guchar *px = gdk_pixbuf_get_pixels(icon);
  EXPECT_EQ(px[3], 0);
  EXPECT_EQ(px[24 * 192 + 24 * 4 + 3], 255);
  std::set<uint32_t> colours;
  for (int i = 0; i < 48 * 48; ++i) colours.insert(px[i * 4] << 16 | px[i * 4 + 1] << 8 | px[i * 4 + 2]);
  EXPECT_GT(colours.size(), 20u);
  g_object_unref(icon);
}

// Kestrelgen's own analysis of its own definition finds the main window and
// its ten handlers (gtk_main_quit is GTK's and needs no callback).
TEST_F(Definition, OwnAnalysisReportsTheElevenHandlers) {
  kt::TempDir project;
  kt::WriteFile(project / "Kestrelgen_kelto.ui", UI);
  APP.LOAD(project / "Kestrelgen_kelto.ui", 1);
  ASSERT_TRUE(APP.PROJECT.FLAGS & XML_VALID);
  EXPECT_EQ(APP.PROJECT.MAINWINDOW, "WinMain");
  std::set<std::string> found;
  APP.PROJECT.HANDLERS->FOREACH([&](std::string &key) { return found.insert(key), 0; });
  EXPECT_EQ(found, HANDLERS);
  EXPECT_EQ(APP.PROJECT.HANDLERS->AZ(), 11);
  EXPECT_NE(kw::ViewText().find("Callbacks   : 11\n"), std::string::npos) << kw::ViewText();
}
