// The start of sketched programs with the real GTK libraries: for each
// GtkBuilder design of the corpus, the program's report names a main window
// and a GTK version; the probe of that GTK major version then loads the
// design without an error or a critical, shows that window, and ends when the
// window is closed. The designs without a requirement that need GTK 3
// (GtkGrid, GtkBox) abort with GTK 2: the version rule is what makes them run.
// Three small designs add a GtkApplicationWindow, dialogs alone, and a menu
// model and style classes (markup GTK 2 cannot read) without a requirement.
// libglade designs run with the libglade probe below (when libglade2-dev is
// installed), from the file and from the GUI in the code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport.h"

namespace {

constexpr int PROBE_SAFETY_NET_MS = 300000;

kt::RunResult Probe(int major, const std::string &dir, const std::string &file, const std::string &id) {
  kt::RunOptions o = kt::RunOptions::Args({file, id}, dir);
  o.display = true;
  // GTK's own allocations are no leaks of the probe's (sanitizer builds).
  o.env = {"G_DEBUG=fatal-criticals", "ASAN_OPTIONS=detect_leaks=0"};
  // The probe waits for the display's events, never for a time; this is a
  // safety net only, for a probe that hangs (a busy display and a sanitizer
  // build make a healthy one slow, never this slow).
  o.timeoutMs = PROBE_SAFETY_NET_MS;
  return kt::Run(major == 3 ? GTKRUN_PROBE3 : GTKRUN_PROBE2, o);
}

} // namespace

TEST(GtkRun, CorpusDesignsStartWithTheirMainWindowAndEndWhenItCloses) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  kt::ProgramCopy prog;
  int run = 0, needed3 = 0;
  // The corpus, designs whose only windows are a GtkApplicationWindow or
  // dialogs, and the example.
  std::vector<std::string> designs;
  for (const std::string &f : kt::ListDir(KESTRELGEN_CORPUS_DIR))
    if (kt::ReadFile(kt::CorpusFile(f)).find("<interface") != std::string::npos && !kt::TemplateDesign(f))
      designs.push_back(kt::CorpusFile(f));
  for (const char *f : {"appwindow.ui", "dialogs.ui", "markup.ui"}) designs.push_back(kt::FixtureFile(std::string("gtkrun/") + f));
  designs.push_back(std::string(KESTRELGEN_SOURCE_DIR) + "/examples/notes/notes.ui"); // the bundled example
  for (const std::string &path : designs) {
    const std::string f = path.substr(path.rfind('/') + 1);
    SCOPED_TRACE(f);
    kt::TempDir tmp;
    kt::CopyFile(path, tmp / f);
    const kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({f, "-N"}, tmp.path()));
    ASSERT_EQ(r.exitCode, 0) << r.text();
    const std::string version = kt::ReportRow(r.text(), " GTK version: "), main = kt::ReportRow(r.text(), " main window: ");
    const std::string id = main.substr(0, main.find(' '));
    ASSERT_FALSE(id.empty() || id == "none" || id == "<missing>") << r.text();
    const int major = version.rfind("3", 0) == 0 ? 3 : 2;
    const kt::RunResult p = Probe(major, tmp.path(), f, id);
    EXPECT_FALSE(p.timedOut);
    EXPECT_EQ(p.exitCode, 0) << "GTK " << major << ", main window " << id << ":\n" << p.output;
    EXPECT_EQ(p.output.find("CRITICAL"), std::string::npos) << p.output;
    ++run;
    // Without the file's requirement: GTK 2 could not build it.
    if (version.find("(the file's requirement)") == std::string::npos && major == 3) {
      ++needed3;
      EXPECT_NE(Probe(2, tmp.path(), f, id).exitCode, 0) << "GTK 2 builds " << f << " as well";
    }
  }
  EXPECT_GE(run, 10);
  EXPECT_GE(needed3, 3); // gtk-3-examples (GtkGrid), synaptic (GtkBox), markup.ui
}

