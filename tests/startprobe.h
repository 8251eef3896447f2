/* startprobe.h: the start of GTK and the end of a sketched program's start,
 * shared by the GTK probes (gtkrun_probe.c, gladerun_probe.c): connect gtk_main_quit to the
 * main window's destroy signal, show the window and run the main loop; once
 * the display has mapped the window (its map event) it gets the delete event
 * of the window manager's close button. Returns 0 when the loop ended through
 * the window's destroy; exits with 4 when showing the window does not map it
 * or closing it does not destroy it, with 7 when the loop runs on after the
 * window was closed.
 *
 * Nothing here waits for a time: the close follows the window's map event,
 * however long a busy display takes to send it, and is handled at once (a
 * delete event is dispatched synchronously), so whether it destroyed the
 * window is known right after it. The close runs at high priority, so that no
 * stream of other events or redraws (windows of other programs on the same
 * display) can put it off. */
#pragma once

#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static gboolean startprobe_mapped, startprobe_destroyed;
static const char *startprobe_name;
/* Whether the probe connects gtk_main_quit to the main window's destroy, as
 * the main program does unless the design's own handler there quits. */
static gboolean startprobe_quit = TRUE;

/* GTK on the test display. The virtual display of the tests hangs up on a
 * new connection now and then, without a reply, when several clients come
 * and go at once (about one in fifty, with or without load): such a refusal
 * comes at once, and the next connection is taken, so the opening is tried
 * again a few times. A display that is not there fails every time. */
static void STARTPROBE_INIT(int *argc, char ***argv, const char *name) {
  for (int i = 0; i < 20; ++i)
    if (gtk_init_check(argc, argv)) return;
  fprintf(stderr, "%s: cannot open display %s\n", name, getenv("DISPLAY") ? getenv("DISPLAY") : "");
  exit(1);
}

/* Dispatched only when the loop was not ended by the window's destroy: it
 * is added after the close, at the lowest priority, and an ended loop
 * dispatches nothing more. */
static gboolean startprobe_runs_on(gpointer data) {
  (void)data;
  fprintf(stderr, "%s: the main loop runs on after its window was closed\n", startprobe_name);
  exit(7);
}

static gboolean startprobe_close(gpointer window) {
  GdkEvent *event = gdk_event_new(GDK_DELETE);
  event->any.window = g_object_ref(gtk_widget_get_window(GTK_WIDGET(window)));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
  if (!startprobe_destroyed) {
    fprintf(stderr, "%s: closing the window did not destroy it\n", startprobe_name);
    exit(4);
  }
  g_idle_add_full(G_PRIORITY_LOW, startprobe_runs_on, NULL, NULL);
  return FALSE;
}

static gboolean startprobe_on_map_event(GtkWidget *window, GdkEvent *event, gpointer data) {
  (void)event;
  (void)data;
  if (!startprobe_mapped) g_idle_add_full(G_PRIORITY_HIGH, startprobe_close, window, NULL);
  startprobe_mapped = TRUE;
  return FALSE;
}

static void startprobe_on_destroy(GtkWidget *window, gpointer data) {
  (void)window;
  (void)data;
  startprobe_destroyed = TRUE;
}

static int STARTPROBE_RUN(GtkWidget *window, const char *name) {
  startprobe_name = name;
  g_signal_connect(window, "destroy", G_CALLBACK(startprobe_on_destroy), NULL);
  if (startprobe_quit) g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  /* Connected before the loop runs: the map event of a window that the
   * design makes visible (mapped by the load already) is still to come. */
  g_signal_connect(window, "map-event", G_CALLBACK(startprobe_on_map_event), NULL);
  gtk_widget_show(window);
  if (!gtk_widget_get_mapped(window)) {
    fprintf(stderr, "%s: showing the window did not map it\n", name);
    exit(4);
  }
  gtk_main();
  return startprobe_mapped && startprobe_destroyed ? 0 : 4;
}
