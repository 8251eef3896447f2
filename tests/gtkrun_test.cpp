// The start of sketched programs with the real GTK libraries: for each
// GtkBuilder design of the corpus, the program's report names a main window
// and a GTK version; the probe of that GTK major version then loads the
// design without an error or a critical, connects its signals as the sketch's
// table does, shows that window, and ends when the window is closed, by the
// quit the sketch has (the main program's, or the one in the new file of the
// design's own destroy callback). The designs without a requirement that need GTK 3
// (GtkGrid, GtkBox) abort with GTK 2: the version rule is what makes them run.
// Three small designs add a GtkApplicationWindow, dialogs alone, and a menu
// model and style classes (markup GTK 2 cannot read) without a requirement.
// libglade designs run with the libglade probe below (when libglade2-dev is
// installed), from the file and from the GUI in the code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport.h"

namespace {

constexpr int PROBE_SAFETY_NET_MS = 300000;

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The handler names of the declarations module's table, as FreeBASIC reads
// its CASE expressions: "literal" pieces and CHR(codes) joined by "&".
std::vector<std::string> TableNames(const std::string &kelto) {
  std::vector<std::string> names;
  std::string text = kelto;
  for (size_t at; (at = text.find(" _\n")) != std::string::npos;) {
    const size_t next = text.find_first_not_of(' ', at + 3);
    text.replace(at, next - at, " ");
  }
  for (const std::string &line : Lines(text)) {
    if (line.rfind("  CASE ", 0) != 0) continue;
    std::string name;
    for (size_t i = 7; i < line.size();) {
      if (line[i] == '"') {
        const size_t end = line.find('"', i + 1);
        name += line.substr(i + 1, end - i - 1);
        i = end + 1;
      } else if (line.compare(i, 4, "CHR(") == 0) {
        const size_t end = line.find(')', i);
        std::istringstream codes(line.substr(i + 4, end - i - 4));
        for (std::string code; std::getline(codes, code, ',');) name += static_cast<char>(std::stoi(code));
        i = end + 1;
      } else {
        ++i; // " & "
      }
    }
    names.push_back(name);
  }
  return names;
}

// The procedures of the table's CASEs, in its order.
std::vector<std::string> TableRoutines(const std::string &kelto) {
  std::vector<std::string> routines;
  const std::string key = "    RETURN CAST(GCallback, @";
  for (const std::string &line : Lines(kelto))
    if (line.rfind(key, 0) == 0) routines.push_back(line.substr(key.size(), line.size() - key.size() - 1));
  return routines;
}

// The start probes' arguments for the connection and the end of the sketch
// beside the design FILE in dir: "main" when the main program connects the
// quit, else "design" (the design's own destroy callback quits), then each
// handler of the table, "Q" before it when its callback's file quits, "N"
// when not.
std::vector<std::string> SketchConnection(const std::string &dir, const std::string &file) {
  const std::string name = dir + "/" + file.substr(0, file.rfind('.'));
  const std::string kelto = kt::ReadFile(name + "_kelto.bas"), bas = kt::ReadFile(name + ".bas");
  EXPECT_NE(kelto.find("SUB kelto_connect("), std::string::npos) << name;
  EXPECT_NE(bas.find("    kelto_connect(0) '"), std::string::npos) << name;
  const bool mainquits = bas.find("\"destroy\", G_CALLBACK(@gtk_main_quit), 0)") != std::string::npos;
  std::vector<std::string> connection = {mainquits ? "main" : "design"};
  const std::vector<std::string> handlers = TableNames(kelto), routines = TableRoutines(kelto);
  EXPECT_EQ(handlers.size(), routines.size()) << kelto;
  for (size_t i = 0; i < handlers.size() && i < routines.size(); ++i)
    connection.push_back(
        (kt::ReadFile(dir + "/" + routines[i] + ".bas").find("\ngtk_main_quit()\n") != std::string::npos ? "Q"
                                                                                                          : "N") +
        handlers[i]);
  return connection;
}

kt::RunResult Probe(int major, const std::string &dir, const std::string &file, const std::string &id,
                    const std::vector<std::string> &connection = {}) {
  std::vector<std::string> args = {file, id};
  args.insert(args.end(), connection.begin(), connection.end());
  kt::RunOptions o = kt::RunOptions::Args(args, dir);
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
    const kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({f, "-T"}, tmp.path()));
    ASSERT_EQ(r.exitCode, 0) << r.text();
    const std::string version = kt::ReportRow(r.text(), " GTK version: "), main = kt::ReportRow(r.text(), " main window: ");
    const std::string id = main.substr(0, main.find(' '));
    ASSERT_FALSE(id.empty() || id == "none" || id == "<missing>") << r.text();
    const int major = version.rfind("3", 0) == 0 ? 3 : 2;
    const kt::RunResult p = Probe(major, tmp.path(), f, id, SketchConnection(tmp.path(), f));
    EXPECT_FALSE(p.timedOut);
    EXPECT_EQ(p.exitCode, 0) << "GTK " << major << ", main window " << id << ":\n" << p.output;
    EXPECT_EQ(p.output.find("CRITICAL"), std::string::npos) << p.output;
    // Every handler of the design has its callback in the table, or is a
    // function of the program's libraries.
    EXPECT_EQ(p.output.find("Could not find signal handler"), std::string::npos) << p.output;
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
// memory with the file name beside the executable; both connect the signals
// as the sketch's table does, show the main window and end when it is
// closed, by the quit the sketch has.
TEST(GladeRun, CorpusDesignsStartFromTheFileAndFromTheCode) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  kt::ProgramCopy prog;
  int run = 0;
  for (const std::string &f : kt::ListDir(KESTRELGEN_CORPUS_DIR)) {
    if (kt::ReadFile(kt::CorpusFile(f)).find("<glade-interface") == std::string::npos) continue;
    SCOPED_TRACE(f);
    kt::TempDir tmp;
    kt::CopyFile(kt::CorpusFile(f), tmp / f);
    const kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({f, "-T"}, tmp.path()));
    ASSERT_EQ(r.exitCode, 0) << r.text();
    const std::string main = kt::ReportRow(r.text(), " main window: ");
    const std::string id = main.substr(0, main.find(' '));
    const std::vector<std::string> connection = SketchConnection(tmp.path(), f);
    for (const char *mode : {"file", "code"}) {
      std::vector<std::string> args = {mode, tmp / f, id, "-"};
      args.insert(args.end(), connection.begin(), connection.end());
      const kt::RunResult p = GladeProbe(args, tmp.path());
      EXPECT_EQ(p.exitCode, 0) << mode << ", main window " << id << ":\n" << p.output;
      EXPECT_EQ(p.output.find("CRITICAL"), std::string::npos) << p.output;
      EXPECT_EQ(p.output.find("Could not find signal handler"), std::string::npos) << p.output;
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

namespace {

struct Fired {
  int calls = 0, data = 0, order = 0;
  std::string first;
};

std::map<std::string, Fired> SignalRun(const std::string &probe, const std::vector<std::string> &args,
                                       const std::string &cwd, std::string &output) {
  kt::RunOptions o = kt::RunOptions::Args(args, cwd);
  o.display = true;
  o.env = {"G_DEBUG=fatal-criticals", "ASAN_OPTIONS=detect_leaks=0"};
  o.timeoutMs = 30000;
  const kt::RunResult r = kt::Run(probe, o);
  output = r.output;
  std::map<std::string, Fired> fired;
  if (r.exitCode != 0) return fired;
  for (const std::string &line : Lines(r.output)) {
    const size_t at = line.rfind(" calls=");
    if (at == std::string::npos) {
      if (line.rfind("hidden=", 0) == 0) fired["<hidden>"].calls = std::stoi(line.substr(7));
      continue;
    }
    Fired f;
    char first[64] = "";
    std::sscanf(line.c_str() + at, " calls=%d first=%63s data=%d order=%d", &f.calls, first, &f.data, &f.order);
    f.first = first;
    fired[line.substr(0, at)] = f;
  }
  return fired;
}

} // namespace

// Every handler connects through the table, whatever its name: a C-library
// name, a keyword, hyphens, two names that differ only in case, a name with
// a double quote, a backslash, a control byte and a byte above 0x7F; after
// and a swapped object are honoured, and a GTK function the design connects
// directly is found in the program. The names are read back from the table
// the declarations module writes; each callback fires once, with the right
// first argument. An old main program's own connection afterwards connects
// nothing a second time (and says nothing).
TEST(SignalRun, EveryHandlerFiresOnceThroughTheTable) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  kt::ProgramCopy prog;
  struct Case {
    const char *probe, *family, *file;
  };
  std::vector<Case> cases = {{SIGNALRUN_PROBE2, "builder", "handlers.ui"}, {SIGNALRUN_PROBE3, "builder", "handlers.ui"}};
#ifdef SIGNALRUN_GLADE
  cases.push_back({SIGNALRUN_GLADE, "glade", "handlers.glade"});
#endif
  for (const Case &c : cases) {
    for (const char *mode : {"new", "old"}) {
      SCOPED_TRACE(std::string(c.probe) + " " + mode);
      kt::TempDir tmp;
      kt::CopyFile(kt::FixtureFile(std::string("signalrun/") + c.file), tmp / c.file);
      const bool old = std::string(mode) == "old";
      const std::string name = std::string(c.file).substr(0, std::string(c.file).find('.'));
      if (old) {
        // A main program of an earlier version: the loader's own call.
        ASSERT_EQ(kt::Run(prog.exe(), kt::RunOptions::Args({c.file, "-T"}, tmp.path())).exitCode, 0);
        std::string bas = kt::ReadFile(tmp / (name + ".bas"));
        const size_t at = bas.find("    kelto_connect(0) '");
        ASSERT_NE(at, std::string::npos) << bas;
        bas.replace(at, bas.find('\n', at) - at,
                    std::string(c.family) == "builder" ? "    gtk_builder_connect_signals(XML, 0)"
                                                       : "    glade_xml_signal_autoconnect(XML)");
        kt::WriteFile(tmp / (name + ".bas"), bas);
      }
      const kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({c.file, "-T"}, tmp.path()));
      ASSERT_EQ(r.exitCode, 0) << r.text();
      EXPECT_NE(r.text().find(" main window: window-root (GtkWindow; its id)\n"), std::string::npos) << r.text();
      // The one line that says how to move an old main program to the table.
      EXPECT_EQ(r.text().find(" -> kelto_connect(0) (") != std::string::npos, old) << r.text();
      const std::string kelto = kt::ReadFile(tmp / (name + "_kelto.bas"));
      EXPECT_EQ(kelto.find("\nkelto_connect(0)\n") != std::string::npos, old) << kelto;
      // The probe connects as these lines of the declarations module do.
      const bool glade = std::string(c.family) == "glade";
      for (const char *line :
           {"  IF kelto_other THEN\n"
            "    g_signal_connect_object(kelto_object, kelto_signal, kelto_proc, kelto_other, kelto_flags)\n"
            "  ELSE\n"
            "    g_signal_connect_data(kelto_object, kelto_signal, kelto_proc, kelto_data, 0, kelto_flags)\n",
            "  IF 0 = g_module_symbol(kelto_module, kelto_handler, @kelto_proc) THEN\n",
            glade ? "  IF kelto_after THEN kelto_flags = 1 ' G_CONNECT_AFTER\n"
                    "  IF kelto_other THEN kelto_flags = kelto_flags OR 2 ' G_CONNECT_SWAPPED\n"
                  : "  BYVAL kelto_flags AS GConnectFlags, _\n",
            glade ? "  glade_xml_signal_autoconnect_full(XML, CAST(ANY PTR, @kelto_glade_connect), kelto_data)\n"
                    "  ' Nothing is left to connect a second time (GtkBuilder forgets its\n"
                    "  ' signals once connected): libglade's table of them is emptied.\n"
                    "  g_hash_table_remove_all(XML->priv->signals)\n"
                  : "  gtk_builder_connect_signals_full(XML, CAST(GtkBuilderConnectFunc, @kelto_builder_connect), "
                    "kelto_data)\n"})
        EXPECT_NE(kelto.find(line), std::string::npos) << line;
      if (glade) {
        EXPECT_NE(kelto.find("TYPE _GladeXMLPrivate\n  tree AS ANY PTR\n  tooltips AS ANY PTR\n"
                             "  name_hash AS GHashTable PTR\n  signals AS GHashTable PTR\nEND TYPE\n"),
                  std::string::npos);
      }
      const std::vector<std::string> names = TableNames(kelto);
      const std::vector<std::string> expected = {"window-root-quit", "connect", "close", "On_Ok", "on_ok",
                                                 "swap\"it\\\t\xC3\xA9"};
      ASSERT_EQ(names, expected) << kelto;
      std::vector<std::string> args = {c.family, mode, c.file, "window-root"};
      args.insert(args.end(), names.begin(), names.end());
      std::string output;
      std::map<std::string, Fired> fired = SignalRun(c.probe, args, tmp.path(), output);
      EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
      const std::map<std::string, std::string> firsts = {{"window-root-quit", "window-root"}, {"connect", "b1"},
                                                         {"close", "b2"}, {"On_Ok", "b3"}, {"on_ok", "b3"},
                                                         {expected[5], "target"}};
      for (const auto &f : firsts) {
        EXPECT_EQ(fired[f.first].calls, 1) << f.first << "\n" << output;
        EXPECT_EQ(fired[f.first].first, f.second) << f.first << "\n" << output;
        // The connection's user data, but where the object takes its place.
        EXPECT_EQ(fired[f.first].data, f.first == expected[5] ? 0 : 1) << f.first;
      }
      EXPECT_EQ(fired["on_ok"].order, 1) << "after=\"yes\" not honoured\n" << output;
      EXPECT_EQ(fired["<hidden>"].calls, 1) << "gtk_widget_hide not connected\n" << output;
      // Each callback has its file, named after its procedure.
      for (const char *file : {"window_root_quit.bas", "connect_.bas", "close_.bas", "On_Ok.bas", "on_ok_.bas",
                               "swap_it____.bas"})
        EXPECT_TRUE(kt::Exists(tmp / file)) << file;
    }
  }
}
