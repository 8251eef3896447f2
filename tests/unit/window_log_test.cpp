// Tests of the window's half of the message log and of the prompt: the
// message view's tags, what each print operation inserts where, and the
// yes/no/cancel dialog answered through its response.
#include "window_fixture.h"

using kw::TagsAt;
using kw::ViewText;

namespace {

using WindowLog = kw::Window;
using WindowPrompt = kw::Window;

// The iterators are pointers to const char *, which don't convert to a string, so the braces pick
// the range constructor; V({}) gives the empty list that stands for untagged text.
std::vector<std::string> V(std::initializer_list<const char *> l) { return {l.begin(), l.end()}; }

} // namespace

TEST_F(WindowLog, TagsOfTheMessageView) {
  GtkTextTagTable *table = gtk_text_buffer_get_tag_table(APP.TEXTBUF);
  struct {
    const char *name, *colour;
  } colours[] = {{"blue_fg", "blue"}, {"red_fg", "red"}};
  for (const auto &c : colours) {
    GtkTextTag *tag = gtk_text_tag_table_lookup(table, c.name);
    ASSERT_NE(tag, nullptr) << c.name;
    // Starting from null lets the check below tell a missing colour from a wrong one. The property
    // read hands back an allocated copy, which the test has to free.
    GdkColor *got = nullptr, want;
    gboolean set = FALSE;
    g_object_get(tag, "foreground-gdk", &got, "foreground-set", &set, nullptr);
    ASSERT_TRUE(gdk_color_parse(c.colour, &want));
    EXPECT_TRUE(set);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(gdk_color_equal(got, &want)) << c.name;
    gdk_color_free(got);
  }
  GtkTextTag *bold = gtk_text_tag_table_lookup(table, "bold");
  ASSERT_NE(bold, nullptr);
  gint weight = 0;
  g_object_get(bold, "weight", &weight, nullptr);
  // 700 is Pango's bold weight.
  EXPECT_EQ(weight, 700);
}

TEST_F(WindowLog, PrintOperationsInsertInOrderWithTheirTags) {
  // Starting on page 0 means that one of the three print calls below must have switched to page 1.
  gtk_notebook_set_current_page(GTK_NOTEBOOK(GUI.NotMain), 0);
  APP.RAUSCLR("old section\n");
  APP.RAUS("gone\n");
  // This second clearing print has to drop both earlier texts, so the expected view begins at
  // "Head".
  APP.RAUSCLR("Head\n");
  EXPECT_EQ(gtk_notebook_get_current_page(GTK_NOTEBOOK(GUI.NotMain)), 1);
  APP.RAUS("plain ");
  APP.RAUSBLAU("blue");
  APP.RAUSBLAU("Blue");
  APP.RAUSROT(" red");
  APP.RAUS("\n");
  EXPECT_EQ(ViewText(), "Head\nplain blueBlue red\n");
  // Offsets count from the start of the view: "Head\n" fills 0 to 4, "plain " 5 to 10, "blue" 11
  // to 14, "Blue" 15 to 18 and " red" 19 to 22, so 20 is the "r".
  EXPECT_EQ(TagsAt(0), V({"bold"}));
  EXPECT_EQ(TagsAt(5), V({}));
  EXPECT_EQ(TagsAt(11), V({"blue_fg"}));
  EXPECT_EQ(TagsAt(15), V({"blue_fg"}));
  EXPECT_EQ(TagsAt(20), V({"red_fg"}));
  // The file-open and folder reports in the window: names in colour,
  // folder names shown as UTF-8.
  APP.RAUSCLR("");
  APP.NO(1, "missing.txt");
  APP.FOLDER("/nonexistent-folder-of-the-test");
  EXPECT_EQ(ViewText(), "missing.txt >> Cannot open file!\nCannot open folder /nonexistent-folder-of-the-test: "
                        "No such file or directory\n");
  EXPECT_EQ(TagsAt(0), V({"red_fg"}));
  // The first report takes 33 characters with its newline and "Cannot open folder " another 19, so
  // the folder name starts at 52 and 55 lies inside it.
  EXPECT_EQ(TagsAt(55), V({"red_fg"}));
}

TEST_F(WindowLog, WelcomeLineStartsTheView) {
  APP.RAUS("earlier\n");
  APP.WELCOME();
  EXPECT_EQ(ViewText(), "Welcome to Kestrelgen(3.0)!\n\n");
  EXPECT_EQ(TagsAt(0), V({"bold"}));
  // "Welcome to " is 11 characters long, so 12 is the second letter of the program's name.
  EXPECT_EQ(TagsAt(12), V({"blue_fg"}));
}

