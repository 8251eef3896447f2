// Kestrelgen_kelto_Sinks.cpp: the window's side of the message log, the
// prompt and the licence catalogue: text into the message view with its tags,
// the yes/no/cancel dialog, and the rows of the licence combo box.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void KELTO_INSERT(USERINT &ui, const std::string &text, const char *tag) {
  // The view takes UTF-8 only; bytes that are not are shown as U+FFFD.
  std::string valid = text;
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    gchar *v = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    valid = v;
    g_free(v);
  }
  if (tag)
    gtk_text_buffer_insert_with_tags_by_name(ui.TEXTBUF, VIEWITER(ui), valid.data(),
                                             static_cast<gint>(valid.size()), tag, nullptr);
  else
    gtk_text_buffer_insert(ui.TEXTBUF, VIEWITER(ui), valid.data(), static_cast<gint>(valid.size()));
}

void KELTO_SECTION(USERINT &ui, const std::string &text) {
  if (GUI.NotMain) gtk_notebook_set_current_page(GTK_NOTEBOOK(GUI.NotMain), 1);
  gtk_text_buffer_set_text(ui.TEXTBUF, "", 0);
  gtk_text_buffer_get_iter_at_offset(ui.TEXTBUF, VIEWITER(ui), 0);
  KELTO_INSERT(ui, text, "bold");
}

void KELTO_SCROLL(USERINT &ui, int32_t top) {
  GtkTextIter it;
  if (top) gtk_text_buffer_get_start_iter(ui.TEXTBUF, &it);
  else gtk_text_buffer_get_end_iter(ui.TEXTBUF, &it);
  if (ui.TEXTVIEW) gtk_text_view_scroll_to_iter(ui.TEXTVIEW, &it, 0.0, FALSE, 0.0, 0.0);
}

int32_t KELTO_ASK(const std::string &question, const std::string &l1, const std::string &l2,
                  const std::string &l3, int32_t safe, const std::string &detail) {
  GtkWindow *parent = GUI.WinMain ? GTK_WINDOW(GUI.WinMain) : nullptr;
  GtkWidget *dlg = gtk_dialog_new_with_buttons(
      (question + "?").c_str(), parent,
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      l1.c_str(), 1, l2.c_str(), 2, l3.c_str(), 3, nullptr);
  if (!detail.empty()) {
    // What the answer acts on, in plain text (a file name is no markup).
    gchar *valid = g_utf8_make_valid(detail.data(), static_cast<gssize>(detail.size()));
    GtkWidget *text = gtk_label_new(valid);
    g_free(valid);
    gtk_misc_set_alignment(GTK_MISC(text), 0.0f, 0.5f);
    gtk_misc_set_padding(GTK_MISC(text), 12, 12);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dlg))), text, TRUE, TRUE, 0);
    gtk_widget_show(text);
  }
  if (safe) {
    // Enter, and a key typed on, answer with the safe button.
    gtk_dialog_set_default_response(GTK_DIALOG(dlg), safe);
    GtkWidget *button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dlg), safe);
    if (button) gtk_widget_grab_focus(button);
  }
  gtk_window_set_position(GTK_WINDOW(dlg), GTK_WIN_POS_MOUSE);
  gint r = gtk_dialog_run(GTK_DIALOG(dlg));
  gtk_widget_destroy(dlg);
  return r;
}

GtkListStore *KELTO_LICENCESTORE(USERINT &ui) {
  GObject *combo = ui.COMBO ? G_OBJECT(ui.COMBO) : GUI.ComLiz;
  if (!combo || !GTK_IS_COMBO_BOX(combo) || !GUI.ComboLiSto ||
      !GTK_IS_LIST_STORE(GUI.ComboLiSto))
    return nullptr;
  GtkCellRenderer *cell = gtk_cell_renderer_text_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), cell, TRUE);
  gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), cell, "text", 0);
  return GTK_LIST_STORE(GUI.ComboLiSto);
}

void KELTO_LICENCEROW(GtkListStore *store, int32_t row, const std::string &text) {
  if (!store) return;
  // The view takes UTF-8 only.
  gchar *valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  gtk_list_store_insert_with_values(store, nullptr, row, 0, valid, -1);
  g_free(valid);
}
