// Kestrelgen_kelto_Init.cpp: completing the program's own window for a window
// run (message view with its tags, licence combo box, title, size, icon and
// about dialog) and reading the built-in program icon.
#include "kelto/Kestrelgen_kelto_Gtk.h"

namespace {

void ADDTAG(GtkTextBuffer *buf, const char *name, const char *property,
            const char *text, int number) {
  GtkTextTagTable *tags = gtk_text_buffer_get_tag_table(buf);
  if (gtk_text_tag_table_lookup(tags, name)) return; // set up before
  if (text) gtk_text_buffer_create_tag(buf, name, property, text, nullptr);
  else gtk_text_buffer_create_tag(buf, name, property, number, nullptr);
}

// The accelerators of the actions (Ctrl+Q, Ctrl+F, Ctrl+I, Ctrl+O) work in
// the main window's accelerator group, and the menu shows each of them. An action's accelerator does nothing
// while the action is insensitive.
void CONNECTACTIONS() {
  if (!GUI.XML || !GUI.ActMain) return;
  GObject *group = gtk_builder_get_object(GUI.XML, "accelgroup1");
  if (!group) return;
  GList *actions = gtk_action_group_list_actions(GTK_ACTION_GROUP(GUI.ActMain));
  for (GList *a = actions; a; a = a->next) {
    GtkAction *action = GTK_ACTION(a->data);
    GClosure *closure = gtk_action_get_accel_closure(action);
    if (!closure || gtk_accel_group_from_accel_closure(closure)) continue; // done before
    gtk_action_set_accel_group(action, GTK_ACCEL_GROUP(group));
    gtk_action_connect_accelerator(action);
  }
  g_list_free(actions);
  // The Execute entries take their keys from their actions: their labels
  // show them, as the entries with keys of their own do.
  for (GObject *item : {GUI.MnuBas, GUI.MnuI18N}) {
    if (!item || !GTK_IS_ACTIVATABLE(item)) continue;
    GtkAction *action = gtk_activatable_get_related_action(GTK_ACTIVATABLE(item));
    GtkWidget *label = gtk_bin_get_child(GTK_BIN(item));
    if (action && label && GTK_IS_ACCEL_LABEL(label))
      gtk_accel_label_set_accel_closure(GTK_ACCEL_LABEL(label), gtk_action_get_accel_closure(action));
  }
}

} // namespace

void KELTO_INITGUI(USERINT &ui) {
  ui.TEXTVIEW = GUI.TeVMessage ? GTK_TEXT_VIEW(GUI.TeVMessage) : nullptr;
  ui.TEXTBUF = ui.TEXTVIEW ? gtk_text_view_get_buffer(ui.TEXTVIEW) : nullptr;
  ui.COMBO = GUI.ComLiz ? GTK_COMBO_BOX(GUI.ComLiz) : nullptr;
  if (!ui.TEXTVIEW || !GUI.WinMain) return;
  // Messages before the first new section follow what the view holds.
  gtk_text_buffer_get_end_iter(ui.TEXTBUF, VIEWITER(ui));

  PangoFontDescription *font = pango_font_description_from_string("monospace 10");
  gtk_widget_modify_font(GTK_WIDGET(ui.TEXTVIEW), font);
  pango_font_description_free(font);
  gtk_text_view_set_editable(ui.TEXTVIEW, FALSE);

  ADDTAG(ui.TEXTBUF, "blue_fg", "foreground", "blue", 0);
  ADDTAG(ui.TEXTBUF, "red_fg", "foreground", "red", 0);
  ADDTAG(ui.TEXTBUF, "bold", "weight", nullptr, PANGO_WEIGHT_BOLD);

  CONNECTACTIONS();

  GtkWindow *win = GTK_WINDOW(GUI.WinMain);
  gtk_window_set_title(win, ("Kestrelgen(3.0): " + T("no XML file")).c_str());
  gint w = 0, h = 0;
  gtk_window_get_size(win, &w, &h);
  ui.WINW = w;
  ui.WINH = h;

  GdkPixbuf *icon = ui.READICON();
  if (icon) gtk_window_set_icon(win, icon);
  if (GUI.WinAbout) {
    GtkAboutDialog *about = GTK_ABOUT_DIALOG(GUI.WinAbout);
    gtk_about_dialog_set_program_name(about, "Kestrelgen");
    gtk_about_dialog_set_version(about, "Version 3.0");
    if (icon) gtk_about_dialog_set_logo(about, icon);
  }
  if (icon) g_object_unref(icon);
}

GdkPixbuf *USERINT::READICON() {
  // The stream is built into the module, which stays: its pixels are not copied.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GdkPixbuf *icon = gdk_pixbuf_new_from_inline(-1, KELTO_ICON, FALSE, nullptr);
  G_GNUC_END_IGNORE_DEPRECATIONS
  return icon;
}
