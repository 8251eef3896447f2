// Tests of the scan's checks in a window run: a load from the window shows
// the signal check and the drifted callback files in the message view, with
// the same lines as the terminal and the red parts tagged red.
#include "window_fixture.h"

#include "testsupport.h"

namespace {

// Swaps the signal table in APP.SIG2 for a small one of its own during each test, so that the
// expected reports depend on three classes and two signals only; TearDown puts the earlier table
// back.
class WindowChecks : public kw::Window {
protected:
  void SetUp() override {
    kw::Window::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be asked for here.
    if (IsSkipped()) return;
    old_ = std::move(APP.SIG2);
    APP.SIG2 = std::make_unique<SIGDATA>();
    SIGDATA &s = *APP.SIG2;
    // Each class entry names its parent: GtkToggleButton leads to GtkButton, then GtkWidget, whose
    // empty parent ends the chain.
    s.CLASSES["GtkWidget"] = {"", {}};
    s.CLASSES["GtkButton"] = {"GtkWidget", {}};
    s.CLASSES["GtkToggleButton"] = {"GtkButton", {}};
    // The parameters are tab-separated pairs of type and name; a new head turns them into "BYVAL
    // name AS type".
    s.ADD("clicked", "\tGtkButton PTR\tbutton\tgpointer\tuser_data", 1);
    s.ADD("toggled", "\tGtkToggleButton PTR\ttogglebutton\tgpointer\tuser_data", 1);
  }
  void TearDown() override {
    if (old_ || APP.SIG2) {
      // Emptied first, because the next assignment frees the test's table.
      APP.SIG = nullptr;
      APP.SIG2 = std::move(old_);
    }
    kw::Window::TearDown();
  }
  std::unique_ptr<SIGDATA> old_;
};

// The offset of text in the view, in characters.
int Offset(const std::string &view, const std::string &text) {
  // find counts bytes but text iterators count characters: after one "é" the byte offset 2 becomes
  // 1. Missing text gives -1.
  const size_t at = view.find(text);
  return at == std::string::npos ? -1 : static_cast<int>(g_utf8_strlen(view.c_str(), static_cast<gssize>(at)));
}

} // namespace

TEST_F(WindowChecks, LoadShowsTheChecksInTheMessageView) {
  kt::TempDir project;
  kt::WriteFile(project / "demo.ui",
                "<interface>\n  <requires lib=\"gtk+\" version=\"2.16\"/>\n"
                "  <object class=\"GtkToggleButton\" id=\"tog\">\n"
                "    <signal name=\"toggled\" handler=\"on_tog\"/>\n"
                "    <signal name=\"clickd\" handler=\"on_typo\"/>\n"
                "  </object>\n</interface>\n");
  // The first parameter is a GtkButton PTR, while the table gives toggled a GtkToggleButton PTR.
  // on_typo gets no file, hence "new: 1" below.
  const std::string old = "SUB on_tog CDECL ALIAS \"on_tog\" (BYVAL b AS GtkButton PTR, BYVAL d AS gpointer) EXPORT\n";
  kt::WriteFile(project / "on_tog.bas", old);
  APP.LOAD(project / "demo.ui", 1);
  const std::string view = kw::ViewText();
  const std::string lists =
      "Signals their object's class does not have (GtkBuilder refuses them):\n"
      "demo.ui:5:46: tog GtkToggleButton::clickd\n\n";
  const std::string drift =
      "     changed: 1 (head differs from the signal's)\n"
      "         new: 1 (to be written)\n  deprecated: 0\n\n"
      "Callback files whose head differs from their signal's (the files stay unchanged):\n"
      "  on_tog.bas: tog GtkToggleButton::toggled\n"
      "    old: SUB on_tog CDECL ALIAS \"on_tog\" (BYVAL b AS GtkButton PTR, BYVAL d AS gpointer) EXPORT\n"
      "    new: SUB on_tog CDECL (BYVAL togglebutton AS GtkToggleButton PTR, "
      "BYVAL user_data AS gpointer)\n\n";
  EXPECT_NE(view.find(lists), std::string::npos) << view;
  EXPECT_NE(view.find(drift), std::string::npos) << view;
  EXPECT_EQ(kw::TagsAt(Offset(view, "tog GtkToggleButton::clickd")), std::vector<std::string>{"red_fg"});
  EXPECT_EQ(kw::TagsAt(Offset(view, "on_tog.bas:")), std::vector<std::string>{"blue_fg"});
  // Only the old head has ALIAS, so this cannot match the "new:" line.
  EXPECT_EQ(kw::TagsAt(Offset(view, "SUB on_tog CDECL ALIAS \"on_tog\" (BYVAL b")),
            std::vector<std::string>{"red_fg"});
  EXPECT_EQ(kt::ReadFile(project / "on_tog.bas"), old);
}
