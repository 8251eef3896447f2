// End-to-end tests: the real program sketches every corpus file in several
// configurations, and the FreeBASIC checker resolves every .bas file it wrote
// against the names of FreeBASIC's own GTK binding. Small GUI-XML fixtures
// hold the faults one at a time (GTK 3, ids that are keywords or hold other
// bytes, hostile ids, refused handler names, hidden widgets), each with a
// focused assertion beside the general check.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>

#include "fbcheck.h"
#include "testsupport.h"

namespace {

struct Config {
  const char *name;
  std::vector<std::string> args;
  const char *ini; // the project settings file, nullptr for none
};

// Together these reach every row of the writers: loaders from file and from
// the GUI module, both naming schemes, the version check, I18N and the
// kelto folder, with the GTK 2 and the GTK 3 binding.
const char *const kRecordIni = "TypeName=app\nGtkVersion=2.16\n";
const std::vector<Config> &Configs() {
  static const std::vector<Config> c = {
      {"defaults", {}, nullptr},          {"gui", {"-g"}, nullptr},
      {"i18n", {"-i"}, nullptr},          {"kelto", {"-t"}, nullptr},
      {"record", {}, kRecordIni},         {"record_gui_i18n_kelto", {"-g", "-i", "-t"}, kRecordIni},
      {"gtk3", {}, "GtkVersion=3.0\n"},
      {"gtk3_record_gui_i18n_kelto", {"-g", "-i", "-t"}, "TypeName=app\nGtkVersion=3.0\n"},
  };
  return c;
}

// A project folder with one GUI-XML file, sketched by a terminal run.
struct Sketch {
  kt::ProgramCopy prog;
  kt::TempDir proj;
  std::string file;   // the GUI-XML file's name
  kt::RunResult run;

  Sketch(const std::string &source, const std::vector<std::string> &args, const char *ini, bool pty = false) {
    file = source.substr(source.rfind('/') + 1);
    kt::CopyFile(source, proj / file);
    if (ini) kt::WriteFile(proj / "Kestrelgen.ini", ini);
    std::vector<std::string> a = {file};
    a.insert(a.end(), args.begin(), args.end());
    kt::RunOptions o = kt::RunOptions::Args(a, proj.path());
    o.pty = pty;
    run = kt::Run(prog.exe(), o);
  }
  std::string name() const { return file.substr(0, file.rfind('.')); }
  std::string gui() const { return proj / file; }
  // The folder of the declarations module and the callbacks.
  std::string kelto() const {
    return kt::Exists(proj / ("kelto/" + name() + "_kelto.bas")) ? proj / "kelto" : proj.path();
  }
  std::string mainProgram() const { return kt::ReadFile(proj / (name() + ".bas")); }
  std::string keltoModule() const { return kt::ReadFile(kelto() + "/" + name() + "_kelto.bas"); }
};

// Every .bas file of a folder and its sub-folders, by relative name.
std::map<std::string, std::string> BasFiles(const std::string &dir, const std::string &rel = "") {
  std::map<std::string, std::string> files;
  for (const std::string &n : kt::ListDir(rel.empty() ? dir : dir + "/" + rel)) {
    const std::string r = rel.empty() ? n : rel + "/" + n;
    struct stat st {};
    if (stat((dir + "/" + r).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      for (auto &f : BasFiles(dir, r)) files.insert(f);
    } else if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bas") == 0) {
      files[r] = kt::ReadFile(dir + "/" + r);
    }
  }
  return files;
}

std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t b = 0;
  while (b < text.size()) {
    size_t e = text.find('\n', b);
    if (e == std::string::npos) e = text.size();
    lines.push_back(text.substr(b, e - b));
    b = e + 1;
  }
  return lines;
}

