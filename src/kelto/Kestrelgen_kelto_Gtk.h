// Kestrelgen_kelto_Gtk.h: the window module's own declarations, with GTK:
// the built-in window definition and icon, building and connecting the
// window, the module's table, and the window's signal handlers. Only the
// module's files (and the tests of the window) include it.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "Kestrelgen.h"

static_assert(sizeof(TEXTITER) == sizeof(GtkTextIter) && alignof(TEXTITER) == alignof(GtkTextIter),
              "TEXTITER must have GtkTextIter's layout");

// The insertion position of the message view as GTK's iterator.
inline GtkTextIter *VIEWITER(USERINT &ui) { return reinterpret_cast<GtkTextIter *>(&ui.ITER); }

// The window definition (Kestrelgen_kelto.ui), built into the module.
extern const char KELTO_UI[];
extern const unsigned long KELTO_UI_LEN;
// The program icon as a GdkPixdata stream (48x48 RGBA, drawn at build time).
extern const unsigned char KELTO_ICON[];
extern const unsigned long KELTO_ICON_LEN;

// Build the window definition into GUI (GUISTR, XML and every object, in the
// record's field order). false with the builder's message in error when the
// definition cannot be built.
bool BUILDGUI(GUIData &gui, std::string &error);
// Connect the window's signals to the handlers of the same name.
void CONNECTGUI(GUIData &gui);
// true when CONNECTGUI knows a handler of that name.
bool HASHANDLER(const std::string &name);

// The parts of the module's table, one file each.
void KELTO_INITGUI(USERINT &ui);
void KELTO_SET(USERINT &ui);
void KELTO_GET(USERINT &ui);
void KELTO_SECTION(USERINT &ui, const std::string &text);
void KELTO_INSERT(USERINT &ui, const std::string &text, const char *tag);
void KELTO_SCROLL(USERINT &ui, int32_t top);
int32_t KELTO_ASK(const std::string &question, const std::string &label1,
                  const std::string &label2, const std::string &label3, int32_t safe,
                  const std::string &detail);
GtkListStore *KELTO_LICENCESTORE(USERINT &ui);
void KELTO_LICENCEROW(GtkListStore *store, int32_t row, const std::string &text);

extern "C" {
// The module's entry point: its table.
const WINDOWOPS *KELTO_WINDOW();

// The window's signal handlers, found by their names. UI callbacks only call
// into the application object.
void on_ActLoad_activate(GtkAction *action, gpointer data);
void on_ActGenerate_activate(GtkAction *action, gpointer data);
void on_ActI18N_activate(GtkAction *action, gpointer data);
void on_MnuSaPa_activate(GtkMenuItem *item, gpointer data);
void on_MnuMist_activate(GtkMenuItem *item, gpointer data);
void on_MnuPro_activate(GtkMenuItem *item, gpointer data);
void on_MnuHelp_activate(GtkMenuItem *item, gpointer data);
void on_MnuInfo_activate(GtkMenuItem *item, gpointer data);
gboolean on_win_main_configure_event(GtkWidget *widget, GdkEventConfigure *event,
                                     gpointer data);
void on_CheWin_toggled(GtkToggleButton *button, gpointer data);
gboolean on_win_main_key_press_event(GtkWidget *widget, GdkEventKey *event, gpointer data);
}
