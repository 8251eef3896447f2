// Kestrelgen_UI_Watch.cpp: the watch mode of a terminal run ("-w"). After
// the batch steps the GUI-XML file's folder is watched (FILEWATCH); each
// save runs the load with its report (new callbacks, drift, deprecated
// files), the sources and the other steps the options ask for, and ends with
// a time-stamp line. Nothing is asked ("-n" and "-a" are refused before, and
// the clean-up of "-A" takes "Delete all"). A save that leaves the file
// malformed for a moment gives one red line, and the next save is taken.
// Ctrl+C, SIGTERM or SIGHUP end the watch; its standard input is never read,
// so a watch runs on with its input closed or in the background of a shell.
#include "Kestrelgen.h"

#include "Kestrelgen_Platform.h"

#include <cctype>
#include <cerrno>

namespace {

// Saves that come close together (an editor's two steps) make one pass.
const guint SETTLEMS = 100;

struct WATCHER {
  USERINT *UI = nullptr;
  GMainLoop *LOOP = nullptr;
  guint PENDING = 0; // the timeout of the next pass, 0 for none
  std::string PATH;  // the GUI-XML file, absolute
  std::string BASE;  // its name in its folder
};

void STEPS(USERINT &ui);

gboolean PASSDUE(gpointer data) {
  WATCHER &w = *static_cast<WATCHER *>(data);
  w.PENDING = 0;
  USERINT &ui = *w.UI;
  ui.FAILED = false;

  // A malformed or missing file gets one red line and no pass.
  const std::string shown = ui.FILENAME2UTF8(ui.CMD.FILENAME);
  std::string text, error;
  XMLSCAN scan;
  std::string ext = w.PATH.substr(std::min(w.PATH.size(), w.PATH.rfind('.')));
  for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!READFILE(w.PATH, text)) {
    ui.RAUSERR(shown + T(" >> Cannot open file") + ": " + g_strerror(OPENERROR(w.PATH)) + "\n");
    ui.FAILED = true;
    return G_SOURCE_REMOVE;
  }
  if (!SCANXML(text, ext, scan, error)) {
    ui.RAUSERR(shown + ": " + T("not well-formed XML") + ": " + error + "\n");
    ui.FAILED = true;
    return G_SOURCE_REMOVE;
  }
  ui.LOAD(ui.CMD.FILENAME, 0);
  APPLYOPTIONS(ui.CMD, ui.PROJECT.FLAGS);
  STEPS(ui);
  return G_SOURCE_REMOVE;
}

void CHANGED(void *data) {
  WATCHER &w = *static_cast<WATCHER *>(data);
  if (w.PENDING) g_source_remove(w.PENDING);
  w.PENDING = g_timeout_add(SETTLEMS, PASSDUE, data);
}

gboolean STOP(gpointer data) {
  g_main_loop_quit(static_cast<WATCHER *>(data)->LOOP);
  return G_SOURCE_CONTINUE;
}

// The steps of a terminal run after the load, without questions.
void STEPS(USERINT &ui) {
  if (ui.PROJECT.FLAGS & XML_VALID) {
    if (!ui.CMD.HAS("-N")) ui.GENBAS();
    if (ui.CMD.HAS("-x")) ui.GENI18N();
    if (ui.CMD.HAS("-A")) ui.AUSMISTEN(1);
  } else {
    ui.FAILED = true;
  }
  ui.RAUSCLR(TIMESTAMPLINE());
}

} // namespace

int32_t USERINT::WATCH() {
  WATCHER w;
  w.UI = this;
  w.PATH = CMD.FILENAME;
  if (!g_path_is_absolute(w.PATH.c_str())) w.PATH = STARTDIR + "/" + w.PATH;
  AUTOANSWER = 1;
  STEPS(*this);
  if (!FILEEXISTS(w.PATH)) {
    // The load has said that it cannot be opened; there is nothing to watch.
    FAILED = true;
    AUTOANSWER = 0;
    return 0;
  }

  const size_t slash = w.PATH.rfind('/');
  const std::string folder = slash == 0 ? "/" : w.PATH.substr(0, slash);
  w.BASE = w.PATH.substr(slash + 1);
  FILEWATCH watch(folder, w.BASE, CHANGED, &w);
  const int err = watch.ERROR;
  if (err) {
    RAUSERR(T("Cannot watch") + " " + FILENAME2UTF8(CMD.FILENAME) + ": " + g_strerror(err) +
            "\n");
    FAILED = true;
    AUTOANSWER = 0;
    return 0;
  }
  w.LOOP = g_main_loop_new(nullptr, FALSE);
  STOPREQUESTS stops(STOP, &w);

  RAUS(T("Watching") + " ");
  RAUSBLAU(FILENAME2UTF8(CMD.FILENAME));
  RAUS(" (" + T("Ctrl+C or SIGTERM stops it") + ")\n");
  g_main_loop_run(w.LOOP);

  if (w.PENDING) g_source_remove(w.PENDING);
  g_main_loop_unref(w.LOOP);
  RAUS("\n" + T("Watching stopped") + "\n");
  AUTOANSWER = 0;
  return 0;
}