// The line number (1-based) of the first line that starts, after blanks,
// with the text; 0 when there is none.
int LineStarting(const std::string &text, const std::string &start) {
  const std::vector<std::string> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t b = lines[i].find_first_not_of(' ');
    if (b != std::string::npos && lines[i].compare(b, start.size(), start) == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

// The lines of text that hold what, for failure messages.
std::string Grep(const std::string &text, const std::string &what) {
  std::string r;
  for (const std::string &l : Lines(text))
    if (l.find(what) != std::string::npos) r += l + "\n";
  return r;
}

// The texts that text lacks, one per line.
std::string Missing(const std::string &text, const std::vector<std::string> &wanted) {
  std::string r;
  for (const std::string &w : wanted)
    if (text.find(w) == std::string::npos) r += w.substr(w[0] == '\n' ? 1 : 0);
  return r;
}

// The lookup texts of a declarations module, in order.
std::vector<std::string> Lookups(const std::string &kelto) {
  std::vector<std::string> texts;
  static const std::regex call("(gtk_builder_get_object|glade_xml_get_widget)\\([^,]*, \"((?:[^\"]|\"\")*)\"\\)");
  for (auto it = std::sregex_iterator(kelto.begin(), kelto.end(), call); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[2].str());
  return texts;
}

// The general check: every .bas file resolves against the binding.
void ExpectResolves(const Sketch &s, const std::string &what) {
  ASSERT_FALSE(s.run.timedOut) << what;
  ASSERT_TRUE(kt::Exists(s.proj / (s.name() + ".bas"))) << what << ": no main program\n" << s.run.text();
  const kt::FbReport r = kt::CheckFreeBasic(s.gui());
  EXPECT_EQ(r.str(), "") << what << ": the sketch does not resolve against FreeBASIC's binding ("
                         << (r.gtk3Program ? "GTK 3" : "GTK 2") << " lists, " << r.files.size()
                         << " files read)";
}

// --- every corpus file in every configuration --------------------------------

class CorpusSketch : public ::testing::TestWithParam<std::tuple<std::string, size_t>> {};

TEST_P(CorpusSketch, ResolvesAgainstFreeBasicsBinding) {
  const std::string file = std::get<0>(GetParam());
  const Config &c = Configs()[std::get<1>(GetParam())];
  Sketch s(kt::CorpusFile(file), c.args, c.ini);
  if (kt::TemplateDesign(file)) {
    // A composite widget's template is no program's window: refused, and
    // nothing is written.
    EXPECT_EQ(s.run.exitCode, 1) << s.run.text();
    EXPECT_NE(s.run.text().find("a composite widget template"), std::string::npos) << s.run.text();
    EXPECT_EQ(BasFiles(s.proj.path()).size(), 0u) << s.run.text();
    return;
  }
  ExpectResolves(s, file + " (" + c.name + ")");
}

std::string SketchName(const ::testing::TestParamInfo<CorpusSketch::ParamType> &info) {
  std::string n = std::get<0>(info.param) + "_" + Configs()[std::get<1>(info.param)].name;
  for (char &ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSketch,
                         ::testing::Combine(::testing::ValuesIn(kt::CorpusFiles()),
                                            ::testing::Range<size_t>(0, Configs().size())),
                         SketchName);

// --- fixtures ----------------------------------------------------------------

std::string Fixture(const std::string &name) { return kt::FixtureFile("freebasic/" + name); }

// The GTK major version follows the higher of the settings' version and the
// GUI-XML's requirement (without one, a class or markup only GTK 3 can build
// requires 3.0); an empty version still means no version check. libglade is
// GTK 2.
TEST(FreeBasicFixtures, Gtk3FollowsTheRequirementAndTheSettings) {
  const struct {
    const char *fixture;
    const char *ini;
    bool gtk3;
    const char *check; // the version check's call, "" for none
  } cases[] = {
      {"gtk3.ui", nullptr, true, ""},
      {"gtk3.ui", "GtkVersion=2.16\n", true, "gtk_check_version_(3, 10, 0)"},
      {"hidden.ui", "GtkVersion=3.0\n", true, "gtk_check_version_(3, 0, 0)"},
      {"hidden.ui", "GtkVersion=2.16\n", false, "gtk_check_version_(2, 16, 0)"},
      {"hidden.ui", nullptr, false, ""},
      {"norequire.ui", nullptr, true, ""},
      {"norequire.ui", "GtkVersion=2.16\n", true, "gtk_check_version_(3, 0, 0)"},
      {"odd_ids.glade", "GtkVersion=3.0\n", false, ""},
      // A menu model and style classes, without a class only GTK 3 has.
      {"../gtkrun/markup.ui", nullptr, true, ""},
      {"../gtkrun/markup.ui", "GtkVersion=2.16\n", true, "gtk_check_version_(3, 0, 0)"},
  };
  for (const auto &c : cases) {
    std::string what = std::string(c.fixture) + " with " + (c.ini ? c.ini : "no settings");
    if (what.back() == '\n') what.pop_back();
    SCOPED_TRACE(what);
    Sketch s(Fixture(c.fixture), {}, c.ini);
    ExpectResolves(s, what);
    const std::string main = s.mainProgram();
    const int include = LineStarting(main, "#INCLUDE \"gtk/gtk.bi\"");
    const int define = LineStarting(main, "#DEFINE __USE_GTK3__");
    const std::string found = Grep(main, "#INCLUDE") + Grep(main, "#DEFINE");
    EXPECT_GT(include, 0) << found;
    if (c.gtk3) EXPECT_TRUE(define > 0 && define < include) << "no __USE_GTK3__ before gtk/gtk.bi:\n" << found;
    else EXPECT_EQ(define, 0) << found;
    const std::string kelto = s.keltoModule();
    if (*c.check)
      EXPECT_NE(kelto.find(std::string("  VAR er = ") + c.check + "\n"), std::string::npos) << Grep(kelto, "VAR er");
    else
      EXPECT_EQ(kelto.find("gtk_check_version"), std::string::npos) << Grep(kelto, "gtk_check_version");
    // The callbacks come from the catalogue of the same version.
    if (std::string(c.fixture) != "hidden.ui" && std::string(c.fixture) != "odd_ids.glade") {
      const std::string draw = kt::ReadFile(s.kelto() + "/on_area_draw.bas");
      EXPECT_NE(draw.find(" AS cairo_t PTR"), std::string::npos) << Grep(draw, " AS ");
    }
  }
}

// Ids that are keywords become names with a trailing "_"; the lookup text
// stays the id, in both naming schemes.
TEST(FreeBasicFixtures, KeywordIdsGetAnUnderscore) {
  for (const char *ini : {static_cast<const char *>(nullptr), "TypeName=app\n"}) {
    const bool record = ini != nullptr;
    SCOPED_TRACE(record ? "record" : "global");
    Sketch s(Fixture("keyword_ids.ui"), {}, ini);
    ExpectResolves(s, std::string("keyword_ids.ui ") + (record ? "record" : "global"));
    const std::string kelto = s.keltoModule();
    std::vector<std::string> refs;
    for (const char *id : {"window", "close", "view"})
      refs.push_back(record ? std::string("\n  .") + id + "_ = gtk_builder_get_object(.XML, \"" + id + "\")\n"
                            : std::string("\n") + id + "_ = gtk_builder_get_object(XML, \"" + id + "\")\n");
    EXPECT_EQ(Missing(kelto, refs), "") << "found:\n" << Grep(kelto, "gtk_builder_get_object");
    EXPECT_NE(kelto.find("\n  window_, view_, close_\n"), std::string::npos) << Grep(kelto, "  window");
    const std::string show = record ? "gtk_widget_show(GTK_WIDGET(app.window_))" : "gtk_widget_show(GTK_WIDGET(window_))";
    EXPECT_NE(s.mainProgram().find("\n    " + show + " '"), std::string::npos) << Grep(s.mainProgram(), "show");
  }
}

// Every printable byte that a name cannot hold becomes "_", a leading digit
// gets a leading "_"; the lookup text stays the id as written.
TEST(FreeBasicFixtures, IdsWithOtherBytesBecomeNames) {
  for (const Config &c : {Configs()[0], Configs()[1]}) {
    SCOPED_TRACE(c.name);
    Sketch s(Fixture("odd_ids.glade"), c.args, c.ini);
    ExpectResolves(s, std::string("odd_ids.glade ") + c.name);
    const std::string kelto = s.keltoModule();
    const std::pair<const char *, const char *> ids[] = {
        {"main_window", "main window"}, {"box_1", "box.1"},       {"ok_button", "ok:button"},
        {"_2nd", "2nd"},                {"zoom_in_", "zoom-in+"}, {"error_dialog", "error dialog"}};
    std::vector<std::string> refs;
    for (const auto &id : ids)
      refs.push_back("\n" + std::string(id.first) + " = glade_xml_get_widget(XML, \"" + id.second + "\")\n");
    EXPECT_EQ(Missing(kelto, refs), "") << "found:\n" << Grep(kelto, "glade_xml_get_widget(XML");
    EXPECT_NE(kelto.find("\n  main_window, box_1, ok_button, _2nd, zoom_in_, error_dialog\n"), std::string::npos)
        << Grep(kelto, "  main");
    EXPECT_NE(s.mainProgram().find("\n    gtk_widget_show(main_window) '"), std::string::npos)
        << Grep(s.mainProgram(), "show");
  }
}

// Ids holding a double quote with a line end and code, a TAB, a byte above
// 0x7F, and an id equal to an earlier one but for case: none of them is
// declared or looked up, none reaches code, and the report lists each in red.
// (The earlier of the two equal ids keeps its name.)
TEST(FreeBasicFixtures, RefusedIdsNeverReachCode) {
  const char *const parts[] = {"evil", "tabbed", "caf"};
  for (const Config &c : {Configs()[0], Configs()[1], Configs()[5]}) {
    SCOPED_TRACE(c.name);
    Sketch s(Fixture("hostile_ids.ui"), c.args, c.ini);
    ExpectResolves(s, std::string("hostile_ids.ui ") + c.name);
    EXPECT_EQ(Lookups(s.keltoModule()), (std::vector<std::string>{"win_main", "Twin1", "fine_button"}))
        << Grep(s.keltoModule(), "gtk_builder_get_object");
    // What the compiler reads as code (literals and comments left out).
    std::string reached;
    for (const auto &f : BasFiles(s.proj.path())) {
      const std::vector<std::string> code = kt::FbCodeLines(f.second);
      for (size_t i = 0; i < code.size(); ++i) {
        const std::string l = Lower(code[i]);
        bool hit = l.find("shell") != std::string::npos;
        for (const char *p : parts) hit = hit || l.find(Lower(p)) != std::string::npos;
        if (hit) reached += f.first + ":" + std::to_string(i + 1) + ": " + code[i] + "\n";
      }
    }
    EXPECT_EQ(reached, "") << "refused ids or SHELL in code";
  }
  Sketch t(Fixture("hostile_ids.ui"), {}, nullptr, true);
  const std::string out = t.run.output;
  const size_t results = out.find("RESULTS:");
  ASSERT_NE(results, std::string::npos) << out;
  for (const char *p : {"evil", "tabbed", "caf", "twin1"}) {
    const size_t at = out.find(p, results);
    ASSERT_NE(at, std::string::npos) << p << " is not in the report\n" << out.substr(results);
    const size_t b = out.find_last_of("\r\n", at);
    const size_t e = out.find_first_of("\r\n", at);
    const std::string line = out.substr(b + 1, e == std::string::npos ? std::string::npos : e - b - 1);
    EXPECT_NE(line.find("\x1b[91m"), std::string::npos) << p << " is not listed in red: " << line;
  }
}

// A handler name that is a keyword or that the name check refuses gets no
// callback file and no #INCLUDE; the rest is written and the run fails.
TEST(FreeBasicFixtures, EveryHandlerNameGetsACallback) {
  // A keyword, hyphens, a double quote, names of the C library, two names
  // that differ only in case, a line end with code after it, a control byte,
  // a backslash, a byte above 0x7F and a very long name: each gets a
  // FreeBASIC name of its own, a file named after it and an include line,
  // and the table holds the design's spelling only inside string literals.
  const std::string longname = [] {
    std::string n = "on_";
    for (int i = 0; i < 12; ++i) n += "very_long_handler_name_";
    return n;
  }();
  const std::vector<std::string> files = {"On_Ok.bas", "x___SHELL__rm__rf_____.bas", "a_b.bas",
                                          "close_.bas", "connect_.bas", "gr__n.bas", "on_btn_ok_clicked.bas",
                                          "on_click.bas", longname.substr(0, 64) + ".bas", "on_ok_.bas",
                                          "print_.bas", "tab_back_slash.bas", "window_root_quit.bas"};
  for (const Config &c : {Configs()[0], Configs()[3], Configs()[7]}) {
    SCOPED_TRACE(c.name);
    Sketch s(Fixture("bad_handlers.ui"), c.args, c.ini);
    EXPECT_EQ(s.run.exitCode, 0) << s.run.text();
    ExpectResolves(s, std::string("bad_handlers.ui ") + c.name);
    std::vector<std::string> callbacks;
    for (const std::string &n : kt::ListDir(s.kelto()))
      if (n != "bad_handlers.bas" && n != "bad_handlers_kelto.bas" && n != "bad_handlers_gui.bas" &&
          n != "bad_handlers.ui" && n != "kelto")
        callbacks.push_back(n);
    std::sort(callbacks.begin(), callbacks.end());
    std::vector<std::string> sorted = files;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(callbacks, sorted);
    const std::string kelto = s.keltoModule();
    size_t includes = 0;
    for (const std::string &l : Lines(kelto)) includes += l.rfind("#INCLUDE \"", 0) == 0 && l != "#INCLUDE \"bad_handlers_gui.bas\"";
    EXPECT_EQ(includes, files.size()) << kelto;
    // What the compiler reads as code: no handler's text outside a literal.
    for (const std::string &l : kt::FbCodeLines(kelto)) {
      EXPECT_EQ(l.find("SHELL("), std::string::npos) << l;
      EXPECT_EQ(l.find("rm -rf"), std::string::npos) << l;
    }
    EXPECT_NE(kelto.find("  CASE \"x\" & CHR(34) & \")\" & CHR(10) & _\n"
                         "       \"SHELL(\" & CHR(34) & \"rm -rf ~\" & CHR(34) & _\n"
                         "       \")'\"\n"),
              std::string::npos)
        << kelto;
    EXPECT_NE(kelto.find("  CASE \"tab\" & CHR(9) & \"back\\slash\"\n    RETURN CAST(GCallback, @tab_back_slash)\n"),
              std::string::npos);
    EXPECT_NE(kelto.find("  CASE \"gr\" & CHR(195, 188) & \"n\"\n"), std::string::npos);
    // Each changed name is listed, no name is refused.
    const std::string log = s.run.text();
    EXPECT_EQ(log.find("cannot be used in fbc"), std::string::npos) << log;
    for (const char *line : {"\n  print -> print_ (print_.bas)\n", "\n  close -> close_ (close_.bas)\n",
                             "\n  connect -> connect_ (connect_.bas)\n", "\n  on_ok -> on_ok_ (on_ok_.bas)\n",
                             "\n  window-root-quit -> window_root_quit (window_root_quit.bas)\n",
                             "\n  x\")\\x0ASHELL(\"rm -rf ~\")' -> x___SHELL__rm__rf_____ ("})
      EXPECT_NE(log.find(line), std::string::npos) << line << log;
    EXPECT_EQ(log.find("\n  On_Ok ->"), std::string::npos) << log;
  }
}

// No name the sketch declares repeats one that FreeBASIC's GTK binding (with
// the C run-time headers it includes) or the program itself declares: the
// parameter time of the drag-and-drop signals becomes time__ (the binding
// has time_), the ids remove, min and time become remove_, min_ and time__
// (the lookup text stays the id), the handler remove and, with a record
// app, the handlers app and appData (and for libglade GladeXML) get a
// callback of another name (stepping aside from the objects' names too), as
// do those that repeat what a libglade project declares to build its design
// from the code (GladeInterface, glade_xml_build_widget, the loop counter i
// ...); a class the binding lacks is named by its nearest declared
// ancestor, with a comment that names the signal's own type.
TEST(FreeBasicFixtures, NamesOfTheBindingAreNeverDeclaredAgain) {
  const struct {
    const char *fixture;
    std::vector<std::string> args;
    const char *ini;
    std::vector<std::string> callbacks; // the callback files, sorted
    std::vector<std::pair<std::string, std::string>> objects; // name, id
    std::vector<std::string> refused;   // the handler names without a file
    std::vector<std::pair<std::string, std::string>> heads; // callback file, line
  } cases[] = {
      {"binding_names.ui", {}, nullptr,
       {"on_keys_key_pressed.bas", "on_remove_drag_data_get.bas", "on_remove_drag_drop.bas", "on_time_enter.bas",
        "remove_2.bas"},
       {{"keys", "keys"}, {"remove_", "remove"}, {"min_", "min"}, {"time__", "time"}},
       {"remove"},
       {{"on_remove_drag_drop.bas", "  BYVAL time__ AS guint, _\n"},
        {"on_remove_drag_data_get.bas", "  BYVAL time__ AS guint, _\n"},
        {"on_keys_key_pressed.bas",
         "  BYVAL controller AS GtkEventController PTR, _ ' real type / echter Typ: GtkEventControllerKey PTR\n"}}},
      {"binding_names.ui", {"-g", "-t"}, kRecordIni, {}, {}, {"remove"}, {}},
      {"binding_names.glade", {}, nullptr,
       {"GladeXML_.bas", "app.bas", "appData.bas", "on_app_released.bas", "on_remove_drag_drop.bas",
        "on_tree_select_child.bas", "remove_2.bas"},
       {{"remove_", "remove"}, {"min_", "min"}, {"glade_xml_get_widget_", "glade_xml_get_widget"}},
       {"remove", "GladeXML"},
       {{"on_tree_select_child.bas",
         "  BYVAL tree AS GtkContainer PTR, _ ' real type / echter Typ: GtkTree PTR\n"},
        {"on_remove_drag_drop.bas", "  BYVAL time__ AS guint, _\n"}}},
      {"binding_names.glade", {"-g"}, kRecordIni,
       {"GladeXML_.bas", "appData_.bas", "app_2.bas", "on_app_released.bas", "on_remove_drag_drop.bas",
        "on_tree_select_child.bas", "remove_2.bas"},
       {{"remove_", "remove"}, {"glade_xml_get_widget_", "glade_xml_get_widget"}, {"app_", "app"}},
       {"remove", "GladeXML", "app", "appData"}, {}},
      // The names of the build of a design carried in the code (its types,
      // procedures and loop counter), with the GUI in the code and without.
      {"loader_names.glade", {"-g"}, nullptr,
       {"_GladeXMLPrivate_.bas", "glade_parser_parse_buffer_.bas", "i_.bas", "on_leave.bas"},
       {{"glade_xml_build_widget_", "glade_xml_build_widget"}, {"GladeInterface_", "GladeInterface"}},
       {"i", "glade_parser_parse_buffer", "_GladeXMLPrivate"}, {}},
      {"loader_names.glade", {}, nullptr,
       {"_GladeXMLPrivate_.bas", "glade_parser_parse_buffer_.bas", "i_.bas", "on_leave.bas"},
       {{"glade_xml_build_widget_", "glade_xml_build_widget"}, {"GladeInterface_", "GladeInterface"}},
       {"i", "glade_parser_parse_buffer", "_GladeXMLPrivate"}, {}},
  };
  for (const auto &c : cases) {
    const std::string what = std::string(c.fixture) + (c.ini ? " record" : "") + (c.args.empty() ? "" : " -g");
    SCOPED_TRACE(what);
    Sketch s(Fixture(c.fixture), c.args, c.ini);
    EXPECT_EQ(s.run.exitCode, 0) << s.run.text();
    ExpectResolves(s, what);
    std::vector<std::string> callbacks;
    const std::string name = s.name();
    for (const std::string &n : kt::ListDir(s.kelto()))
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bas") == 0 && n.compare(0, name.size(), name) != 0)
        callbacks.push_back(n);
    if (!c.callbacks.empty()) {
      EXPECT_EQ(callbacks, c.callbacks);
    }
    const std::string kelto = s.keltoModule();
    for (const std::string &h : c.refused) {
      EXPECT_EQ(std::count(callbacks.begin(), callbacks.end(), h + ".bas"), 0) << h;
      EXPECT_EQ(kelto.find("#INCLUDE \"" + h + ".bas\""), std::string::npos) << h;
    }
    const bool glade = std::string(c.fixture).find(".glade") != std::string::npos;
    const std::string get = glade ? "glade_xml_get_widget(" : "gtk_builder_get_object(";
    std::vector<std::string> refs;
    for (const auto &o : c.objects)
      refs.push_back(c.ini ? "\n  ." + o.first + " = " + get + ".XML, \"" + o.second + "\")\n"
                           : "\n" + o.first + " = " + get + "XML, \"" + o.second + "\")\n");
    EXPECT_EQ(Missing(kelto, refs), "") << "found:\n" << Grep(kelto, get);
    for (const auto &h : c.heads) {
      const std::string text = kt::ReadFile(s.kelto() + "/" + h.first);
      EXPECT_NE(text.find(h.second), std::string::npos) << h.first << ":\n" << Grep(text, "BYVAL");
    }
    // The handlers whose own name is taken get a callback of another
    // name, listed in the report.
    const std::string log = s.run.text();
    const size_t head = log.find("Callbacks named other than their handler:\n");
    ASSERT_NE(head, std::string::npos) << log;
    for (const std::string &h : c.refused)
      EXPECT_NE(log.find("\n  " + h + " -> ", head), std::string::npos) << h << "\n" << log;
  }
}

// A callback file written before the rule, whose drag-and-drop head says
// time_, is the user's: a run leaves it as it is and reports no drift (the
// parameter names do not count).
TEST(FreeBasicFixtures, OldCallbackWithABindingNameIsKept) {
  Sketch s(Fixture("binding_names.ui"), {}, nullptr);
  const std::string file = s.kelto() + "/on_remove_drag_drop.bas";
  std::string old = kt::ReadFile(file);
  const size_t at = old.find("BYVAL time__ AS guint");
  ASSERT_NE(at, std::string::npos) << old;
  old.replace(at, 21, "BYVAL time_ AS guint");
  old += "' the user's own code\n";
  kt::WriteFile(file, old);
  const kt::RunResult r = kt::Run(s.prog.exe(), kt::RunOptions::Args({s.file, "-T"}, s.proj.path()));
  EXPECT_EQ(kt::ReadFile(file), old);
  EXPECT_NE(r.text().find("     changed: 0\n"), std::string::npos) << r.text();
}

// A callback file an earlier version wrote under a handler's own name, now
// the callback's name is another (connect exported itself in the C
// library's place): the file stays as it is, also through a clean-up
// without questions, and the report says so; the new file is written and
// included instead.
TEST(FreeBasicFixtures, OldCallbackOfARenamedHandlerStays) {
  kt::ProgramCopy prog;
  kt::TempDir proj;
  kt::CopyFile(Fixture("bad_handlers.ui"), proj / "bad_handlers.ui");
  const std::string old = "'< Signal handler generated by utility\n"
                          "SUB connect CDECL ALIAS \"connect\" (BYVAL w AS GtkWidget PTR, BYVAL d AS gpointer) EXPORT\n"
                          "' the user's own code\nEND SUB\n";
  kt::WriteFile(proj / "connect.bas", "' ^^^\n" + old);
  const kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({"bad_handlers.ui", "-T", "-A"}, proj.path()));
  EXPECT_EQ(r.exitCode, 0) << r.text();
  EXPECT_EQ(kt::ReadFile(proj / "connect.bas"), "' ^^^\n" + old);
  EXPECT_TRUE(kt::Exists(proj / "connect_.bas"));
  EXPECT_NE(r.text().find("  connect -> connect_ (connect_.bas); connect.bas stays as it is: move your code into the "
                          "new file\n"),
            std::string::npos)
      << r.text();
  const std::string kelto = kt::ReadFile(proj / "bad_handlers_kelto.bas");
  EXPECT_EQ(kelto.find("#INCLUDE \"connect.bas\""), std::string::npos);
  EXPECT_NE(kelto.find("#INCLUDE \"connect_.bas\""), std::string::npos);
}

// Every definition of both catalogues, one object of its class each with a
// handler of its own: every callback head resolves against the binding of
// its GTK version (parameter names and types), and each callback takes its
// own definition (but where several definitions of a signal leave it no
// way to be chosen: a pointer return type).
TEST(FreeBasicFixtures, EveryDefinitionOfBothCataloguesResolves) {
  for (const char *v : {"2", "3"}) {
    SCOPED_TRACE(std::string("Signals") + v + ".def");
    const std::string defs = kt::ReadFile(std::string(KESTRELGEN_SOURCE_DIR) + "/data/Signals" + v + ".def");
    struct Def {
      std::string signal, ret, cls;
    };
    std::vector<Def> list;
    std::map<std::string, int> defined; // signal -> how many definitions
    for (size_t at = defs.find("The \""); at != std::string::npos; at = defs.find("The \"", at + 1)) {
      const size_t q = defs.find('"', at + 5);
      if (q == std::string::npos || defs.compare(q, 9, "\" signal\n") != 0) continue;
      Def d;
      d.signal = defs.substr(at + 5, q - at - 5);
      const size_t r = q + 9, re = defs.find('\n', r);
      d.ret = defs.substr(r, re - r);
      if (defs.compare(re + 1, 15, "user_function (") != 0) continue;
      size_t c = re + 16;
      while (std::isalnum(static_cast<unsigned char>(defs[c])) || defs[c] == '_') d.cls += defs[c++];
      ++defined[d.signal];
      list.push_back(d);
    }
    ASSERT_GT(list.size(), 400u);
    std::string ui = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n";
    if (std::string(v) == "3") ui += "  <requires lib=\"gtk+\" version=\"3.24\"/>\n";
    for (size_t i = 0; i < list.size(); ++i)
      ui += "  <object class=\"" + list[i].cls + "\" id=\"o" + std::to_string(i) + "\">\n    <signal name=\"" +
            list[i].signal + "\" handler=\"h" + std::to_string(i) + "\"/>\n  </object>\n";
    ui += "</interface>\n";
    kt::TempDir src;
    kt::WriteFile(src / "signals.ui", ui);
    Sketch s(src / "signals.ui", {}, nullptr);
    EXPECT_EQ(s.run.exitCode, 0) << s.run.text();
    ExpectResolves(s, std::string("one object per definition of Signals") + v + ".def");
    std::string standard;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string text = kt::ReadFile(s.kelto() + "/h" + std::to_string(i) + ".bas");
      ASSERT_FALSE(text.empty()) << "h" << i;
      const bool unreachable = defined[list[i].signal] > 1 && list[i].ret.find('*') != std::string::npos;
      if ((text.find("' Standard-Parameterliste") != std::string::npos) != unreachable)
        standard += list[i].cls + "::" + list[i].signal + "\n";
    }
    EXPECT_EQ(standard, "") << "callbacks that do not take their own definition";
  }
}

// The main window is shown with gtk_widget_show, so the widgets the design
// keeps hidden stay hidden.
TEST(FreeBasicFixtures, HiddenWidgetsStayHidden) {
  for (const char *ini : {static_cast<const char *>(nullptr), "TypeName=app\n"}) {
    Sketch s(Fixture("hidden.ui"), {}, ini);
    ExpectResolves(s, "hidden.ui");
    const std::string main = s.mainProgram();
    const std::string show = ini ? "gtk_widget_show(GTK_WIDGET(app.win_main))" : "gtk_widget_show(GTK_WIDGET(win_main))";
    EXPECT_NE(main.find("\n    " + show + " '"), std::string::npos) << Grep(main, "show");
    for (const std::string &l : kt::FbCodeLines(main)) EXPECT_EQ(l.find("gtk_widget_show_all"), std::string::npos) << l;
  }
}

} // namespace
