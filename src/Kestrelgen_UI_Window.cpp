// Kestrelgen_UI_Window.cpp: the window seen from the program's core. The
// window, its handlers and GTK live in a module beside the program, loaded
// with GModule only when a window is to be shown, so a terminal run never
// maps GTK. Here: loading the module and opening the display, building and
// running the window, the calls into the module's table, and the window's
// operations that need no GTK of their own (saving the parameters, the help).
#include "Kestrelgen.h"

#include <gmodule.h>

#include <cstdio>

namespace {

// The module of this program folder and its table, or null with the reason.
const WINDOWOPS *LOADMODULE(const std::string &progdir, std::string &error) {
  if (!g_module_supported()) {
    error = "GModule";
    return nullptr;
  }
  const std::string path = MODULEFOLDER(progdir) + "/" + KELTO_WINDOW_FILE;
  // GTK's symbols must be global: the builder finds the classes of the
  // definition by their type functions in the program's symbol table.
  GModule *module = g_module_open(path.c_str(), static_cast<GModuleFlags>(0));
  if (!module) {
    const gchar *why = g_module_error();
    error = why ? why : path;
    return nullptr;
  }
  gpointer entry = nullptr;
  const WINDOWOPS *ops = nullptr;
  if (g_module_symbol(module, KELTO_WINDOW_SYMBOL, &entry) && entry)
    ops = reinterpret_cast<const WINDOWOPS *(*)()>(entry)();
  if (!ops || ops->APPSIZE != sizeof(USERINT) || ops->GUISIZE != sizeof(GUIData)) {
    error = path + ": " + T("the window module belongs to another build");
    g_module_close(module);
    return nullptr;
  }
  // GTK cannot be unloaded again: the module stays for the whole run.
  g_module_make_resident(module);
  return ops;
}

} // namespace

bool USERINT::OPENDISPLAY(bool report) {
  if (DISPLAY) return true;
  if (!WINOPS) {
    std::string error;
    WINOPS = LOADMODULE(PROGDIR, error);
    if (!WINOPS) {
      if (report)
        std::fprintf(stderr, "%s\n%s\n", T("Kestrelgen: cannot load the window module").c_str(),
                     error.c_str());
      return false;
    }
  }
  // GTK sees the arguments as the process got them and takes out its own
  // options (--display ...); the rest is the command line.
  std::vector<std::string> args{"Kestrelgen"};
  args.insert(args.end(), ARGS.begin(), ARGS.end());
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  char **av = argv.data();
  DISPLAY = WINOPS->OPEN(&argc, &av);
  if (!DISPLAY) {
    if (report)
      std::fprintf(stderr, "%s\n",
                   T("Kestrelgen: cannot open a display for the window; "
                     "give a GUI-XML file name for a terminal run (see -h)").c_str());
    return false;
  }
  ARGS.assign(av + 1, av + argc);
  return true;
}

bool USERINT::BUILDWINDOW() {
  if (GUI.XML) return true;
  std::string error;
  if (!WINOPS || !WINOPS->BUILD(GUI, error)) {
    std::printf("Fehler/Error (GTK-Builder):\n%s\n", error.c_str());
    std::fflush(stdout);
    EXITCODE = 2;
    return false;
  }
  return true;
}

void USERINT::RUNWINDOW() {
  if (WINOPS && GUI.XML) WINOPS->RUN(GUI);
}

void USERINT::INITGUI() {
  if (WINOPS) WINOPS->INITGUI(*this);
}

void USERINT::SET() {
  if (WINOPS) WINOPS->SET(*this);
}

void USERINT::GET() {
  if (WINOPS) WINOPS->GET(*this);
}

void USERINT::SAVEPARAMETERS(bool project) {
  GET();
  RAUSCLR(T("Save parameters") + "\n\n");
  FOLDER(project ? PROJECT.PATH + "/" : DEFAULTSFOLDER(PROGDIR, true));
  PROJECT.SAVEINI();
}

void USERINT::SHOWHELP() {
  RAUSCLR(T("Help function") + "\n\n");
  FOLDER(GUIDEFOLDER(PROGDIR));
  const std::string readme = "Kestrelgen_" + T("ReadMe") + ".txt";
  std::string data;
  const bool opened = READFILE(readme, data);
  if (NO(opened ? 0 : 1, readme) == 0) {
    RAUS(":\n\n");
    // Line by line, each line ended by LF whatever its own line end was.
    std::string text;
    for (const std::string &line : TEXTLINES(data)) text += line + "\n";
    RAUS(text, 1);
  }
  RAUSBLAU(T("Command-line-help") + "\n\n");
  RAUS(HELPTEXT(true), 1);
}
