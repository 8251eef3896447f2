/* startprobe.h: the end of a sketched program's start, shared by the GTK
 * probes (gtkrun_probe.c, gladerun_probe.c): connect gtk_main_quit to the
 * main window's destroy signal, show the window and run the main loop; once
 * the window is mapped it gets the delete event of the window manager's close
 * button. Returns 0 when the loop ended through the window's destroy; exits
 * with 4 when the window is not mapped or closing it does not end the loop
 * within ten seconds. */
#pragma once

#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static gboolean startprobe_mapped;
static const char *startprobe_name;

static gboolean startprobe_close(gpointer window) {
  GdkEvent *event = gdk_event_new(GDK_DELETE);
  event->any.window = g_object_ref(gtk_widget_get_window(GTK_WIDGET(window)));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
  return FALSE;
}

static void startprobe_on_map(GtkWidget *window, gpointer data) {
  (void)data;
  if (!startprobe_mapped) g_idle_add(startprobe_close, window);
  startprobe_mapped = TRUE;
}

static gboolean startprobe_give_up(gpointer data) {
  (void)data;
  fprintf(stderr, "%s: the window was not mapped, or closing it did not end the loop\n", startprobe_name);
  exit(4);
  return FALSE;
}

static int STARTPROBE_RUN(GtkWidget *window, const char *name) {
  startprobe_name = name;
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_signal_connect(window, "map", G_CALLBACK(startprobe_on_map), NULL);
  gtk_widget_show(window);
  /* A window the design makes visible is mapped by the load already. */
  if (gtk_widget_get_mapped(window)) startprobe_on_map(window, NULL);
  g_timeout_add(10000, startprobe_give_up, NULL);
  gtk_main();
  return startprobe_mapped ? 0 : 4;
}
