// Kestrelgen_kelto.h: the widget record GUIData of Kestrelgen's own window and
// the table of the window module. The window, its handlers and GTK live in a
// module of their own (Kestrelgen_kelto.so beside the program), loaded only
// when a window is to be shown; the program's core knows GTK's objects by
// name only and reaches them through the module's table.
#pragma once

#include <cstdint>
#include <string>

// GTK's types as the core sees them: names without a layout. They are the
// same declarations GTK's own headers make.
typedef struct _GObject GObject;
typedef struct _GtkBuilder GtkBuilder;
typedef struct _GtkComboBox GtkComboBox;
typedef struct _GtkListStore GtkListStore;
typedef struct _GtkTextView GtkTextView;
typedef struct _GtkTextBuffer GtkTextBuffer;
typedef struct _GdkPixbuf GdkPixbuf;

// A position in a text buffer: a GtkTextIter held by value, in GTK's own
// layout (the module checks that the two agree). Only the module reads it.
struct TEXTITER {
  void *dummy1, *dummy2;
  int dummy3, dummy4, dummy5, dummy6, dummy7, dummy8;
  void *dummy9, *dummy10;
  int dummy11, dummy12, dummy13;
  void *dummy14;
};

class USERINT;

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

// What the window module does for the core. The module hands out one such
// table (KELTO_WINDOW); the application object keeps it in WINOPS.
struct WINDOWOPS {
  // The sizes of the application object and the widget record the module
  // was built with: a module of another build is refused.
  uint32_t APPSIZE;
  uint32_t GUISIZE;
  // GTK on the display (gtk_init_check); GTK takes its own options out of
  // the arguments. false without a display.
  bool (*OPEN)(int *argc, char ***argv);
  // Build the window definition into gui: false with the builder's message.
  bool (*BUILD)(GUIData &gui, std::string &error);
  // The set-up of a window run (message view, combo box, title, icon, about
  // dialog), the transfer model -> window and window -> model.
  void (*INITGUI)(USERINT &ui);
  void (*SET)(USERINT &ui);
  void (*GET)(USERINT &ui);
  // Connect the handlers, show the main window, run the main loop until
  // Quit, then release the builder.
  void (*RUN)(GUIData &gui);
  // The message view: a new section in bold, text at the insertion position
  // (with a tag, or none), and scrolling to the start or the end.
  void (*SECTION)(USERINT &ui, const std::string &text);
  void (*INSERT)(USERINT &ui, const std::string &text, const char *tag);
  void (*SCROLL)(USERINT &ui, int32_t top);
  // The prompt as a modal dialog with the detail as its text and the safe
  // answer (0: none) as its default and focused button: the response code.
  int32_t (*ASK)(const std::string &question, const std::string &label1,
                 const std::string &label2, const std::string &label3, int32_t safe,
                 const std::string &detail);
  // The licence combo box: its model with the text renderer packed in (null
  // without the combo box), and one row of it.
  GtkListStore *(*LICENCESTORE)(USERINT &ui);
  void (*LICENCEROW)(GtkListStore *store, int32_t row, const std::string &text);
};

// The name of the module's entry point: const WINDOWOPS *KELTO_WINDOW().
#define KELTO_WINDOW_SYMBOL "KELTO_WINDOW"
// The module's file name in the program folder.
#define KELTO_WINDOW_FILE "Kestrelgen_kelto.so"
