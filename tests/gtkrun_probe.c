/* gtkrun_probe.c: does what a sketched GtkBuilder program does at its start
 * and end, with the GTK it is built against (once GTK 2, once GTK 3): load
 * the GUI-XML file, fetch the main window, connect gtk_main_quit to its
 * destroy signal, show it and run the main loop; once the window is mapped it
 * gets the delete event of the window manager's close button. Usage:
 * gtkrun_probe FILE MAINID.
 * Exit 0 when the loop ended through the window's destroy; 2 when the file
 * does not load, 3 when MAINID is no window, 4 when the window never maps
 * or does not end the loop.
 * Run with G_DEBUG=fatal-criticals to make any critical fatal. */
#include <gtk/gtk.h>
#include <stdio.h>

static gboolean mapped_once;

/* Close the window as the window manager's close button does: a delete
 * event, which destroys it unless a handler keeps it. */
static gboolean close_it(gpointer window) {
  GdkEvent *event = gdk_event_new(GDK_DELETE);
  event->any.window = g_object_ref(gtk_widget_get_window(GTK_WIDGET(window)));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
  return FALSE;
}

static void on_map(GtkWidget *window, gpointer data) {
  (void)data;
  if (!mapped_once) g_idle_add(close_it, window);
  mapped_once = TRUE;
}

static gboolean give_up(gpointer data) {
  (void)data;
  fprintf(stderr, "gtkrun_probe: the window was not mapped, or closing it did not end the loop\n");
  exit(4);
  return FALSE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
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
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_signal_connect(window, "map", G_CALLBACK(on_map), NULL);
  gtk_widget_show(GTK_WIDGET(window));
  /* A window the design makes visible is mapped by the load already. */
  if (gtk_widget_get_mapped(GTK_WIDGET(window))) on_map(GTK_WIDGET(window), NULL);
  g_timeout_add(10000, give_up, NULL);
  gtk_main();
  g_object_unref(builder);
  return mapped_once ? 0 : 4;
}
