// End-to-end tests of the signal check with the real catalogues: a typo and
// a signal of another widget are listed in red with the object's id, its
// class and the signal, an unknown class too, and the run still writes every
// callback and succeeds; the real Glade files of the corpus, which work with
// GtkBuilder, raise no alarm.
#include <gtest/gtest.h>

#include "testsupport.h"

namespace {

const char *const UNDEFINED = "Signals their object's class does not have (GtkBuilder refuses them):\n";

} // namespace

TEST(SignalCheckRun, TyposAndForeignSignalsAreListedAndTheRunSucceeds) {
  kt::ProgramCopy prog;
  kt::TempDir proj;
  kt::CopyFile(kt::FixtureFile("signalcheck/demo.ui"), proj / "demo.ui");
  kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({"demo.ui", "-T"}, proj.path()));
  EXPECT_EQ(r.exitCode, 0) << r.text();
  const std::string t = r.text();
  EXPECT_NE(t.find(std::string("Callbacks   : 7\n\n") + UNDEFINED +
                   // Each line starts with where its <signal> element
                   // stands, as GtkBuilder counts (the end of its start tag).
                   "demo.ui:11:64: btn_ok GtkButton::clickd\ndemo.ui:12:65: btn_ok GtkButton::toggled\n"
                   "Classes the signal catalogue does not know (their signals are not checked):\n"
                   "demo.ui:23:64: fancy MyFancyWidget::sparkle\n\nFolder "),
            std::string::npos)
      << t;
  // The callbacks are written as before, the unknown signal's with the
  // standard parameter list.
  for (const char *f : {"on_btn_ok_clicked.bas", "on_btn_ok_toggled.bas", "on_fancy_sparkle.bas",
                        "on_ent_name_changed.bas", "on_title_changed.bas"})
    EXPECT_TRUE(kt::Exists(proj / f)) << f;
  EXPECT_NE(kt::ReadFile(proj / "on_btn_ok_clicked.bas").find("  BYVAL user_data AS gpointer) ' Standard-Parameterliste\n"),
            std::string::npos);
  // In colour, each listed signal is red.
  kt::RunOptions o = kt::RunOptions::Args({"demo.ui", "-N"}, proj.path());
  o.pty = true;
  r = kt::Run(prog.exe(), o);
  EXPECT_NE(r.output.find("demo.ui:11:64: \x1b[91mbtn_ok GtkButton::clickd\r\n"), std::string::npos)
      << r.output;
}

TEST(SignalCheckRun, CorpusFilesRaiseNoAlarm) {
  kt::ProgramCopy prog;
  int files = 0;
  ASSERT_EQ(kt::CorpusFiles().size(), kt::CORPUS_SIZE);
  for (const std::string &f : kt::CorpusFiles()) {
    if (kt::TemplateDesign(f)) continue; // refused before any check
    ++files;
    kt::TempDir tmp;
    kt::CopyFile(kt::CorpusFile(f), tmp / f);
    kt::RunResult r = kt::Run(prog.exe(), kt::RunOptions::Args({f, "-N"}, tmp.path()));
    EXPECT_NE(r.text().find("\nDone!\n"), std::string::npos) << f << "\n" << r.text();
    EXPECT_EQ(r.text().find(UNDEFINED), std::string::npos) << f << "\n" << r.text();
  }
  EXPECT_GT(files, 10);
}
