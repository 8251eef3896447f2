/* gladerun_probe.c: does what a sketched libglade program does at its start
 * and end: load the GUI-XML, from the file (glade_xml_new) or, as with the
 * GUI carried in the code, from memory the way the declarations module
 * builds it (glade_parser_parse_buffer, the loader given the file name beside
 * the executable, each top level built), fetch the main window, connect
 * gtk_main_quit to its destroy signal, show it and run the main loop; once
 * the display has mapped the window it gets the delete event of the window
 * manager's close button. The folder of FILE stands for the executable's folder.
 * Usage: gladerun_probe file|code FILE MAINID [IMAGEID|- [main|design
 * NAME...]]; with IMAGEID, that GtkImage must have the pixbuf its relative
 * file name names. With "main" or "design" the design's signals are
 * connected as the declarations module's kelto_connect does (NAME as
 * tableprobe.h takes it), and gtk_main_quit is connected to the main
 * window's destroy only with "main", as the main program does.
 * Exit 0 when the loop ended through the window's destroy; 2 when the file
 * does not load, 3 when MAINID is no window, 4 when showing the window does
 * not map it or closing it does not destroy it, 5 when the image has no
 * pixbuf. */
#include <glade/glade.h>
#include <glade/glade-build.h>
#include <glade/glade-parser.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>

#include "startprobe.h"
#include "tableprobe.h"

/* The first fields of the loader's private part, as the declarations
 * module declares them: the parsed design and the table of its signals. */
struct PRIVATE {
  GladeInterface *tree;
  gpointer tooltips;
  GHashTable *name_hash, *signals;
};

/* The load of the GUI carried in the code, as the declarations module
 * writes it; the buffer ends with its zero byte, as the GUI module's. */
static GladeXML *load_from_code(const char *file) {
  gchar *text = NULL;
  gsize len = 0;
  if (!g_file_get_contents(file, &text, &len, NULL)) return NULL;
  GladeXML *xml = g_object_new(glade_xml_get_type(), NULL);
  GladeInterface *tree = glade_parser_parse_buffer(text, (gint)len + 1, NULL);
  g_free(text);
  if (!tree) {
    g_object_unref(xml);
    return NULL;
  }
  xml->filename = g_strdup(file);
  ((struct PRIVATE *)xml->priv)->tree = tree;
  for (guint i = 1; i <= tree->n_requires; ++i) glade_require(tree->requires[i - 1]);
  for (guint i = 1; i <= tree->n_toplevels; ++i) glade_xml_build_widget(xml, tree->toplevels[i - 1]);
  return xml;
}

int main(int argc, char **argv) {
  STARTPROBE_INIT(&argc, &argv, "gladerun_probe");
  if (argc < 4 || (argc > 5 && strcmp(argv[5], "main") != 0 && strcmp(argv[5], "design") != 0) ||
      (strcmp(argv[1], "file") != 0 && strcmp(argv[1], "code") != 0)) {
    fprintf(stderr, "usage: gladerun_probe file|code FILE MAINID [IMAGEID|- [main|design NAME...]]\n");
    return 1;
  }
  GladeXML *xml = strcmp(argv[1], "file") == 0 ? glade_xml_new(argv[2], NULL, NULL) : load_from_code(argv[2]);
  if (!xml) {
    fprintf(stderr, "gladerun_probe: %s not loaded\n", argv[2]);
    return 2;
  }
  GtkWidget *window = glade_xml_get_widget(xml, argv[3]);
  if (!window || !GTK_IS_WINDOW(window)) {
    fprintf(stderr, "gladerun_probe: %s is no window\n", argv[3]);
    return 3;
  }
  if (argc >= 5 && strcmp(argv[4], "-") != 0) {
    GtkWidget *image = glade_xml_get_widget(xml, argv[4]);
    if (!image || !GTK_IS_IMAGE(image) || !gtk_image_get_pixbuf(GTK_IMAGE(image))) {
      fprintf(stderr, "gladerun_probe: %s has no pixbuf\n", argv[4]);
      return 5;
    }
  }
  if (argc > 5) {
    startprobe_quit = strcmp(argv[5], "main") == 0;
    tableprobe_names = argv + 6;
    tableprobe_count = argc - 6;
    /* kelto_connect(0) */
    glade_xml_signal_autoconnect_full(xml, TABLEPROBE_GLADECONNECT, NULL);
    g_hash_table_remove_all(((struct PRIVATE *)xml->priv)->signals);
  }
  const int status = STARTPROBE_RUN(window, "gladerun_probe");
  g_object_unref(xml);
  return status;
}
