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

namespace {

// Whether the id says "main window": a word of it (split at every byte that
// is no letter, and before a capital after a small letter) is main..., root,
// app or application (mainwindow, window-root, AppWindow, main_win).
bool MAINID(const std::string &id) {
  std::vector<std::string> words(1);
  char before = 0;
  for (char c : id) {
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
    if (!upper && !lower) {
      words.emplace_back();
    } else {
      if (upper && before >= 'a' && before <= 'z') words.emplace_back();
      words.back() += static_cast<char>(upper ? c - 'A' + 'a' : c);
    }
    before = c;
  }
  for (const std::string &w : words)
    if (w.compare(0, 4, "main") == 0 || w == "root" || w == "app" || w == "application" ||
        w == "appwindow" || w == "appwin")
      return true;
  return false;
}

} // namespace

int32_t CHOOSEMAINWINDOW(const XMLSCAN &scan, const USERINT &ui, std::string *why) {
  // The windows, with what speaks for each, strongest first: shown by the
  // design itself; an id that says so (gummi's mainwindow beside its
  // errorwindow, main_window beside error_dialog, window-root beside
  // dyno-window); a plain window, not a dialog (gnome-system-tools' users
  // window has no title of its own beside nine titled dialogs, and dialogs
  // connect delete-event to hide themselves); a handler on its destroy or
  // delete-event (gtg's Preferences beside its new-mapping window); a
  // title; the most objects inside (desmume's tools, dialogs all alike).
  // The first in the file wins what is left.
  struct CANDIDATE {
    size_t ITEM;
    bool VISIBLE, NAMED, QUITS, TITLED, PLAIN;
    int32_t SIZE;
  };
  std::vector<CANDIDATE> windows;
  for (size_t i = 0; i < scan.ITEMS.size(); ++i) {
    const XMLITEM &it = scan.ITEMS[i];
    if (it.SIGNAL || !it.TOPLEVEL || it.ID.empty() || !it.TEMPLATE.empty() ||
        !ISWINDOW(ui, it.CLASS))
      continue;
    CANDIDATE c{i, it.VISIBLE, MAINID(it.ID), false, it.TITLED,
                it.CLASS == "GtkWindow" || it.CLASS == "GtkApplicationWindow", it.DESCENDANTS};
    for (const XMLITEM &s : scan.ITEMS)
      if (s.SIGNAL && s.ID == it.ID && s.CLASS == it.CLASS && !s.HANDLER.empty() &&
          (s.NAME == "destroy" || s.NAME == "delete-event" || s.NAME == "delete_event"))
        c.QUITS = true;
    windows.push_back(c);
  }
  if (windows.empty()) return -1;
  // Each test in turn keeps the windows that pass it, when any does; the
  // first test that narrows the field names the reason.
  std::vector<CANDIDATE> left = windows;
  std::string reason;
  auto keep = [&](bool (*pass)(const CANDIDATE &), const std::string &text) {
    std::vector<CANDIDATE> passed;
    for (const CANDIDATE &c : left)
      if (pass(c)) passed.push_back(c);
    if (passed.empty() || passed.size() == left.size()) return;
    if (reason.empty()) reason = text;
    left = passed;
  };
  keep([](const CANDIDATE &c) { return c.VISIBLE; }, T("visible"));
  keep([](const CANDIDATE &c) { return c.NAMED; }, T("its id"));
  keep([](const CANDIDATE &c) { return c.PLAIN; }, T("no dialog"));
  keep([](const CANDIDATE &c) { return c.QUITS; }, T("it connects destroy or delete-event"));
  keep([](const CANDIDATE &c) { return c.TITLED; }, T("its title"));
  int32_t most = -1;
  for (const CANDIDATE &c : left) most = std::max(most, c.SIZE);
  std::vector<CANDIDATE> largest;
  for (const CANDIDATE &c : left)
    if (c.SIZE == most) largest.push_back(c);
  if (largest.size() < left.size() && reason.empty()) reason = T("the largest");
  left = largest;
  if (reason.empty()) reason = windows.size() == 1 ? T("the only window") : T("the first");
  if (why) *why = reason;
  return static_cast<int32_t>(left.front().ITEM);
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
