// Kestrelgen_kelto.h: the widget record GUIData of Kestrelgen's own window and
// the built-in window definition it is built from.
#pragma once

#include <gtk/gtk.h>

#include <string>

// The window definition (Kestrelgen_kelto.ui), built into the program.
extern const char KELTO_UI[];
extern const unsigned long KELTO_UI_LEN;
// The program icon as a GdkPixdata stream (48x48 RGBA, drawn at build time).
extern const unsigned char KELTO_ICON[];
extern const unsigned long KELTO_ICON_LEN;

struct GUIData {
  std::string GUISTR;
  GtkBuilder *XML = nullptr;
  GObject *WinMain = nullptr;
  GObject *ActMain = nullptr;
  GObject *ComboLiSto = nullptr;
  GObject *WinAbout = nullptr;
  GObject *dialog_vbox1 = nullptr;
  GObject *dialog_action_area1 = nullptr;
  GObject *MnuSave = nullptr;
  GObject *MnuMist = nullptr;
  GObject *MnuBas = nullptr;
  GObject *MnuI18N = nullptr;
  GObject *MnuPro = nullptr;
  GObject *TobBas = nullptr;
  GObject *TobI18N = nullptr;
  GObject *NotMain = nullptr;
  GObject *EntSyn = nullptr;
  GObject *ComLiz = nullptr;
  GObject *EntVer = nullptr;
  GObject *EntWeb = nullptr;
  GObject *EntEmail = nullptr;
  GObject *EntName = nullptr;
  GObject *EntTyNa = nullptr;
  GObject *CheI18N = nullptr;
  GObject *CheKelto = nullptr;
  GObject *LabNeuPro = nullptr;
  GObject *CheGlaIn = nullptr;
  GObject *EntGtkVer = nullptr;
  GObject *LabKel = nullptr;
  GObject *CheReadMe = nullptr;
  GObject *CheMake = nullptr;
  GObject *CheGeany = nullptr;
  GObject *CheFbIde = nullptr;
  GObject *CheFbEdit = nullptr;
  GObject *CheJelly = nullptr;
  GObject *CheWin = nullptr;
  GObject *CheRc = nullptr;
  GObject *TeVMessage = nullptr;
};

// Build the window definition into GUI (GUISTR, XML and every object, in the
// record's field order). false with the builder's message in error when the
// definition cannot be built.
bool BUILDGUI(GUIData &gui, std::string &error);
// Connect the window's signals to the handlers of the same name.
void CONNECTGUI(GUIData &gui);
// true when CONNECTGUI knows a handler of that name.
bool HASHANDLER(const std::string &name);

// The window's signal handlers, found by their names. UI callbacks only call
// into the application object.
extern "C" {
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
}
