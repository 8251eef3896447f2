// window_fixture.h: the set-up shared by the in-process tests of the window:
// GTK on the test display, the program's own window built once, a window run
// with a fresh model, licence rows, and helpers to read widgets and the
// message view and to answer dialogs from a timeout.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kelto/Kestrelgen_kelto_Gtk.h"

namespace kw {

// After GTK has opened the display: X errors about windows that other test
// programs on the same display destroyed meanwhile are passed over
// (window_display.cpp).
void PassOverGoneWindows();

// GTK on the test display. A busy display may refuse a connection now and
// then: the opening is tried a few times before the test is skipped.
inline bool Display() {
  static const bool ok = [] {
    if (!std::getenv("DISPLAY")) return false;
    // The desktop's GTK modules stay out of the tests' own GTK.
    g_unsetenv("GTK_MODULES");
    g_unsetenv("GTK2_MODULES");
    for (int i = 0; i < 10; ++i) {
      if (gtk_init_check(nullptr, nullptr)) {
        PassOverGoneWindows();
        return true;
      }
      usleep(200000);
    }
    return false;
  }();
  return ok;
}

inline GtkWidget *W(GObject *o) { return GTK_WIDGET(o); }
inline GObject *Obj(const char *id) { return gtk_builder_get_object(GUI.XML, id); }
inline std::string EntryText(GObject *o) { return gtk_entry_get_text(GTK_ENTRY(o)); }
inline bool Active(GObject *o) { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(o)); }
inline bool Sensitive(GObject *o) { return gtk_widget_get_sensitive(GTK_WIDGET(o)); }
inline std::string LabelText(GObject *o) { return gtk_label_get_text(GTK_LABEL(o)); }
inline std::string LabelMarkup(GObject *o) { return gtk_label_get_label(GTK_LABEL(o)); }

inline void Flush() {
  while (gtk_events_pending()) gtk_main_iteration();
}

// The whole text of the message view.
inline std::string ViewText() {
  GtkTextIter a, b;
  gtk_text_buffer_get_bounds(APP.TEXTBUF, &a, &b);
  gchar *t = gtk_text_buffer_get_text(APP.TEXTBUF, &a, &b, FALSE);
  std::string s = t;
  g_free(t);
  return s;
}

// The names of the tags at the character offset of the message view.
inline std::vector<std::string> TagsAt(int offset) {
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_offset(APP.TEXTBUF, &it, offset);
  std::vector<std::string> names;
  GSList *tags = gtk_text_iter_get_tags(&it);
  for (GSList *t = tags; t; t = t->next) {
    gchar *name = nullptr;
    g_object_get(t->data, "name", &name, nullptr);
    names.push_back(name ? name : "");
    g_free(name);
  }
  g_slist_free(tags);
  return names;
}

// The visible top-level dialog of a type, or null.
inline GtkWidget *FindDialog(GType type) {
  GtkWidget *found = nullptr;
  GList *all = gtk_window_list_toplevels();
  for (GList *l = all; l; l = l->next)
    if (G_TYPE_CHECK_INSTANCE_TYPE(l->data, type) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
      found = GTK_WIDGET(l->data);
  g_list_free(all);
  return found;
}

// Runs a step on the visible dialog of a type as soon as it shows (the
// dialog runs its own nested loop); the step answers the dialog. While the
// dialog stays open the step is repeated now and then (a file chooser may
// refuse an answer while it still reads its folder). After 10 seconds the
// dialog is closed, so that no test hangs.
class DialogAnswer {
public:
  DialogAnswer(GType type, std::function<void(GtkWidget *)> step) : type_(type), step_(std::move(step)) {
    source_ = g_timeout_add(20, &DialogAnswer::Tick, this);
  }
  ~DialogAnswer() {
    if (source_) g_source_remove(source_);
  }
  bool answered() const { return answered_; }

private:
  static gboolean Tick(gpointer self) {
    auto *d = static_cast<DialogAnswer *>(self);
    GtkWidget *w = FindDialog(d->type_);
    if (++d->ticks_ > 500) {
      d->source_ = 0;
      if (w) gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_DELETE_EVENT);
      return FALSE;
    }
    if (!w) {
      if (!d->answered_) return TRUE; // not shown yet
      d->source_ = 0;                 // answered and gone
      return FALSE;
    }
    if (!d->answered_ || d->ticks_ - d->last_ >= 10) {
      d->answered_ = true;
      d->last_ = d->ticks_;
      d->step_(w);
    }
    return TRUE;
  }
  GType type_;
  std::function<void(GtkWidget *)> step_;
  guint source_ = 0;
  int ticks_ = 0, last_ = 0;
  bool answered_ = false;
};

// Counts the GTK warnings and criticals while it lives (Pango markup errors
// among them).
class GtkWarnings {
public:
  GtkWarnings() {
    for (const char *d : {"Gtk", "Pango", "GLib-GObject", "Gdk"})
      ids_.push_back({d, g_log_set_handler(d, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                                           &GtkWarnings::Count, this)});
  }
  ~GtkWarnings() {
    for (auto &i : ids_) g_log_remove_handler(i.first, i.second);
  }
  int count() const { return count_; }
  const std::string &last() const { return last_; }

private:
  static void Count(const gchar *, GLogLevelFlags, const gchar *message, gpointer self) {
    auto *w = static_cast<GtkWarnings *>(self);
    ++w->count_;
    w->last_ = message ? message : "";
  }
  std::vector<std::pair<const char *, guint>> ids_;
  int count_ = 0;
  std::string last_;
};

// A window run: the window built once per test program, a fresh model, the
// window set up by INITGUI. Skipped without a display.
class Window : public ::testing::Test {
protected:
  void SetUp() override {
    if (!Display()) {
      const char *d = std::getenv("DISPLAY");
      GTEST_SKIP() << "no X display (DISPLAY=" << (d ? d : "") << "): run the window tests under xvfb-run";
    }
    if (!GUI.XML) {
      std::string error;
      ASSERT_TRUE(BUILDGUI(GUI, error)) << error;
    }
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    cwd_ = buf;
    APP.UIFLAGS = WINDOW;
    APP.INITGUI();
    ResetModel();
    Licences({});
  }
  void TearDown() override {
    if (!cwd_.empty() && chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd_;
    APP.UIFLAGS = 0;
  }

  static void ResetModel() {
    XMLDATA &p = APP.PROJECT;
    p.UI = &APP;
    for (std::string *s : {&p.PATH, &p.NAME, &p.EXT, &p.LINUXPATH, &p.AUTH, &p.MAIL, &p.WEBS, &p.DESC, &p.VERS,
                           &p.TYPENAME, &p.GTKVERSION, &p.LICE})
      s->clear();
    p.FLAGS = 0;
    APP.UIFLAGS = WINDOW;
    APP.WINW = APP.WINH = 0;
  }

  // The licence rows as a window start makes them: "User defined" in row 0,
  // the licences from row 1, each entry of the list carrying its row. A name
  // given twice gets a second row that no entry carries.
  static void Licences(const std::vector<std::string> &names) {
    APP.LIZLIST = REPDATA();
    GtkListStore *store = GTK_LIST_STORE(GUI.ComboLiSto);
    gtk_list_store_clear(store);
    GtkTreeIter it;
    gtk_list_store_insert_with_values(store, &it, 0, 0, "User defined", -1);
    int row = 1;
    for (const std::string &n : names) {
      APP.LIZLIST.ADD(n, INT4(row) + n + ".lic", 0);
      gtk_list_store_insert_with_values(store, &it, row, 0, n.c_str(), -1);
      ++row;
    }
  }

  std::string cwd_;
};

} // namespace kw
