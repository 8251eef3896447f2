// Kestrelgen_kelto_Build.cpp: building the program's own window from its
// built-in definition and looking its objects up into the widget record.
#include "kelto/Kestrelgen_kelto_Gtk.h"

#include <cstring>

namespace {

struct LOOKUP {
  const char *id;
  GObject *GUIData::*field;
};

// The objects of the widget record, in its field order.
const LOOKUP OBJECTS[] = {
    {"WinMain", &GUIData::WinMain},
    {"ActMain", &GUIData::ActMain},
    {"ComboLiSto", &GUIData::ComboLiSto},
    {"WinAbout", &GUIData::WinAbout},
    {"dialog_vbox1", &GUIData::dialog_vbox1},
    {"dialog_action_area1", &GUIData::dialog_action_area1},
    {"MnuSave", &GUIData::MnuSave},
    {"MnuMist", &GUIData::MnuMist},
    {"MnuBas", &GUIData::MnuBas},
    {"MnuI18N", &GUIData::MnuI18N},
    {"MnuPro", &GUIData::MnuPro},
    {"TobBas", &GUIData::TobBas},
    {"TobI18N", &GUIData::TobI18N},
    {"NotMain", &GUIData::NotMain},
    {"EntSyn", &GUIData::EntSyn},
    {"ComLiz", &GUIData::ComLiz},
    {"EntVer", &GUIData::EntVer},
    {"EntWeb", &GUIData::EntWeb},
    {"EntEmail", &GUIData::EntEmail},
    {"EntName", &GUIData::EntName},
    {"EntTyNa", &GUIData::EntTyNa},
    {"CheI18N", &GUIData::CheI18N},
    {"CheKelto", &GUIData::CheKelto},
    {"LabNeuPro", &GUIData::LabNeuPro},
    {"CheGlaIn", &GUIData::CheGlaIn},
    {"EntGtkVer", &GUIData::EntGtkVer},
    {"LabKel", &GUIData::LabKel},
    {"CheReadMe", &GUIData::CheReadMe},
    {"CheMake", &GUIData::CheMake},
    {"CheGeany", &GUIData::CheGeany},
    {"CheFbIde", &GUIData::CheFbIde},
    {"CheFbEdit", &GUIData::CheFbEdit},
    {"CheJelly", &GUIData::CheJelly},
    {"CheWin", &GUIData::CheWin},
    {"CheRc", &GUIData::CheRc},
    {"TeVMessage", &GUIData::TeVMessage},
};

// While the definition is built, the menu entries take their related actions
// before those actions have an accelerator group (the window run gives them
// one, Kestrelgen_kelto_Init.cpp). GTK reports that for each such entry; the
// report is expected and kept off the terminal. Everything else is shown.
void BUILDLOG(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer) {
  if (message && std::strstr(message, "gtk_accel_label_set_accel_closure")) return;
  g_log_default_handler(domain, level, message, nullptr);
}

} // namespace

bool BUILDGUI(GUIData &gui, std::string &error) {
  gui.XML = gtk_builder_new();
  gui.GUISTR.assign(KELTO_UI, KELTO_UI_LEN);
  GError *err = nullptr;
  const guint log = g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, BUILDLOG, nullptr);
  const guint built = gtk_builder_add_from_string(gui.XML, gui.GUISTR.data(), gui.GUISTR.size(), &err);
  g_log_remove_handler("Gtk", log);
  if (!built) {
    error = err ? err->message : "";
    if (err) g_error_free(err);
    return false;
  }
  for (const LOOKUP &o : OBJECTS) gui.*(o.field) = gtk_builder_get_object(gui.XML, o.id);
  // The builder maps the main window at once, since the definition marks it
  // visible. It is shown only when a window run starts, once it holds the
  // project's title and parameters; a terminal run never shows it.
  if (gui.WinMain) gtk_widget_hide(GTK_WIDGET(gui.WinMain));
  return true;
}
