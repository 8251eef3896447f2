// Kestrelgen_Files_Trash.cpp: moving a file to the desktop's trash (the
// freedesktop.org trash that file managers share) with GIO's g_file_trash.
// GIO is loaded only when the first file is to be moved, so that a run which
// deletes nothing starts as before; a window run has it loaded with GTK.
#include "Kestrelgen_Files.h"

#include <glib.h>
#include <gmodule.h>

namespace {

// What the move needs of GIO and GObject, as GIO declares it.
struct GIOCALLS {
  bool LOADED = false;
  std::string WHY; // why GIO is not there ("" when it is)
  void *(*NEWFORPATH)(const char *) = nullptr;
  gboolean (*TRASH)(void *, void *, GError **) = nullptr;
  void (*UNREF)(void *) = nullptr;
};

GIOCALLS &GIO() {
  static GIOCALLS calls;
  if (calls.LOADED || !calls.WHY.empty()) return calls;
  GModule *gio = g_module_open("libgio-2.0.so.0", G_MODULE_BIND_LAZY);
  if (!gio) {
    const gchar *e = g_module_error();
    calls.WHY = e && *e ? e : "libgio-2.0.so.0";
    return calls;
  }
  gpointer a = nullptr, b = nullptr, c = nullptr;
  if (!g_module_symbol(gio, "g_file_new_for_path", &a) || !g_module_symbol(gio, "g_file_trash", &b) ||
      !g_module_symbol(gio, "g_object_unref", &c)) {
    calls.WHY = "libgio-2.0.so.0: g_file_trash";
    return calls;
  }
  g_module_make_resident(gio); // its types stay registered for the whole run
  calls.NEWFORPATH = reinterpret_cast<void *(*)(const char *)>(a);
  calls.TRASH = reinterpret_cast<gboolean (*)(void *, void *, GError **)>(b);
  calls.UNREF = reinterpret_cast<void (*)(void *)>(c);
  calls.LOADED = true;
  return calls;
}

} // namespace

bool TRASHFILE(const std::string &path, std::string &why) {
  why.clear();
  if (path.empty()) return false;
  GIOCALLS &gio = GIO();
  if (!gio.LOADED) {
    why = gio.WHY;
    return false;
  }
  void *file = gio.NEWFORPATH(path.c_str());
  GError *error = nullptr;
  const bool moved = gio.TRASH(file, nullptr, &error);
  gio.UNREF(file);
  if (!moved) {
    why = error && error->message ? error->message : "g_file_trash";
    if (error) g_error_free(error);
  }
  // Also after a failed move: another run took it away a moment ago, gone
  // all the same.
  return FILEGONE(path);
}
