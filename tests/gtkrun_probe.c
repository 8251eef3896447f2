/* gtkrun_probe.c: does what a sketched GtkBuilder program does at its start
 * and end, with the GTK it is built against (once GTK 2, once GTK 3): load
 * the GUI-XML file, fetch the main window, connect the design's signals as
 * the declarations module's kelto_connect does, connect gtk_main_quit to the
 * window's destroy signal where the main program does, show it and run the
 * main loop; once the display has mapped the window it gets the delete event
 * of the window manager's close button.
 * Usage: gtkrun_probe FILE MAINID [main|design NAME...]. "design": the main
 * program connects no quit (the design's own handler on the destroy does).
 * Each NAME is a handler of the declarations module's table, as
 * tableprobe.h takes it. Without "main" or "design" the probe connects no
 * signal of the design.
 * Exit 0 when the loop ended through the window's destroy; 2 when the file
 * does not load, 3 when MAINID is no window, 4 when showing the window does
 * not map it or closing it does not destroy it, 7 when the loop runs on.
 * Run with G_DEBUG=fatal-criticals to make any critical fatal. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>

#include "startprobe.h"
#include "tableprobe.h"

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
    tableprobe_names = argv + 4;
    tableprobe_count = argc - 4;
    gtk_builder_connect_signals_full(builder, TABLEPROBE_BUILDERCONNECT, NULL); /* kelto_connect(0) */
  }
  const int status = STARTPROBE_RUN(GTK_WIDGET(window), "gtkrun_probe");
  g_object_unref(builder);
  return status;
}
