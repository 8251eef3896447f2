// Kestrelgen_kelto_Transfer.cpp: the transfer of the project parameters between
// the project model and the "Parameters" page of the window. One table maps
// each widget to its model field or bit; SET and GET both walk it, so the two
// directions always agree. SET also updates the sensitivities, the frame
// titles, the window title and the window size.
#include "kelto/Kestrelgen_kelto_Gtk.h"

namespace {

enum class KIND {
  TEXT,    // entry <-> string field
  GTKVER,  // entry <-> GTKVERSION, normalised when read back
  LICENCE, // licence combo box <-> LICE through the rows of LIZLIST
  FLAG,    // check button <-> bit of PROJECT.FLAGS
  UIFLAG,  // check button <-> bit of UIFLAGS
};

struct ROW {
  GObject *GUIData::*widget;
  KIND kind;
  std::string XMLDATA::*field; // TEXT, GTKVER, LICENCE
  uint32_t bit;                // FLAG, UIFLAG
};

const ROW TRANSFER[] = {
    {&GUIData::EntName, KIND::TEXT, &XMLDATA::AUTH, 0},
    {&GUIData::EntEmail, KIND::TEXT, &XMLDATA::MAIL, 0},
    {&GUIData::EntWeb, KIND::TEXT, &XMLDATA::WEBS, 0},
    {&GUIData::EntSyn, KIND::TEXT, &XMLDATA::DESC, 0},
    {&GUIData::EntVer, KIND::TEXT, &XMLDATA::VERS, 0},
    {&GUIData::EntGtkVer, KIND::GTKVER, &XMLDATA::GTKVERSION, 0},
    {&GUIData::EntTyNa, KIND::TEXT, &XMLDATA::TYPENAME, 0},
    {&GUIData::ComLiz, KIND::LICENCE, &XMLDATA::LICE, 0},
    {&GUIData::CheI18N, KIND::FLAG, nullptr, I18N},
    {&GUIData::CheGlaIn, KIND::FLAG, nullptr, GUI_IN_CODE},
    {&GUIData::CheKelto, KIND::FLAG, nullptr, KELTO_FOLDER},
    {&GUIData::CheMake, KIND::UIFLAG, nullptr, MAKE},
    {&GUIData::CheReadMe, KIND::UIFLAG, nullptr, README},
    {&GUIData::CheGeany, KIND::UIFLAG, nullptr, GEANY},
    {&GUIData::CheFbIde, KIND::UIFLAG, nullptr, FBIDE},
    {&GUIData::CheFbEdit, KIND::UIFLAG, nullptr, FBEDIT},
    {&GUIData::CheJelly, KIND::UIFLAG, nullptr, JELLY},
    {&GUIData::CheWin, KIND::UIFLAG, nullptr, WIN},
    {&GUIData::CheRc, KIND::UIFLAG, nullptr, RC},
};

// The entries that need a loaded GUI-XML file.
GObject *GUIData::*const NEEDFILE[] = {
    &GUIData::MnuSave, &GUIData::MnuMist, &GUIData::MnuBas, &GUIData::MnuI18N,
    &GUIData::MnuPro,  &GUIData::TobBas,  &GUIData::TobI18N,
};

// The combo-box row of a licence name: 0 ("User defined") for a name that is
// not in the list.
gint LICENCEROW(const REPDATA &list, const std::string &name) {
  if (name.empty()) return 0;
  const std::string value = list.REP(name);
  return value.size() >= 4 ? GETINT4(value) : 0;
}

// The licence name of a combo-box row: empty for row 0 and for rows that no
// entry of the list carries.
std::string LICENCENAME(const REPDATA &list, gint row) {
  if (row <= 0) return "";
  return list.FIN(row);
}

void SETSENSITIVE(GObject *widget, bool on) {
  if (widget) gtk_widget_set_sensitive(GTK_WIDGET(widget), on);
}

// The entries of the definition's actions follow their widgets: an
// accelerator of an action (Ctrl+F, Ctrl+I) then does nothing while the
// entries that show the action are insensitive.
void SETACTIONSENSITIVE(GObject *proxy, bool on) {
  if (!proxy || !GTK_IS_ACTIVATABLE(proxy)) return;
  GtkAction *action = gtk_activatable_get_related_action(GTK_ACTIVATABLE(proxy));
  if (action) gtk_action_set_sensitive(action, on);
}

} // namespace

void USERINT::ENTRY_SET_TEXT(GObject *widget, const std::string &text) {
  if (!widget) return;
  gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
}