TEST_F(WindowPrompt, DialogAnswersWithTheResponseOfItsButton) {
  gtk_widget_show(GTK_WIDGET(GUI.WinMain));
  // The last value is negative and belongs to no button: closing the dialog must come back as it
  // is, not turned into Cancel.
  for (int response : {1, 2, 3, int{GTK_RESPONSE_DELETE_EVENT}}) {
    std::string title;
    std::vector<std::string> labels; // label and response, by response
    bool modal = false, transient = false;
    // The callback has to be in place before ANTWORT is called, because the response it sends is
    // the one ANTWORT returns.
    kw::DialogAnswer answer(GTK_TYPE_DIALOG, [&](GtkWidget *dlg) {
      title = gtk_window_get_title(GTK_WINDOW(dlg));
      modal = gtk_window_get_modal(GTK_WINDOW(dlg));
      transient = gtk_window_get_transient_for(GTK_WINDOW(dlg)) == GTK_WINDOW(GUI.WinMain);
      GList *buttons = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dlg))));
      // Labels are filed by response number, so the order of the children doesn't matter and a
      // missing button leaves an empty string that fails the comparison.
      labels.assign(3, "");
      for (GList *b = buttons; b; b = b->next) {
        const int r = gtk_dialog_get_response_for_widget(GTK_DIALOG(dlg), GTK_WIDGET(b->data));
        if (r >= 1 && r <= 3) labels[r - 1] = gtk_button_get_label(GTK_BUTTON(b->data));
        EXPECT_TRUE(gtk_button_get_use_underline(GTK_BUTTON(b->data)));
      }
      // Only the list is freed; the buttons still belong to the dialog.
      g_list_free(buttons);
      gtk_dialog_response(GTK_DIALOG(dlg), response);
    });
    const int32_t got = APP.ANTWORT("Sketching", "_Yes", "_No", "_Cancel");
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(got, response);
    EXPECT_EQ(title, "Sketching?");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(transient);
    EXPECT_EQ(labels, V({"_Yes", "_No", "_Cancel"}));
    // The dialog is gone afterwards.
    EXPECT_EQ(kw::FindDialog(GTK_TYPE_DIALOG), nullptr);
  }
  gtk_widget_hide(GTK_WIDGET(GUI.WinMain));
}

// A question that deletes: its text names what it acts on, and its safe
// answer is the default and focused button, so Enter or a key typed on
// into the dialog keeps the files.
TEST_F(WindowPrompt, DeletingQuestionNamesItsFilesAndDefaultsToTheSafeButton) {
  gtk_widget_show(GTK_WIDGET(GUI.WinMain));
  const struct {
    // Response number of the button expected to be default and focused; with 0 only the text is
    // checked.
    int32_t safe;
    const char *detail;
  } cases[] = {{2, "Delete the callback file\n/p/on_old.bas?"}, {3, "Deprecated callback files:\na.bas\nb.bas"}, {0, ""}};
  for (const auto &c : cases) {
    std::string text, focused;
    int defaulted = 0;
    kw::DialogAnswer answer(GTK_TYPE_DIALOG, [&](GtkWidget *dlg) {
      GList *kids = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dlg))));
      // With an empty detail the text stays empty whether the dialog has no label or a blank one,
      // so the third case accepts both.
      for (GList *k = kids; k; k = k->next)
        if (GTK_IS_LABEL(k->data)) text = gtk_label_get_text(GTK_LABEL(k->data));
      g_list_free(kids);
      GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(dlg));
      if (focus && GTK_IS_BUTTON(focus)) focused = gtk_button_get_label(GTK_BUTTON(focus));
      GList *buttons = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dlg))));
      for (GList *b = buttons; b; b = b->next)
        if (gtk_widget_has_default(GTK_WIDGET(b->data)))
          defaulted = gtk_dialog_get_response_for_widget(GTK_DIALOG(dlg), GTK_WIDGET(b->data));
      g_list_free(buttons);
      // Always answers 1, whatever the safe button is: default and focus were read before this,
      // and the result of ANTWORT isn't used.
      gtk_dialog_response(GTK_DIALOG(dlg), 1);
    });
    APP.ANTWORT(" delete", "_Yes", "_No", "_Cancel", c.safe, c.detail);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(text, c.detail);
    if (!c.safe) continue;
    EXPECT_EQ(defaulted, c.safe);
    // The label is read with its mnemonic underscore, so response 2 gives "_No" and 3 gives
    // "_Cancel".
    EXPECT_EQ(focused, c.safe == 2 ? "_No" : "_Cancel");
  }
  gtk_widget_hide(GTK_WIDGET(GUI.WinMain));
}
