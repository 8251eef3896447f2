/* signalrun_probe.c: connects the signals of a design the way a sketched
 * program's declarations module does (its table of callbacks by handler
 * name, the loader's connection with every flag, GTK's own functions looked
 * up in the program), then fires them and reports each callback's calls.
 * Built against GTK 2 and GTK 3 (GtkBuilder) and against libglade; the
 * connection is tableprobe.h's, with this probe's callbacks as its table.
 * Usage: signalrun_probe builder|glade new|old FILE MAINID HANDLER...
 * The handlers are the names of the table, in its order; "old" then calls
 * the loader's own connection as well, as a main program of an earlier
 * version does (it must connect nothing a second time).
 * Each button of the design is clicked and pressed, the main window then
 * destroyed; one line per handler: "NAME calls=N first=ID data=D order=O"
 * (ID the widget name of the first argument, D whether the user data was
 * the connection's, O whether it ran after the probe's own handler of the
 * same emission), and "hidden=0|1" for the label gtk_widget_hide hid.
 * Exit 0, or 2 when the file does not load. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#ifdef SIGNALRUN_GLADE
#include <glade/glade.h>
#endif

#include "tableprobe.h"

#define SLOTS 16
static const char *names[SLOTS];
static int nslots, calls[SLOTS], after[SLOTS], mydata[SLOTS];
static char first[SLOTS][64];
static int emission; /* the probe's own handler ran in this emission */
static char userdata[] = "user data";

static const char *NAMEOF(gpointer object) {
  if (!object || !GTK_IS_WIDGET(object)) return "?";
#ifdef SIGNALRUN_GLADE
  return gtk_widget_get_name(GTK_WIDGET(object));
#else
  return gtk_buildable_get_name(GTK_BUILDABLE(object));
#endif
}

static void RECORD(int slot, gpointer object, gpointer data) {
  if (calls[slot]++ == 0) {
    g_strlcpy(first[slot], NAMEOF(object), sizeof first[slot]);
    mydata[slot] = data == userdata;
    after[slot] = emission;
  }
}

#define SLOT(n) \
  static void slot##n(gpointer object, gpointer data) { RECORD(n, object, data); }
SLOT(0) SLOT(1) SLOT(2) SLOT(3) SLOT(4) SLOT(5) SLOT(6) SLOT(7)
SLOT(8) SLOT(9) SLOT(10) SLOT(11) SLOT(12) SLOT(13) SLOT(14) SLOT(15)
static GCallback slots[SLOTS] = {G_CALLBACK(slot0), G_CALLBACK(slot1), G_CALLBACK(slot2), G_CALLBACK(slot3),
                                 G_CALLBACK(slot4), G_CALLBACK(slot5), G_CALLBACK(slot6), G_CALLBACK(slot7),
                                 G_CALLBACK(slot8), G_CALLBACK(slot9), G_CALLBACK(slot10), G_CALLBACK(slot11),
                                 G_CALLBACK(slot12), G_CALLBACK(slot13), G_CALLBACK(slot14), G_CALLBACK(slot15)};

/* The table of kelto_callback. */
static GCallback TABLE(const char *handler) {
  for (int i = 0; i < nslots; ++i)
    if (strcmp(names[i], handler) == 0) return slots[i];
  return NULL;
}

#ifdef SIGNALRUN_GLADE
/* The loader's private part, as the declarations module declares it. */
struct PRIVATE {
  gpointer tree, tooltips;
  GHashTable *name_hash, *signals;
};
#endif

static void MINE(gpointer object, gpointer data) {
  (void)object;
  (void)data;
  emission = 1;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  tableprobe_table = TABLE;
  if (argc < 5 || argc - 5 > SLOTS) {
    fprintf(stderr, "usage: signalrun_probe builder|glade new|old FILE MAINID HANDLER...\n");
    return 1;
  }
  const int old = strcmp(argv[2], "old") == 0;
  nslots = argc - 5;
  for (int i = 0; i < nslots; ++i) names[i] = argv[5 + i];
  GSList *objects;
  GObject *window, *hidden;
#ifdef SIGNALRUN_GLADE
  GladeXML *xml = glade_xml_new(argv[3], NULL, NULL);
  if (!xml) return 2;
  window = G_OBJECT(glade_xml_get_widget(xml, argv[4]));
  hidden = G_OBJECT(glade_xml_get_widget(xml, "hidden"));
  objects = NULL;
  GList *all = glade_xml_get_widget_prefix(xml, "");
  for (GList *l = all; l; l = l->next) objects = g_slist_prepend(objects, l->data);
  g_list_free(all);
  /* kelto_connect */
  glade_xml_signal_autoconnect_full(xml, TABLEPROBE_GLADECONNECT, userdata);
  g_hash_table_remove_all(((struct PRIVATE *)xml->priv)->signals);
  if (old) glade_xml_signal_autoconnect(xml);
#else
  GtkBuilder *builder = gtk_builder_new();
  GError *error = NULL;
  if (!gtk_builder_add_from_file(builder, argv[3], &error)) {
    fprintf(stderr, "signalrun_probe: %s\n", error->message);
    return 2;
  }
  window = gtk_builder_get_object(builder, argv[4]);
  hidden = gtk_builder_get_object(builder, "hidden");
  objects = gtk_builder_get_objects(builder);
  /* kelto_connect */
  gtk_builder_connect_signals_full(builder, TABLEPROBE_BUILDERCONNECT, userdata);
  if (old) gtk_builder_connect_signals(builder, userdata);
#endif
  for (GSList *l = objects; l; l = l->next)
    if (GTK_IS_BUTTON(l->data)) g_signal_connect(l->data, "pressed", G_CALLBACK(MINE), NULL);
  for (GSList *l = objects; l; l = l->next) {
    if (!GTK_IS_BUTTON(l->data)) continue;
    emission = 0;
    gtk_button_clicked(GTK_BUTTON(l->data));
    emission = 0;
    g_signal_emit_by_name(l->data, "pressed");
  }
  g_slist_free(objects);
  const int shown = hidden && gtk_widget_get_visible(GTK_WIDGET(hidden));
  gtk_widget_destroy(GTK_WIDGET(window));
  for (int i = 0; i < nslots; ++i)
    printf("%s calls=%d first=%s data=%d order=%d\n", names[i], calls[i], calls[i] ? first[i] : "-", mydata[i],
           after[i]);
  printf("hidden=%d\n", !shown);
  return 0;
}
