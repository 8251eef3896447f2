// Kestrelgen_kelto_Chooser.cpp: the file chooser of the window's load: choose
// a GUI-XML file and load it into the project model and the window.
#include "kelto/Kestrelgen_kelto_Gtk.h"

void USERINT::LOADDIALOG() {
  GtkWindow *parent = GUI.WinMain ? GTK_WINDOW(GUI.WinMain) : nullptr;
  GtkWidget *dlg = gtk_file_chooser_dialog_new(
      T("Load GUI-XML-file:").c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN,
      GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
  if (parent) gtk_window_set_transient_for(GTK_WINDOW(dlg), parent);
  GtkFileChooser *chooser = GTK_FILE_CHOOSER(dlg);

  const std::string &start = !PROJECT.PATH.empty()       ? PROJECT.PATH
                             : !PROJECT.LINUXPATH.empty() ? PROJECT.LINUXPATH
                                                          : STARTDIR;
  gtk_file_chooser_set_current_folder(chooser, start.c_str());

  GtkFileFilter *ui = gtk_file_filter_new();
  gtk_file_filter_set_name(ui, "GtkBuilder (*.ui, *.gtkbuilder)");
  gtk_file_filter_add_pattern(ui, "*.ui");
  gtk_file_filter_add_pattern(ui, "*.gtkbuilder"); // the builder file's other name
  gtk_file_chooser_add_filter(chooser, ui);
  GtkFileFilter *glade = gtk_file_filter_new();
  gtk_file_filter_set_name(glade, "Glade (*.glade)");
  gtk_file_filter_add_pattern(glade, "*.glade");
  gtk_file_chooser_add_filter(chooser, glade);
  gtk_file_chooser_set_filter(chooser, ui);

  std::string file;
  if (gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_ACCEPT) {
    gchar *name = gtk_file_chooser_get_filename(chooser);
    if (name) {
      file = name;
      g_free(name);
    }
  }
  gtk_widget_destroy(dlg);
  // The dialog is gone before the load, whose prompts may open dialogs.
  if (!file.empty()) LOAD(file, (UIFLAGS & WINDOW) ? 1 : 0);
}
