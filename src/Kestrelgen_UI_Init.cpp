// Kestrelgen_UI_Init.cpp: the application object's life and the run control:
// the run-mode decision, the welcome line, start-up of the data, the load and
// the batch sequence of a terminal run.
#include "Kestrelgen.h"

#include "Kestrelgen_Platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <future>

USERINT::USERINT()
    : STARTCOLOR(0xFFFFu | (0xFFFFu << 16)), // the terminal's own colours
      STARTDIR(CURRENTFOLDER()), PROGDIR(PROGRAMFOLDER()) {
  SETCOLOURS(CMDLINE::COLOR_AUTO);
}

USERINT::~USERINT() {
  SIG = nullptr;
  SIG2.reset();
  SIG3.reset();
}

void USERINT::WELCOME() {
  RAUSCLR(T("Welcome"));
  RAUS(" " + T("to") + " ");
  RAUSBLAU("Kestrelgen(3.0)");
  RAUS("!\n\n");
}

namespace {

// A file name given relative to the folder the program was started in.
std::string STARTPATH(const USERINT &ui, const std::string &name) {
  return g_path_is_absolute(name.c_str()) || ui.STARTDIR.empty() ? name : ui.STARTDIR + "/" + name;
}

} // namespace

void USERINT::SETCOLOURS(int32_t mode) {
  // "auto": a terminal that shows colours, and no NO_COLOR in the
  // environment (https://no-color.org).
  const char *term = std::getenv("TERM");
  const bool wanted = !std::getenv("NO_COLOR") && !(term && std::string(term) == "dumb");
  COLOURS = mode == CMDLINE::COLOR_ALWAYS || (mode == CMDLINE::COLOR_AUTO && wanted && isatty(1));
  ERRCOLOURS = mode == CMDLINE::COLOR_ALWAYS || (mode == CMDLINE::COLOR_AUTO && wanted && isatty(2));
}

bool USERINT::USAGEERROR(const std::string &error) {
  if (error.empty()) return false;
  std::fflush(stdout);
  std::fprintf(stderr, "Kestrelgen: %s\n%s\n", error.c_str(),
               T("Try 'Kestrelgen -h' for more information.").c_str());
  EXITCODE = 2;
  return true;
}

int32_t USERINT::INIT() {
  CMD = SPLITCMDLINE(ARGS);
  if (USAGEERROR(CMD.ERROR)) return 0;
  SETCOLOURS(CMD.COLOR);
  QUIET = CMD.HAS("-q");
  if (!CMD.FILENAME.empty() && !CMD.HAS("-v") && !CMD.HAS("-h") &&
      FOLDEREXISTS(STARTPATH(*this, CMD.FILENAME)) &&
      USAGEERROR(T("a folder, not a GUI-XML file") + ": '" + CMD.FILENAME + "'"))
    return 0;
  const bool v = CMD.HAS("-v"), h = CMD.HAS("-h");
  if (CMD.WINDOWRUN() && !WINDOWAVAILABLE()) {
    // Windows: the terminal program alone.
    UIFLAGS = (UIFLAGS & ~WINDOW) | TERMINAL;
    RAUSERR(T("The window is not available on this system: give a GUI-XML file name") + ".\n");
    RAUS(HELPTEXT(false));
    EXITCODE = 2;
    return 0;
  }
  if (CMD.WINDOWRUN()) UIFLAGS = (UIFLAGS & ~TERMINAL) | WINDOW;
  else UIFLAGS = (UIFLAGS & ~WINDOW) | TERMINAL;

  if (UIFLAGS & WINDOW) {
    // Only now GTK is loaded, the display opened and the window built.
    if (!OPENDISPLAY(true)) {
      FAILED = true;
      return 0;
    }
    CMD = SPLITCMDLINE(ARGS); // without GTK's own options
    if (!BUILDWINDOW()) return 0;
    INITGUI();
  }

  WELCOME();

  if (v) {
    RAUS(VERSIONTEXT());
    return 0;
  }
  if (h) {
    RAUS(HELPTEXT(false));
    return 0;
  }
  // Options that cannot go together end a terminal run before the load.
  if ((UIFLAGS & TERMINAL) && !CMD.REFUSAL().empty()) {
    RAUSERR(CMD.REFUSAL() + "!\n");
    FAILED = true;
    return 0;
  }
  DRYRUN = (UIFLAGS & TERMINAL) && CMD.HAS("-d");
  if (DRYRUN) RAUSBLAU(T("Dry run: nothing is written, renamed or deleted") + "\n\n");

  FOLDER(DATAFOLDER(PROGDIR));
  // The GTK 3 definitions are read on a thread of their own while the
  // licences and the GTK 2 definitions are taken in; their report follows
  // in its usual place.
  const std::string gtk3 = CURRENTFOLDER() + "/Signals3.def";
  std::future<SIGFILE> defs3 = std::async(std::launch::async | std::launch::deferred,
                                          [gtk3] { return SIGDATA::READDEFS(gtk3); });
  LOADLIZ();
  SIG2 = std::make_unique<SIGDATA>(*this, "Signals2.def");
  SIG3 = std::make_unique<SIGDATA>(*this, "Signals3.def", defs3.get());
  // "--window FILE": the window opens as ever, then loads the file as its
  // load action would.
  LOADOPTIONS = (UIFLAGS & TERMINAL) != 0;
  LOAD((UIFLAGS & WINDOW) ? "" : CMD.FILENAME, 0);

  APPLYOPTIONS(CMD, PROJECT.FLAGS);

  if (UIFLAGS & WINDOW) {
    SET();
    if (!CMD.FILENAME.empty()) {
      LOADOPTIONS = true;
      LOAD(STARTPATH(*this, CMD.FILENAME), 1);
      LOADOPTIONS = false; // the window's later loads take the window's
      // The options given stand over the file's settings, as in a terminal
      // run.
      const uint32_t before = PROJECT.FLAGS;
      APPLYOPTIONS(CMD, PROJECT.FLAGS);
      if (PROJECT.FLAGS != before) SET();
    }
    return 1;
  }
  return CMD.HAS("-w") ? WATCH() : BATCH();
}

