// Kestrelgen_UI_Watch.cpp: the watch mode of a terminal run ("-w"). After
// the batch steps the GUI-XML file is watched with GLib's file monitor; each
// save runs the load with its report (new callbacks, drift, deprecated
// files), the sources and the other steps the options ask for, and ends with
// a time-stamp line. Nothing is asked ("-n" and "-a" are refused before, and
// the clean-up of "-A" takes "Delete all"). A save that leaves the file
// malformed for a moment gives one red line, and the next save is taken.
// Ctrl+C, SIGTERM, SIGHUP or the end of standard input end the watch.
#include "Kestrelgen.h"

#include <gio/gio.h>
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

namespace {

// Saves that come close together (an editor's two steps) make one pass.
const guint SETTLEMS = 100;

struct WATCHER {
  USERINT *UI = nullptr;
  GMainLoop *LOOP = nullptr;
  guint PENDING = 0; // the timeout of the next pass, 0 for none
  guint INPUT = 0;   // the watch of standard input, 0 once it has ended
  std::string PATH;  // the GUI-XML file, absolute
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
    ui.RAUSROT(shown + T(" >> Cannot open file") + "!\n");
    ui.FAILED = true;
    return G_SOURCE_REMOVE;
  }
  if (!SCANXML(text, ext, scan, error)) {
    ui.RAUSROT(shown + ": " + T("not well-formed XML") + ": " + error + "\n");
    ui.FAILED = true;
    return G_SOURCE_REMOVE;
  }
  ui.LOAD(ui.CMD.FILENAME, 0);
  APPLYOPTIONS(ui.CMD, ui.PROJECT.FLAGS);
  STEPS(ui);
  return G_SOURCE_REMOVE;
}

void CHANGED(GFileMonitor *, GFile *, GFile *, GFileMonitorEvent event, gpointer data) {
  // A file written in place, created, or renamed over the old one: each
  // ends with this hint once the writer is done.
  if (event != G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT) return;
  WATCHER &w = *static_cast<WATCHER *>(data);
  if (w.PENDING) g_source_remove(w.PENDING);
  w.PENDING = g_timeout_add(SETTLEMS, PASSDUE, data);
}

gboolean STOP(gpointer data) {
  g_main_loop_quit(static_cast<WATCHER *>(data)->LOOP);
  return G_SOURCE_CONTINUE;
}

gboolean INPUT(gint fd, GIOCondition condition, gpointer data) {
  // What is typed is passed over; only the end of the input counts.
  if (condition & G_IO_IN) {
    char buf[256];
    const ssize_t k = read(fd, buf, sizeof buf);
    if (k > 0 || (k < 0 && (errno == EINTR || errno == EAGAIN))) return G_SOURCE_CONTINUE;
  }
  WATCHER &w = *static_cast<WATCHER *>(data);
  w.INPUT = 0;
  g_main_loop_quit(w.LOOP);
  return G_SOURCE_REMOVE;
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
  if (w.PATH.empty() || w.PATH[0] != '/') w.PATH = STARTDIR + "/" + w.PATH;
  AUTOANSWER = 1;
  STEPS(*this);
  if (!FILEEXISTS(w.PATH)) {
    // The load has said that it cannot be opened; there is nothing to watch.
    FAILED = true;
    AUTOANSWER = 0;
    return 0;
  }

  GFile *file = g_file_new_for_path(w.PATH.c_str());
  GError *error = nullptr;
  GFileMonitor *monitor = g_file_monitor_file(file, G_FILE_MONITOR_NONE, nullptr, &error);
  g_object_unref(file);
  if (!monitor) {
    RAUSROT(T("Cannot watch") + " " + FILENAME2UTF8(CMD.FILENAME) + ": " +
            (error ? error->message : "?") + "\n");
    g_clear_error(&error);
    FAILED = true;
    AUTOANSWER = 0;
    return 0;
  }
  w.LOOP = g_main_loop_new(nullptr, FALSE);
  g_signal_connect(monitor, "changed", G_CALLBACK(CHANGED), &w);
  const guint signals[] = {g_unix_signal_add(SIGINT, STOP, &w), g_unix_signal_add(SIGTERM, STOP, &w),
                           g_unix_signal_add(SIGHUP, STOP, &w)};
  w.INPUT = g_unix_fd_add(0, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), INPUT, &w);

  RAUS(T("Watching") + " ");
  RAUSBLAU(FILENAME2UTF8(CMD.FILENAME));
  RAUS(" (" + T("Ctrl+C or the end of the input stops it") + ")\n");
  g_main_loop_run(w.LOOP);

  for (const guint s : signals) g_source_remove(s);
  if (w.INPUT) g_source_remove(w.INPUT);
  if (w.PENDING) g_source_remove(w.PENDING);
  g_signal_handlers_disconnect_by_data(monitor, &w);
  g_file_monitor_cancel(monitor);
  g_object_unref(monitor);
  g_main_loop_unref(w.LOOP);
  RAUS("\n" + T("Watching stopped") + "\n");
  AUTOANSWER = 0;
  return 0;
}
