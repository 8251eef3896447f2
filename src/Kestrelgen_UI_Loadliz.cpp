// Kestrelgen_UI_Loadliz.cpp: the licence catalogue: one entry per licence file
// (*.lic) of the data folder, keyed by the licence name on its first line, and
// in a window run the rows of the licence combo box.
#include "Kestrelgen.h"

void USERINT::LOADLIZ() {
  const std::vector<std::string> files = LISTFILES(".", "*.lic", false);
  int32_t row = 0;
  GtkListStore *store = nullptr;
  const bool window = (UIFLAGS & WINDOW) != 0;
  if (window) {
    if (WINOPS) {
      store = WINOPS->LICENCESTORE(*this);
      WINOPS->LICENCEROW(store, 0, T("User defined"));
    }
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
    if (window) {
      if (WINOPS) WINOPS->LICENCEROW(store, row, name);
      ++row;
    }
  }
  RAUS(std::to_string(LIZLIST.AZ()) + " " + T("licenses found") + "!\n\n");
}
