// Kestrelgen_Xml_Design.cpp: what a design asks of the program sketched
// around it: which of its windows is the main window, and which GTK major
// version its classes (and its markup) need when the file states no
// requirement.
#include "Kestrelgen.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether cls is GtkWindow or derives from it in the catalogue's class file.
bool ISWINDOWIN(const SIGDATA *sig, const std::string &cls) {
  if (!sig || sig->CLASSES.empty()) return false;
  for (const std::string &name : sig->LINEAGE(cls))
    if (name == "GtkWindow") return true;
  return false;
}

bool ISWINDOW(const USERINT &ui, const std::string &cls) {
  return cls == "GtkWindow" || ISWINDOWIN(ui.SIG2.get(), cls) ||
         ISWINDOWIN(ui.SIG3.get(), cls);
}

bool KNOWS(const SIGDATA *sig, const std::string &cls) {
  return sig && sig->CLASSES.count(cls) != 0;
}

} // namespace

bool ABSTRACTINGTK2(const std::string &cls) {
  // Checked against both installed libraries by the suite
  // (GtkVersionRuntime in tests/signals_classcheck.cpp).
  static const char *const classes[] = {"GtkBox",       "GtkButtonBox", "GtkPaned",
                                        "GtkScale",     "GtkScrollbar", "GtkSeparator"};
  for (const char *c : classes)
    if (cls == c) return true;
  return false;
}

int32_t CHOOSEMAINWINDOW(const XMLSCAN &scan, const USERINT &ui) {
  int32_t best = -1, bestrank = 0;
  for (size_t i = 0; i < scan.ITEMS.size(); ++i) {
    const XMLITEM &it = scan.ITEMS[i];
    if (it.SIGNAL || !it.TOPLEVEL || it.ID.empty() || !it.TEMPLATE.empty() ||
        !ISWINDOW(ui, it.CLASS))
      continue;
    const bool plain = it.CLASS == "GtkWindow" || it.CLASS == "GtkApplicationWindow";
    const int32_t rank = (it.VISIBLE ? 2 : 0) + (plain ? 1 : 0);
    if (best < 0 || rank > bestrank) {
      best = static_cast<int32_t>(i);
      bestrank = rank;
    }
  }
  return best;
}

GTKCLASSES VERSIONCLASSES(const XMLSCAN &scan, const USERINT &ui) {
  GTKCLASSES found;
  const SIGDATA *gtk2 = ui.SIG2.get(), *gtk3 = ui.SIG3.get();
  // Without both class files nothing can be said of a class but the table.
  const bool files = gtk2 && gtk3 && !gtk2->CLASSES.empty() && !gtk3->CLASSES.empty();
  for (const XMLITEM &it : scan.ITEMS) {
    if (it.SIGNAL || it.CLASS.empty()) continue;
    const bool in2 = files && KNOWS(gtk2, it.CLASS), in3 = files && KNOWS(gtk3, it.CLASS);
    if (found.GTK3.empty() && ((in3 && !in2) || ABSTRACTINGTK2(it.CLASS))) found.GTK3 = it.CLASS;
    if (found.GTK2.empty() && in2 && !in3) found.GTK2 = it.CLASS;
    if (files && !in2 && !in3 &&
        std::find(found.UNKNOWN.begin(), found.UNKNOWN.end(), it.CLASS) == found.UNKNOWN.end())
      found.UNKNOWN.push_back(it.CLASS);
  }
  if (found.GTK3.empty()) found.GTK3 = scan.GTK3MARKUP;
  return found;
}
