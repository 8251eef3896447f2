// A project moved between GTK 2 and GTK 3 and back, as a user does it: a
// GTK 2 sketch, then GtkVersion=3.0 in the project's settings, then back. At
// each step: the report names the main program's line that includes the
// other GTK and says what to change; the main program stays as it is; the
// declarations module's guard stops the compile exactly while the main
// program's choice (as the FreeBASIC checker reads it) differs from the
// project's; once the user has made the change, the checker finds nothing
// and the probe of the GTK the project needs runs the calls of the
// regenerated module. The same for a project whose design asks for GTK 3 by
// its classes only (sketched for GTK 2 before that rule).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "fbcheck.h"
#include "testsupport.h"

namespace {

const char *const kDesign =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n"
    "  <object class=\"GtkWindow\" id=\"win_main\">\n"
    "    <property name=\"title\">Todo</property>\n"
    "    <child>\n"
    "      <object class=\"%CLASS%\" id=\"box_main\">\n"
    "        <child>\n"
    "          <object class=\"GtkButton\" id=\"btn_ok\">\n"
    "            <property name=\"label\">OK</property>\n"
    "            <signal name=\"clicked\" handler=\"on_btn_ok_clicked\"/>\n"
    "          </object>\n"
    "        </child>\n"
    "      </object>\n"
    "    </child>\n"
    "  </object>\n</interface>\n";

std::string Design(const std::string &cls) {
  return std::regex_replace(std::string(kDesign), std::regex("%CLASS%"), cls);
}

// The 1-based number of the first line of text that starts (after blanks)
// with head, 0 for none.
int LineOf(const std::string &text, const std::string &head) {
  int n = 0;
  size_t at = 0;
  while (at <= text.size()) {
    ++n;
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t b = line.find_first_not_of(' ');
    if (b != std::string::npos && line.compare(b, head.size(), head) == 0) return n;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return 0;
}

// Whether the guard's #ERROR is compiled, for a main program that does or
// does not define __USE_GTK3__ before it includes the declarations module.
bool GuardStops(const std::string &kelto, bool defined) {
  const bool ifndef = kelto.find("\n#IFNDEF __USE_GTK3__\n  #ERROR ") != std::string::npos;
  const bool ifdef = kelto.find("\n#IFDEF __USE_GTK3__\n  #ERROR ") != std::string::npos;
  EXPECT_NE(ifndef, ifdef) << "one guard, of one kind:\n" << kelto;
  return ifndef ? !defined : defined;
}

struct Project {
  kt::ProgramCopy prog;
  kt::TempDir dir;
  kt::RunResult Sketch() { return kt::Run(prog.exe(), kt::RunOptions::Args({"todo.ui"}, dir.path())); }
  std::string Main() const { return kt::ReadFile(dir / "todo.bas"); }
  std::string Kelto() const { return kt::ReadFile(dir / "todo_kelto.bas"); }
  void Settings(const std::string &ini) { kt::WriteFile(dir / "Kestrelgen.ini", ini); }
};

kt::RunResult Probe(int major, const std::string &dir) {
  kt::RunOptions o = kt::RunOptions::Args({"todo.ui", "todo_kelto.bas"}, dir);
  o.display = true;
  o.env = {"G_DEBUG=fatal-criticals", "ASAN_OPTIONS=detect_leaks=0"};
  o.timeoutMs = 30000;
  return kt::Run(major == 3 ? GTKMOVE_PROBE3 : GTKMOVE_PROBE2, o);
}

// One step of the move: the report's line (or none), the main program
// unchanged, the guard, and the checker's view of the main program's choice.
void Step(Project &p, const std::string &before, const std::string &said, bool stops) {
  const kt::RunResult r = p.Sketch();
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_EQ(p.Main(), before) << "the main program is never rewritten";
  const std::string text = r.text();
  if (said.empty()) {
    EXPECT_EQ(text.find("the project now needs GTK"), std::string::npos) << text;
  } else {
    EXPECT_NE(text.find("\n" + said + "\n"), std::string::npos) << said << "\n" << text;
  }
  const kt::FbReport fb = kt::CheckFreeBasic(p.dir / "todo.ui");
  EXPECT_EQ(GuardStops(p.Kelto(), fb.gtk3Program), stops) << p.Kelto();
  EXPECT_EQ(fb.gtk3Program != fb.gtk3Expected, stops) << fb.str();
  if (!stops) {
    EXPECT_EQ(fb.str(), "") << "a clean sketch";
  }
}

// The user's change: a line put in before line n, or line n deleted.
std::string InsertLine(const std::string &text, int n, const std::string &line) {
  size_t at = 0;
  for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at) + line + "\n" + text.substr(at);
}
std::string DeleteLine(const std::string &text, int n) {
  size_t at = 0;
  for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

} // namespace

TEST(GtkMove, ToGtk3AndBackBySettings) {
  Project p;
  kt::WriteFile(p.dir / "todo.ui", Design("GtkVBox"));
  p.Settings("GtkVersion=2.16\n");
  ASSERT_EQ(p.Sketch().exitCode, 0);
  std::string main = p.Main();
  int include = LineOf(main, "#INCLUDE \"gtk/gtk.bi\"");
  ASSERT_GT(include, 0) << main;
  ASSERT_EQ(LineOf(main, "#DEFINE __USE_GTK3__"), 0) << main;

  // GtkVersion=3.0 (a GtkVBox is in GTK 3 as well).
  p.Settings("GtkVersion=3.0\n");
  const std::string to3 = "todo.bas:" + std::to_string(include) +
                          ": includes GTK 2; the project now needs GTK 3: write #DEFINE __USE_GTK3__ on a "
                          "line before it";
  Step(p, main, to3, true);
  EXPECT_NE(p.Kelto().find("  #ERROR Kestrelgen: todo.bas:" + std::to_string(include) +
                           " includes GTK 2, the project needs GTK 3: write #DEFINE __USE_GTK3__ on a line "
                           "before the #INCLUDE of gtk/gtk.bi\n"),
            std::string::npos)
      << p.Kelto();
  EXPECT_NE(p.Kelto().find("gtk_check_version_(3, 0, 0)"), std::string::npos);
  // A second sketch says it again: nothing was changed.
  Step(p, main, to3, true);

  // The user does as told: the sketch is clean, and its calls run on GTK 3.
  main = InsertLine(main, include, "    #DEFINE __USE_GTK3__");
  kt::WriteFile(p.dir / "todo.bas", main);
  Step(p, main, "", false);
  if (std::getenv("DISPLAY")) {
    const kt::RunResult r = Probe(3, p.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("check 3.0.0 passed by GTK 3."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("object btn_ok\n"), std::string::npos) << r.output;
    // The calls the GTK 3 sketch makes are no GTK 2 calls.
    EXPECT_EQ(Probe(2, p.dir.path()).exitCode, 5);
  }

  // Back to GTK 2.
  p.Settings("GtkVersion=2.16\n");
  const int define = LineOf(main, "#DEFINE __USE_GTK3__");
  Step(p, main,
       "todo.bas:" + std::to_string(define) +
           ": includes GTK 3; the project now needs GTK 2: delete this line (#DEFINE __USE_GTK3__)",
       true);
  EXPECT_NE(p.Kelto().find("  #ERROR Kestrelgen: todo.bas:" + std::to_string(define) +
                           " includes GTK 3, the project needs GTK 2: delete the line #DEFINE __USE_GTK3__\n"),
            std::string::npos)
      << p.Kelto();
  main = DeleteLine(main, define);
  kt::WriteFile(p.dir / "todo.bas", main);
  Step(p, main, "", false);
  if (std::getenv("DISPLAY")) {
    const kt::RunResult r = Probe(2, p.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("check 2.16.0 passed by GTK 2."), std::string::npos) << r.output;
  }
}

// A main program written for an old GTK 2 (its #DEFINE __QRX_GTK_OLD__) is
// told which line to replace; a design that asks for GTK 3 by its classes
// alone (a GtkGrid, no requirement) moves the project as the settings do.
TEST(GtkMove, ByTheDesignsClassesFromAnOldGtk2Program) {
  Project p;
  kt::WriteFile(p.dir / "todo.ui", Design("GtkVBox"));
  ASSERT_EQ(p.Sketch().exitCode, 0); // no settings: GTK 2, older than 2.16
  std::string main = p.Main();
  const int old = LineOf(main, "#DEFINE __QRX_GTK_OLD__");
  const int include = LineOf(main, "#INCLUDE \"gtk/gtk.bi\"");
  ASSERT_GT(old, 0) << main;
  Step(p, main, "", false);

  kt::WriteFile(p.dir / "todo.ui", Design("GtkGrid"));
  Step(p, main,
       "todo.bas:" + std::to_string(include) + ": includes GTK 2; the project now needs GTK 3: replace line " +
           std::to_string(old) + " (#DEFINE __QRX_GTK_OLD__) with #DEFINE __USE_GTK3__",
       true);
  main = InsertLine(DeleteLine(main, old), old, "    #DEFINE __USE_GTK3__");
  kt::WriteFile(p.dir / "todo.bas", main);
  Step(p, main, "", false);
  if (std::getenv("DISPLAY")) {
    const kt::RunResult r = Probe(3, p.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("object box_main\n"), std::string::npos) << r.output;
  }
}
