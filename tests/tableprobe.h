/* tableprobe.h: the declarations module's connection as the probes make it
 * (gtkrun_probe.c, gladerun_probe.c, signalrun_probe.c): kelto_callback
 * (the table, then any other name looked up in the program),
 * kelto_builder_connect and kelto_glade_connect. The table is
 * tableprobe_table; by default it holds the names of tableprobe_names, each
 * with "Q" before it when its callback's new file quits the main loop, "N"
 * when it does nothing (the callback then returns 0, as a new one does). */
#pragma once

#include <gmodule.h>
#include <gtk/gtk.h>
#include <string.h>

static char **tableprobe_names;
static int tableprobe_count;

static gboolean tableprobe_nothing(void) { return FALSE; }
static gboolean tableprobe_quits(void) {
  gtk_main_quit();
  return FALSE;
}

static GCallback tableprobe_stubs(const char *handler) {
  for (int i = 0; i < tableprobe_count; ++i)
    if (strcmp(tableprobe_names[i] + 1, handler) == 0)
      return tableprobe_names[i][0] == 'Q' ? G_CALLBACK(tableprobe_quits) : G_CALLBACK(tableprobe_nothing);
  return NULL;
}

/* The callback of a handler of the table, NULL for any other name. */
static GCallback (*tableprobe_table)(const char *handler) = tableprobe_stubs;

/* kelto_callback */
static GCallback TABLEPROBE_CALLBACK(const char *handler) {
  GCallback proc = tableprobe_table(handler);
  if (proc) return proc;
  gpointer symbol = NULL;
  GModule *module = g_module_open(NULL, G_MODULE_BIND_LAZY);
  if (!g_module_symbol(module, handler, &symbol)) {
    g_log(NULL, G_LOG_LEVEL_WARNING, "Could not find signal handler '%s'", handler);
    symbol = NULL;
  }
  g_module_close(module);
  return (GCallback)symbol;
}

/* The end of kelto_builder_connect and kelto_glade_connect. */
static void TABLEPROBE_CONNECT(GObject *object, const char *signal, const char *handler, GObject *other,
                               GConnectFlags flags, gpointer data) {
  GCallback proc = TABLEPROBE_CALLBACK(handler);
  if (!proc) return;
  if (other) g_signal_connect_object(object, signal, proc, other, flags);
  else g_signal_connect_data(object, signal, proc, data, NULL, flags);
}

/* kelto_builder_connect (a GtkBuilderConnectFunc) */
G_GNUC_UNUSED static void TABLEPROBE_BUILDERCONNECT(GtkBuilder *builder, GObject *object, const gchar *signal,
                                                    const gchar *handler, GObject *other, GConnectFlags flags,
                                                    gpointer data) {
  (void)builder;
  TABLEPROBE_CONNECT(object, signal, handler, other, flags, data);
}

/* kelto_glade_connect (a GladeXMLConnectFunc): after, and an object then
 * swapped, as libglade connects it. */
G_GNUC_UNUSED static void TABLEPROBE_GLADECONNECT(const gchar *handler, GObject *object, const gchar *signal,
                                                  const gchar *signaldata, GObject *other, gboolean after,
                                                  gpointer data) {
  (void)signaldata;
  GConnectFlags flags = 0;
  if (after) flags = G_CONNECT_AFTER;
  if (other) flags |= G_CONNECT_SWAPPED;
  TABLEPROBE_CONNECT(object, signal, handler, other, flags, data);
}
