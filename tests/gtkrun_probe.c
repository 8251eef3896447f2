/* gtkrun_probe.c: does what a sketched GtkBuilder program does at its start
 * and end, with the GTK it is built against (once GTK 2, once GTK 3): load
 * the GUI-XML file, fetch the main window, connect gtk_main_quit to its
 * destroy signal, show it and run the main loop; once the display has mapped
 * the window it gets the delete event of the window manager's close button.
 * Usage: gtkrun_probe FILE MAINID.
 * Exit 0 when the loop ended through the window's destroy; 2 when the file
 * does not load, 3 when MAINID is no window, 4 when showing the window does
 * not map it or closing it does not destroy it.
 * Run with G_DEBUG=fatal-criticals to make any critical fatal. */
#include <gtk/gtk.h>
#include <stdio.h>

#include "startprobe.h"

int main(int argc, char **argv) {
  STARTPROBE_INIT(&argc, &argv, "gtkrun_probe");
  if (argc != 3) {
    fprintf(stderr, "usage: gtkrun_probe FILE MAINID\n");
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
  const int status = STARTPROBE_RUN(GTK_WIDGET(window), "gtkrun_probe");
  g_object_unref(builder);
  return status;
}
