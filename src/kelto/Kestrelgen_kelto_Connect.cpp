// Kestrelgen_kelto_Connect.cpp: connecting the signals named in the window
// definition to the handlers of the same name, through an explicit table
// (the program needs no exported symbol table for this).
#include "kelto/Kestrelgen_kelto_Gtk.h"

#include <cstring>

namespace {

// Pairs a handler name, as the window definition spells it, with its function. GCallback erases
// the signature, so the compiler cannot check that a handler's parameters fit the signal it is
// connected to.
struct HANDLER {
  const char *name;
  GCallback function;
};

// A handler newly named in the definition needs a row here, or its signal stays unconnected.
const HANDLER HANDLERS[] = {
    {"gtk_main_quit", G_CALLBACK(gtk_main_quit)},
    {"on_ActLoad_activate", G_CALLBACK(on_ActLoad_activate)},
    {"on_ActGenerate_activate", G_CALLBACK(on_ActGenerate_activate)},
    {"on_ActI18N_activate", G_CALLBACK(on_ActI18N_activate)},
    {"on_MnuSaPa_activate", G_CALLBACK(on_MnuSaPa_activate)},
    {"on_MnuMist_activate", G_CALLBACK(on_MnuMist_activate)},
    {"on_MnuPro_activate", G_CALLBACK(on_MnuPro_activate)},
    {"on_MnuHelp_activate", G_CALLBACK(on_MnuHelp_activate)},
    {"on_MnuInfo_activate", G_CALLBACK(on_MnuInfo_activate)},
    {"on_win_main_configure_event", G_CALLBACK(on_win_main_configure_event)},
    {"on_CheWin_toggled", G_CALLBACK(on_CheWin_toggled)},
    {"on_win_main_key_press_event", G_CALLBACK(on_win_main_key_press_event)},
};

// Called by GtkBuilder once for each signal in the definition; flags carry its "after" and
// "swapped" settings.
void CONNECTONE(GtkBuilder *, GObject *object, const gchar *signal,
                const gchar *handler, GObject *other, GConnectFlags flags, gpointer) {
  for (const HANDLER &h : HANDLERS) {
    if (std::strcmp(h.name, handler) != 0) continue;
    // With other given, the handler receives it as data and the connection ends when that object
    // dies; otherwise data is null.
    if (other) g_signal_connect_object(object, signal, h.function, other, flags);
    else g_signal_connect_data(object, signal, h.function, nullptr, nullptr, flags);
    return;
  }
  g_warning("Kestrelgen: no handler %s for the signal %s", handler, signal);
}

} // namespace

// Needs the builder that BUILDGUI stores in XML; without one, nothing is connected.
void CONNECTGUI(GUIData &gui) {
  if (gui.XML) gtk_builder_connect_signals_full(gui.XML, CONNECTONE, nullptr);
}

bool HASHANDLER(const std::string &name) {
  for (const HANDLER &h : HANDLERS)
    if (name == h.name) return true;
  return false;
}
