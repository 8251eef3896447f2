/* signals_probe.c: lists the types and signals that a GTK library defines at
 * run time (for the runtime check of the signal catalogues, and for
 * tools/signals/make-signals.sh, which takes the classes that the manuals do
 * not show from its type lines).
 * It registers every type the GTK and GDK libraries export (by calling each
 * exported *_get_type function, found in the libraries' dynamic symbol
 * tables), initialises their classes and interfaces, and prints one line per
 * type and per signal (no display is needed):
 *   T <type> <parent or -> <interfaces, comma-separated, or ->
 *   S <type> <signal> <number of parameters> <return type> <parameter types>
 * where each type is given as <name>/<name of its fundamental type>, and the
 * parameters are those after the instance, separated by blanks.
 * With the argument "abstract" it prints instead one line per abstract class:
 *   A <type>
 * Built once against GTK 2 and once against GTK 3 (PROBE_LIBS names the
 * libraries' file-name stems, separated by "|"). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtk/gtk.h>

typedef GType (*GETTYPE)(void);

static int wanted(const char *path) {
  const char *libs = PROBE_LIBS;
  const char *base = strrchr(path, '/');
  base = base ? base + 1 : path;
  while (*libs) {
    const char *bar = strchr(libs, '|');
    size_t n = bar ? (size_t)(bar - libs) : strlen(libs);
    if (strncmp(base, libs, n) == 0 && base[n] == '.') return 1;
    libs += n + (bar ? 1 : 0);
  }
  return 0;
}

/* Calls every defined function of the ELF file whose name ends in
 * "_get_type". Returns the number called. */
static int call_get_types(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) return 0;
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  unsigned char *data = malloc((size_t)size);
  if (!data || fread(data, 1, (size_t)size, f) != (size_t)size) {
    fclose(f);
    free(data);
    return 0;
  }
  fclose(f);
  const Elf64_Ehdr *eh = (const Elf64_Ehdr *)data;
  const Elf64_Shdr *sh = (const Elf64_Shdr *)(data + eh->e_shoff);
  int called = 0;
  for (int i = 0; i < eh->e_shnum; ++i) {
    if (sh[i].sh_type != SHT_DYNSYM) continue;
    const Elf64_Sym *sym = (const Elf64_Sym *)(data + sh[i].sh_offset);
    const char *names = (const char *)(data + sh[sh[i].sh_link].sh_offset);
    size_t count = sh[i].sh_size / sizeof(Elf64_Sym);
    for (size_t k = 0; k < count; ++k) {
      const char *name = names + sym[k].st_name;
      size_t len = strlen(name);
      if (ELF64_ST_TYPE(sym[k].st_info) != STT_FUNC || sym[k].st_shndx == SHN_UNDEF ||
          len < 9 || strcmp(name + len - 9, "_get_type") != 0)
        continue;
      GETTYPE fn = (GETTYPE)dlsym(RTLD_DEFAULT, name);
      if (fn) {
        fn();
        ++called;
      }
    }
  }
  free(data);
  return called;
}

static int found_libs;
static int on_library(struct dl_phdr_info *info, size_t size, void *calls) {
  (void)size;
  if (info->dlpi_name && wanted(info->dlpi_name)) {
    ++found_libs;
    *(int *)calls += call_get_types(info->dlpi_name);
  }
  return 0;
}

static int ours(GType t) {
  const char *n = g_type_name(t);
  return strncmp(n, "Gtk", 3) == 0 || strncmp(n, "Gdk", 3) == 0;
}

/* Initialises the classes and interfaces under root; returns how many types
 * were seen, so that the caller can repeat until class initialisation
 * registers no further types. */
static guint init_tree(GType root, GPtrArray *seen) {
  guint n = 0;
  GType *kids = g_type_children(root, &n);
  guint total = n;
  for (guint i = 0; i < n; ++i) {
    GType t = kids[i];
    if (ours(t)) {
      if (G_TYPE_IS_INTERFACE(t)) g_type_default_interface_ref(t);
      else if (G_TYPE_IS_CLASSED(t)) g_type_class_ref(t);
      g_ptr_array_add(seen, (gpointer)t);
    }
    total += init_tree(t, seen);
  }
  g_free(kids);
  return total;
}

/* A signal's parameter or return type: its name and, after a "/", the name
 * of its fundamental type (gint/gint, GtkScrollType/GEnum, GdkEvent/GBoxed,
 * GtkWidget/GObject ...). */
static void print_type(GType t) {
  t &= ~G_SIGNAL_TYPE_STATIC_SCOPE;
  printf("%s/%s", g_type_name(t), g_type_name(G_TYPE_FUNDAMENTAL(t)));
}

static int by_name(gconstpointer a, gconstpointer b) {
  return strcmp(g_type_name(*(GType *)a), g_type_name(*(GType *)b));
}

int main(int argc, char **argv) {
  const int abstract = argc > 1 && strcmp(argv[1], "abstract") == 0;
  g_unsetenv("DISPLAY");
  g_unsetenv("WAYLAND_DISPLAY");
  /* The stores keep both libraries linked. */
  volatile GType keep = gtk_widget_get_type();
  keep = gdk_display_get_type();
  (void)keep;
  int calls = 0;
  dl_iterate_phdr(on_library, &calls);
  if (found_libs == 0 || calls == 0) {
    fprintf(stderr, "signals_probe: libraries %s not found\n", PROBE_LIBS);
    return 1;
  }
  GPtrArray *seen = NULL;
  guint last = 0, now = 0;
  do {
    last = now;
    if (seen) g_ptr_array_free(seen, TRUE);
    seen = g_ptr_array_new();
    now = init_tree(G_TYPE_OBJECT, seen) + init_tree(G_TYPE_INTERFACE, seen);
  } while (now != last);
  g_ptr_array_sort(seen, by_name);

  for (guint i = 0; i < seen->len; ++i) {
    GType t = (GType)g_ptr_array_index(seen, i);
    if (abstract) {
      if (G_TYPE_IS_CLASSED(t) && G_TYPE_IS_ABSTRACT(t)) printf("A %s\n", g_type_name(t));
      continue;
    }
    GType parent = g_type_parent(t);
    guint ni = 0;
    GType *ifaces = G_TYPE_IS_INTERFACE(t) ? g_type_interface_prerequisites(t, &ni)
                                           : g_type_interfaces(t, &ni);
    printf("T %s %s ", g_type_name(t), parent ? g_type_name(parent) : "-");
    for (guint k = 0; k < ni; ++k) printf("%s%s", k ? "," : "", g_type_name(ifaces[k]));
    printf("%s\n", ni ? "" : "-");
    g_free(ifaces);
    guint ns = 0;
    guint *ids = g_signal_list_ids(t, &ns);
    for (guint k = 0; k < ns; ++k) {
      GSignalQuery q;
      g_signal_query(ids[k], &q);
      printf("S %s %s %u ", g_type_name(t), q.signal_name, q.n_params);
      print_type(q.return_type);
      for (guint p = 0; p < q.n_params; ++p) {
        putchar(' ');
        print_type(q.param_types[p]);
      }
      putchar('\n');
    }
    g_free(ids);
  }
  g_ptr_array_free(seen, TRUE);
  return 0;
}
