// Kestrelgen_UI_Loadliz.cpp: the licence catalogue: one entry per licence file
// (*.lic) of the data folder, keyed by the licence name on its first line, and
// in a window run the rows of the licence combo box.
#include "Kestrelgen.h"

namespace {

// Pack the text renderer into the combo box (once) and give the model's row.
GtkListStore *LICENCESTORE(USERINT &ui) {
  GObject *combo = ui.COMBO ? G_OBJECT(ui.COMBO) : GUI.ComLiz;
  if (!combo || !GTK_IS_COMBO_BOX(combo) || !GUI.ComboLiSto ||
      !GTK_IS_LIST_STORE(GUI.ComboLiSto))
    return nullptr;
  GtkCellRenderer *cell = gtk_cell_renderer_text_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), cell, TRUE);
  gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), cell, "text", 0);
  return GTK_LIST_STORE(GUI.ComboLiSto);
}

void ADDROW(GtkListStore *store, int32_t row, const std::string &text) {
  if (!store) return;
  // The view takes UTF-8 only.
  gchar *valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  gtk_list_store_insert_with_values(store, nullptr, row, 0, valid, -1);
  g_free(valid);
}

} // namespace

void USERINT::LOADLIZ() {
  const std::vector<std::string> files = LISTFILES(".", "*.lic", false);
  int32_t row = 0;
  GtkListStore *store = nullptr;
  const bool window = (UIFLAGS & WINDOW) != 0;
  if (window) {
    store = LICENCESTORE(*this);
    ADDROW(store, 0, T("User defined"));
    row = 1;
  }
  for (const std::string &file : files) {
    std::string data;
    if (NO(READFILE(file, data) ? 0 : 1, file) != 0) {
      FAILED = true;
      continue;
    }
    std::string name = data.substr(0, data.find('\n'));
    if (!name.empty() && name.back() == '\r') name.pop_back();
    LIZLIST.ADD(name, INT4(window ? row : 0) + file, 0);
    RAUS(" >> " + name + "\n");
    if (window) ADDROW(store, row++, name);
  }
  RAUS(std::to_string(LIZLIST.AZ()) + " " + T("licenses found") + "!\n\n");
}
