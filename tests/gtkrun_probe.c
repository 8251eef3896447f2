/* gtkrun_probe.c: does what a sketched GtkBuilder program does at its start
 * and end, with the GTK it is built against (once GTK 2, once GTK 3): load
 * the GUI-XML file, fetch the main window, connect the design's signals as
 * the declarations module's kelto_connect does, connect gtk_main_quit to the
 * window's destroy signal where the main program does, show it and run the
 * main loop; once the display has mapped the window it gets the delete event
 * of the window manager's close button.
 * Usage: gtkrun_probe FILE MAINID [main|design NAME...]. "design": the main
 * program connects no quit (the design's own handler on the destroy does).
 * Each NAME is a handler of the declarations module's table with "Q" before
 * it when its callback's new file quits the main loop, "N" when it does
 * nothing: the probe's callback for it does the same; any other name is
 * looked up in the program, as kelto_callback does. Without the names the
 * probe connects no signal of the design.
 * Exit 0 when the loop ended through the window's destroy; 2 when the file
 * does not load, 3 when MAINID is no window, 4 when showing the window does
 * not map it or closing it does not destroy it, 7 when the loop runs on.
 * Run with G_DEBUG=fatal-criticals to make any critical fatal. */
#include <gmodule.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>

#include "startprobe.h"

static char **names;
static int nnames;

/* A new callback file: its code is to be inserted, the callback returns 0. */
static gboolean NOTHING(void) { return FALSE; }
static gboolean QUITS(void) {
  gtk_main_quit();
  return FALSE;
}

/* kelto_callback, then kelto_builder_connect. */
static void CONNECT(GtkBuilder *builder, GObject *object, const gchar *signal, const gchar *handler,
                    GObject *other, GConnectFlags flags, gpointer data) {
  (void)builder;
  GCallback proc = NULL;
  for (int i = 0; i < nnames && !proc; ++i)
    if (strcmp(names[i] + 1, handler) == 0) proc = names[i][0] == 'Q' ? G_CALLBACK(QUITS) : G_CALLBACK(NOTHING);
  if (!proc) {
    gpointer symbol = NULL;
    GModule *module = g_module_open(NULL, G_MODULE_BIND_LAZY);
    if (!g_module_symbol(module, handler, &symbol)) {
      g_log(NULL, G_LOG_LEVEL_WARNING, "Could not find signal handler '%s'", handler);
      symbol = NULL;
    }
    g_module_close(module);
    proc = (GCallback)symbol;
  }
  if (!proc) return;
  if (other) g_signal_connect_object(object, signal, proc, other, flags);
  else g_signal_connect_data(object, signal, proc, data, NULL, flags);
}

int main(int argc, char **argv) {
  STARTPROBE_INIT(&argc, &argv, "gtkrun_probe");
  if (argc < 3 || (argc > 3 && strcmp(argv[3], "main") != 0 && strcmp(argv[3], "design") != 0)) {
    fprintf(stderr, "usage: gtkrun_probe FILE MAINID [main|design NAME...]\n");
    return 1;
  }
  GtkBuilder *builder = gtk_builder_new();
  GError *error = NULL;
  if (!gtk_builder_add_from_file(builder, argv[1], &error)) {
    fprintf(stderr, "gtkrun_probe: %s\n", error->message);
    return 2;
  }
  GObject *window = gtk_builder_get_object(builder, argv[2]);
  if (!window || !GTK_IS_WINDOW(window)) {
    fprintf(stderr, "gtkrun_probe: %s is no window\n", argv[2]);
    return 3;
  }
  if (argc > 3) {
    startprobe_quit = strcmp(argv[3], "main") == 0;
    names = argv + 4;
    nnames = argc - 4;
    gtk_builder_connect_signals_full(builder, CONNECT, NULL); /* kelto_connect(0) */
  }
  const int status = STARTPROBE_RUN(GTK_WIDGET(window), "gtkrun_probe");
  g_object_unref(builder);
  return status;
}
