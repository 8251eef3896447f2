/* gtkmove_probe.c: runs the GTK calls of a regenerated declarations module
 * with the GTK it is built against (once GTK 2, once GTK 3): the module's
 * version check gtk_check_version_(MAJOR, MINOR, MICRO), the GtkBuilder load
 * of the design, and the lookup of every object the module fetches with
 * gtk_builder_get_object(XML, "ID"); then what the main program does at its
 * end (the first object is the main window: shown, the loop run until it is
 * closed). Usage: gtkmove_probe DESIGN KELTO_MODULE.
 * Exit 0 when every call succeeds and the loop ends through the window's
 * destroy; 1 for a module it cannot read, 5 when the version check refuses
 * the running GTK, 2 when the design does not load, 6 when an object is
 * missing, 3 when the first is no window, 4 as startprobe.h says.
 * Run with G_DEBUG=fatal-criticals to make any critical fatal. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>

#include "startprobe.h"

int main(int argc, char **argv) {
  STARTPROBE_INIT(&argc, &argv, "gtkmove_probe");
  gchar *module = NULL;
  if (argc != 3 || !g_file_get_contents(argv[2], &module, NULL, NULL)) {
    fprintf(stderr, "usage: gtkmove_probe DESIGN KELTO_MODULE\n");
    return 1;
  }
  unsigned major = 0, minor = 0, micro = 0;
  const char *check = strstr(module, "gtk_check_version_(");
  if (check && sscanf(check, "gtk_check_version_(%u, %u, %u)", &major, &minor, &micro) == 3) {
    const gchar *why = gtk_check_version(major, minor, micro);
    if (why) {
      fprintf(stderr, "gtkmove_probe: GTK %d.%d refused by the check (%u, %u, %u): %s\n",
              gtk_major_version, gtk_minor_version, major, minor, micro, why);
      return 5;
    }
    printf("check %u.%u.%u passed by GTK %d.%d\n", major, minor, micro, gtk_major_version,
           gtk_minor_version);
  }
  GtkBuilder *builder = gtk_builder_new();
  GError *error = NULL;
  if (!gtk_builder_add_from_file(builder, argv[1], &error)) {
    fprintf(stderr, "gtkmove_probe: %s\n", error->message);
    return 2;
  }
  GObject *first = NULL;
  const char *key = "gtk_builder_get_object(XML, \"";
  for (const char *at = strstr(module, key); at; at = strstr(at, key)) {
    at += strlen(key);
    const char *end = strchr(at, '"');
    if (!end) break;
    gchar *id = g_strndup(at, (gsize)(end - at));
    GObject *object = gtk_builder_get_object(builder, id);
    if (!object) {
      fprintf(stderr, "gtkmove_probe: no object %s\n", id);
      return 6;
    }
    printf("object %s\n", id);
    if (!first) first = object;
    g_free(id);
  }
  g_free(module);
  if (!first || !GTK_IS_WINDOW(first)) {
    fprintf(stderr, "gtkmove_probe: the first object is no window\n");
    return 3;
  }
  const int status = STARTPROBE_RUN(GTK_WIDGET(first), "gtkmove_probe");
  g_object_unref(builder);
  return status;
}