void USERINT::LABEL_SET_MARKUP(GObject *widget, const std::string &text) {
  if (!widget) return;
  if (text.empty()) gtk_label_set_text(GTK_LABEL(widget), "");
  else gtk_label_set_markup(GTK_LABEL(widget), text.c_str());
}

void KELTO_SET(USERINT &ui) {
  for (const ROW &r : TRANSFER) {
    GObject *w = GUI.*(r.widget);
    if (!w) continue;
    switch (r.kind) {
    case KIND::TEXT:
    case KIND::GTKVER:
      ui.ENTRY_SET_TEXT(w, ui.PROJECT.*(r.field));
      break;
    case KIND::LICENCE:
      gtk_combo_box_set_active(GTK_COMBO_BOX(w), LICENCEROW(ui.LIZLIST, ui.PROJECT.*(r.field)));
      break;
    case KIND::FLAG:
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), (ui.PROJECT.FLAGS & r.bit) != 0);
      break;
    case KIND::UIFLAG:
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), (ui.UIFLAGS & r.bit) != 0);
      break;
    }
  }

  SETSENSITIVE(GUI.CheRc, (ui.UIFLAGS & WIN) != 0);

  const bool valid = (ui.PROJECT.FLAGS & XML_VALID) != 0;
  for (GObject *GUIData::*m : NEEDFILE) SETSENSITIVE(GUI.*m, valid);
  SETACTIONSENSITIVE(GUI.MnuBas, valid);
  SETACTIONSENSITIVE(GUI.MnuI18N, valid);

  // The name goes into Pango markup: "a&b" or "<x>" must show as written.
  const std::string name = valid ? ui.FILENAME2UTF8(ui.PROJECT.NAME) : "New_File";
  gchar *esc = g_markup_escape_text(name.c_str(), -1);
  const std::string shown = esc;
  g_free(esc);
  if (ui.PROJECT.FLAGS & MAIN_FOUND)
    ui.LABEL_SET_MARKUP(GUI.LabNeuPro, "<span color=\"gray\">" + shown + ".bas</span>");
  else
    ui.LABEL_SET_MARKUP(GUI.LabNeuPro, "<b>" + shown + ".bas</b>");
  ui.LABEL_SET_MARKUP(GUI.LabKel, "<b>" + shown + "_kelto.bas</b>");

  if (!GUI.WinMain) return;
  GtkWindow *win = GTK_WINDOW(GUI.WinMain);
  // The title names the loaded file, or says there is none (a failed load
  // leaves no file loaded).
  const std::string file =
      valid ? ui.FILENAME2UTF8(ui.PROJECT.NAME) + ui.PROJECT.EXT : T("no XML file");
  gtk_window_set_title(win, ("Kestrelgen(3.0): " + file).c_str());

  GdkScreen *screen = gdk_screen_get_default();
  const uint32_t sw = screen ? static_cast<uint32_t>(gdk_screen_get_width(screen)) : 0;
  const uint32_t sh = screen ? static_cast<uint32_t>(gdk_screen_get_height(screen)) : 0;
  uint32_t w = static_cast<uint32_t>(ui.WINW), h = static_cast<uint32_t>(ui.WINH);
  if (w < 580) w = 580;
  if (h < 480) h = 480;
  ui.WINW = static_cast<int32_t>(w < sw ? w : sw);
  ui.WINH = static_cast<int32_t>(h < sh ? h : sh);
  gtk_window_resize(win, ui.WINW, ui.WINH);
}

void KELTO_GET(USERINT &ui) {
  for (const ROW &r : TRANSFER) {
    GObject *w = GUI.*(r.widget);
    if (!w) continue;
    switch (r.kind) {
    case KIND::TEXT:
      ui.PROJECT.*(r.field) = gtk_entry_get_text(GTK_ENTRY(w));
      break;
    case KIND::GTKVER: {
      const std::string text = gtk_entry_get_text(GTK_ENTRY(w));
      ui.PROJECT.*(r.field) = text.empty() ? "" : XMLDATA::GTKVERSSTR(text, ".", 0);
      break;
    }
    case KIND::LICENCE:
      ui.PROJECT.*(r.field) = LICENCENAME(ui.LIZLIST, gtk_combo_box_get_active(GTK_COMBO_BOX(w)));
      break;
    case KIND::FLAG:
      if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w))) ui.PROJECT.FLAGS |= r.bit;
      else ui.PROJECT.FLAGS &= ~r.bit;
      break;
    case KIND::UIFLAG:
      if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w))) ui.UIFLAGS |= r.bit;
      else ui.UIFLAGS &= ~r.bit;
      break;
    }
  }
}