#ifdef GLADERUN_PROBE
namespace {

kt::RunResult GladeProbe(const std::vector<std::string> &args, const std::string &cwd) {
  kt::RunOptions o = kt::RunOptions::Args(args, cwd);
  o.display = true;
  o.env = {"G_DEBUG=fatal-criticals", "ASAN_OPTIONS=detect_leaks=0"};
  o.timeoutMs = PROBE_SAFETY_NET_MS;
  return kt::Run(GLADERUN_PROBE, o);
}

} // namespace

// libglade designs load from the file and, as with the GUI in the code, from
// memory with the file name beside the executable; both show the main window
// and end when it is closed.
TEST(GladeRun, CorpusDesignsStartFromTheFileAndFromTheCode) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  kt::ProgramCopy prog;
  int run = 0;
  for (const std::string &f : kt::ListDir(KESTRELGEN_CORPUS_DIR)) {
    if (kt::ReadFile(kt::CorpusFile(f)).find("<glade-interface") == std::string::npos) continue;
    SCOPED_TRACE(f);
    kt::TempDir tmp;
    kt::CopyFile(kt::CorpusFile(f), tmp / f);
    const kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({f, "-N"}, tmp.path()));
    ASSERT_EQ(r.exitCode, 0) << r.text();
    const std::string main = kt::ReportRow(r.text(), " main window: ");
    const std::string id = main.substr(0, main.find(' '));
    for (const char *mode : {"file", "code"}) {
      const kt::RunResult p = GladeProbe({mode, tmp / f, id}, tmp.path());
      EXPECT_EQ(p.exitCode, 0) << mode << ", main window " << id << ":\n" << p.output;
      EXPECT_EQ(p.output.find("CRITICAL"), std::string::npos) << p.output;
    }
    ++run;
  }
  EXPECT_GE(run, 4);
}

// A relative file name of the design (a pixbuf) is taken from the
// executable's folder also when the GUI is carried in the code (without a
// file name libglade crashed on it); the declarations module the program
// writes builds the design that way.
TEST(GladeRun, GuiInCodeTakesRelativeFilesFromTheExecutablesFolder) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  kt::ProgramCopy prog;
  kt::TempDir exe, elsewhere;
  kt::CopyFile(kt::FixtureFile("gtkrun/pixbuf.glade"), exe / "demo.glade");
  kt::CopyFile(kt::FixtureFile("gtkrun/icon.png"), exe / "icon.png");
  for (const char *mode : {"file", "code"}) {
    const kt::RunResult p = GladeProbe({mode, exe / "demo.glade", "win", "img"}, elsewhere.path());
    EXPECT_EQ(p.exitCode, 0) << mode << ":\n" << p.output;
    EXPECT_EQ(p.output.find("WARNING"), std::string::npos) << p.output;
  }
  const kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({"demo.glade", "-g", "-T"}, exe.path()));
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string kelto = kt::ReadFile(exe / "demo_kelto.bas");
  EXPECT_EQ(kelto.find("glade_xml_new_from_buffer"), std::string::npos) << kelto;
  EXPECT_NE(kelto.find("XML = g_object_new(glade_xml_get_type(), 0)\n"
                       "SCOPE\n"
                       "  VAR xmltree = glade_parser_parse_buffer(SADD(GUISTR), LEN(GUISTR), 0)\n"
                       "  IF xmltree THEN\n"
                       "    XML->filename = g_strdup(EXEPATH & \"/demo.glade\")\n"
                       "    XML->priv->tree = xmltree\n"
                       "    FOR i AS INTEGER = 1 TO xmltree->n_requires\n"
                       "      glade_require(xmltree->requires[i - 1])\n"
                       "    NEXT\n"
                       "    FOR i AS INTEGER = 1 TO xmltree->n_toplevels\n"
                       "      glade_xml_build_widget(XML, xmltree->toplevels[i - 1])\n"
                       "    NEXT\n"),
            std::string::npos)
      << kelto;
}
#endif
