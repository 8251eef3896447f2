// End-to-end test of the German catalogue for the design-loop features: the
// help text's added lines, the dry run, the watch mode's refusal and its
// status lines, and the report's signal check and drift lists, in a run
// with LANGUAGE=de.
#include <gtest/gtest.h>

#include <signal.h>

#include "session.h"
#include "testsupport.h"

namespace {

kt::RunOptions German(std::vector<std::string> args, const std::string &cwd) {
  kt::RunOptions o = kt::RunOptions::Args(std::move(args), cwd);
  o.env.push_back("LANGUAGE=de");
  return o;
}

} // namespace

TEST(GermanCatalogue, CoversTheDesignLoop) {
  kt::ProgramCopy prog;
  kt::TempDir proj;
  kt::RunResult r = kt::Run(prog.exe(), German({"-h"}, proj.path()));
  EXPECT_NE(r.text().find("\n-d, --dry-run  Probelauf: zeigen, was geschrieben oder gelöscht würde, "
                          "nichts ändern\n"),
            std::string::npos)
      << r.text();
  EXPECT_NE(r.text().find("\n-w, --watch    beobachten: bei jedem Speichern der GUI-XML-Datei neu "
                          "skizzieren (nicht mit -n, -a)\n"),
            std::string::npos)
      << r.text();

  r = kt::Run(prog.exe(), German({"demo.ui", "-w", "-a"}, proj.path()));
  EXPECT_NE(r.text().find("Der Beobachtungsmodus (-w) stellt keine Fragen: -a (Löschen bestätigen)"),
            std::string::npos)
      << r.text();

  kt::CopyFile(kt::FixtureFile("signalcheck/demo.ui"), proj / "demo.ui");
  kt::WriteFile(proj / "on_win_main_destroy.bas", "' emptied\n");
  r = kt::Run(prog.exe(), German({"demo.ui", "-d", "-T"}, proj.path()));
  const std::string t = r.text();
  for (const char *text :
       {"Probelauf: nichts wird geschrieben, umbenannt oder gelöscht\n",
        "Signale, die die Klasse ihres Objekts nicht hat (GtkBuilder lehnt sie ab):\n",
        "Klassen, die der Signalkatalog nicht kennt (ihre Signale bleiben ungeprüft):\n",
        "    geändert: 1 (Kopf passt nicht mehr zum Signal)\n",
        "Callback-Dateien, deren Kopf nicht mehr zu ihrem Signal passt (die Dateien bleiben "
        "unverändert):\n",
        "    alt: (kein SUB und keine FUNCTION dieses Namens)\n    neu: SUB on_win_main_destroy ",
        "Datei demo_kelto.bas >> würde geschrieben\n"})
    EXPECT_NE(t.find(text), std::string::npos) << text << "\n" << t;

  kt::Session s(prog.exe(), German({"demo.ui", "-w", "-N"}, proj.path()));
  EXPECT_TRUE(s.WaitFor("Beobachte demo.ui (Strg+C oder SIGTERM beendet es)\n")) << s.Text();
  s.Signal(SIGTERM);
  r = s.Finish();
  EXPECT_NE(r.text().find("\nBeobachtung beendet\n"), std::string::npos) << r.text();
}

// The help is German throughout: each of its lines differs from the English
// one (the option lines keep their options and their columns).
TEST(GermanCatalogue, HelpIsGermanInEveryLine) {
  kt::ProgramCopy prog;
  kt::TempDir proj;
  auto lines = [](const std::string &text) {
    std::vector<std::string> all;
    for (size_t at = 0, nl; at < text.size(); at = nl + 1) {
      nl = text.find('\n', at);
      if (nl == std::string::npos) nl = text.size();
      all.push_back(text.substr(at, nl - at));
    }
    return all;
  };
  const kt::RunResult en = kt::Run(prog.exe(), kt::RunOptions::Args({"-h"}, proj.path()));
  const kt::RunResult de = kt::Run(prog.exe(), German({"-h"}, proj.path()));
  const std::vector<std::string> english = lines(en.text()), german = lines(de.text());
  ASSERT_EQ(english.size(), german.size()) << de.text();
  ASSERT_GT(english.size(), 40u);
  for (size_t i = 0; i < english.size(); ++i) {
    if (english[i].empty()) continue;
    EXPECT_NE(german[i], english[i]) << "line " << i + 1;
    if (english[i][0] != '-') continue;
    // The option itself (its value's name may be German), and the column
    // where the long options' texts begin.
    EXPECT_EQ(german[i].substr(0, german[i].find_first_of(" =")),
              english[i].substr(0, english[i].find_first_of(" =")));
    const bool column = english[i].size() > 15 && english[i][14] == ' ' && english[i][15] != ' ';
    if (column) {
      EXPECT_TRUE(german[i].size() > 15 && german[i][14] == ' ' && german[i][15] != ' ') << german[i];
    }
  }
}