namespace {

// The project folder, where every step of the run writes, is still there and
// can be written: said once in red when not, before any step fails on it.
bool PROJECTWRITABLE(USERINT &ui) {
  const std::string &path = ui.PROJECT.PATH;
  struct stat st;
  const int err = path.empty() ? ENOENT : stat(path.c_str(), &st) != 0 ? errno
                                      : !S_ISDIR(st.st_mode)            ? ENOTDIR
                                                                         : 0;
  if (err) {
    ui.RAUSERR(T("Cannot open folder") + " " + path + ": " + g_strerror(err) + "\n");
    return false;
  }
  if (access(path.c_str(), W_OK) != 0) {
    ui.RAUSERR(T("Error: Can't write to") + ": " + ui.FILENAME2UTF8(path) + ": " + g_strerror(errno) +
               "\n");
    return false;
  }
  return true;
}

} // namespace

int32_t USERINT::BATCH() {
  const bool writes = !CMD.HAS("-N") || CMD.HAS("-x") || CMD.HAS("-a") || CMD.HAS("-A");
  if ((PROJECT.FLAGS & XML_VALID) && writes && !DRYRUN && !PROJECTWRITABLE(*this)) {
    FAILED = true;
  } else if (PROJECT.FLAGS & XML_VALID) {
    // The project folder stays the folder of the GUI-XML file.
    if (!CMD.HAS("-N") && CMD.HAS("-n")) {
      int32_t a = ANTWORT(T("Sketching"), T("_Yes"), T("_No"), T("_Cancel"));
      if (a == 1) {
        RAUS(" >> " + T("Yes") + "\n");
        GENBAS();
      } else if (a == 2) {
        RAUS(" >> " + T("No") + "\n");
      } else {
        RAUS(" >> " + T("Cancel") + "\n");
      }
    } else if (!CMD.HAS("-N")) {
      GENBAS();
    }
    if (CMD.HAS("-x")) GENI18N();
    if (CMD.HAS("-a")) AUSMISTEN(0);
    if (CMD.HAS("-A")) AUSMISTEN(1);
  } else {
    FAILED = true;
    // "-C" blocks the offer; without a display there is no window to offer.
    // The window itself is built only once the offer is taken.
    if (!CMD.HAS("-C") && OPENDISPLAY(false)) {
      int32_t a = ANTWORT(T("Start GUI"), T("_Yes"), T("_No"), T("_Cancel") + "\n");
      if (a == 1) {
        if (!BUILDWINDOW()) return 0;
        FAILED = false;
        DRYRUN = false; // the window writes as ever
        LOADOPTIONS = false;
        UIFLAGS = (UIFLAGS & ~TERMINAL) | WINDOW;
        INITGUI();
        WELCOME();
        // The set-up of a window start: the licence list is built again,
        // now with its rows in the licence combo box (a terminal run has
        // none), then the model is shown in the window.
        FOLDER(DATAFOLDER(PROGDIR));
        LIZLIST = REPDATA();
        LOADLIZ();
        SET();
        return 1;
      }
    }
  }
  RAUSCLR(TIMESTAMPLINE());
  return 0;
}

void USERINT::LOAD(const std::string &filename, int32_t transfer) {
  if ((UIFLAGS & WINDOW) && !filename.empty()) GET();
  PROJECT.INIT(filename, this);
  if (transfer) SET();
}
