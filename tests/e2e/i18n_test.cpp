// End-to-end tests of the translation template: terminal runs with "-x" on a
// generated project with translatable texts in a source module and in the
// GUI-XML file; GNU gettext's msgcat reads the template back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "testsupport.h"

namespace {

// The program of that name in one of the folders of PATH.
std::string InPath(const std::string &name) {
  // Only an unset PATH falls back to /usr/bin, since a null pointer must not reach the stream. A
  // PATH that is set but empty gives no folders at all, so the bare name comes back.
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
  for (std::string folder; std::getline(path, folder, ':');)
    if (kt::Exists(folder + "/" + name)) return folder + "/" + name;
  return name;
}

// gtest builds a new fixture object for each test, so each one works on its own program copy and
// project folder, and SetUp fills that folder again. Files changed by one test never reach the
// next.
class TemplateRun : public ::testing::Test {
protected:
  kt::ProgramCopy prog;
  kt::TempDir proj;

  void SetUp() override {
    kt::CopyFile(kt::FixtureFile("cleanup/demo.ui"), proj / "demo.ui");
    kt::CopyFile(kt::FixtureFile("cleanup/strings.bas"), proj / "strings.bas");
  }

  // An empty cwd stands for the project folder, which lets tests name demo.ui without a path.
  kt::RunResult Run(std::vector<std::string> args, const std::string &cwd = "") {
    kt::RunOptions o = kt::RunOptions::Args(std::move(args), cwd.empty() ? proj.path() : cwd);
    return kt::Run(prog.exe(), o);
  }

  // The template, after msgcat has read it without complaint.
  std::string Template() {
    // EXPECT, not ASSERT: gtest's fatal checks need a function returning void. After a failed
    // msgcat the test is marked as failed, but the file's text is still returned.
    kt::RunResult r = kt::Run(InPath("msgcat"), kt::RunOptions::Args({proj / "demo.pot"}));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return kt::ReadFile(proj / "demo.pot");
  }

  // Matches a whole msgid line, so "Help" is not found in a template that has only "Help me". The
  // id is compared as written in the file: quotes or backslashes must be passed in escaped form,
  // and an entry split over several lines does not match.
  static bool Holds(const std::string &pot, const std::string &id) {
    return pot.find("\nmsgid \"" + id + "\"\n") != std::string::npos;
  }

  // Cuts from the newline before the heading to the end of the output. Without the heading the
  // result is empty, which makes the callers' prefix checks fail.
  static std::string Section(const std::string &text) {
    size_t at = text.find("\nGenerating .pot file for I18N\n\n");
    return at == std::string::npos ? "" : text.substr(at);
  }
};

const char *const GUITEXTS[] = {"Demo window", "Accept it", "Go away", "Help me"};

} // namespace

TEST_F(TemplateRun, HoldsTheTextsOfSourcesAndGuiXml) {
  kt::RunResult r = Run({"demo.ui", "-x"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string pot = Template();
  for (const char *id : {"Good morning", "See you later"}) EXPECT_TRUE(Holds(pot, id)) << id << "\n" << pot;
  for (const char *id : GUITEXTS) EXPECT_TRUE(Holds(pot, id)) << id << "\n" << pot;
  EXPECT_NE(pot.find("\"Project-Id-Version: demo "), std::string::npos) << pot;
  // No header file: no xgettext run for it, then the sources and the GUI.
  const std::string out = Section(r.text());
  // rfind with start 0 can match only at the very beginning, so this is a prefix test: order and
  // wording are fixed up to the last line given, and whatever follows is left open.
  EXPECT_EQ(out.rfind("\nGenerating .pot file for I18N\n\nFolder " + proj.path() +
                          "\nxgettext(*.bi) >> no such files\nxgettext(*.bas) >> Done!\n"
                          "xgettext(*.ui) >> Done!\n",
                      0),
            0u)
      << out;
}

TEST_F(TemplateRun, GuiXmlFileWithUpperCaseExtension) {
  std::rename((proj / "demo.ui").c_str(), (proj / "demo.UI").c_str());
  kt::RunResult r = Run({"demo.UI", "-x"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  EXPECT_NE(r.text().find("\nxgettext(*.UI) >> "), std::string::npos) << r.text();
  const std::string pot = Template();
  for (const char *id : GUITEXTS) EXPECT_TRUE(Holds(pot, id)) << id << "\n" << pot;
}

TEST_F(TemplateRun, SecondRunReplacesTheTemplate) {
  ASSERT_EQ(Run({"demo.ui", "-x"}).exitCode, 0);
  // Proves the old text was there first; otherwise its absence after the second run would show
  // nothing.
  ASSERT_TRUE(Holds(Template(), "Good morning"));
  // Overwrites the only source module, so both old texts lose their origin while demo.ui still
  // supplies "Demo window".
  kt::WriteFile(proj / "strings.bas", "greeting = *__(\"Good evening\")\n");
  kt::RunResult r = Run({"demo.ui", "-N", "-x"});
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string pot = Template();
  EXPECT_TRUE(Holds(pot, "Good evening")) << pot;
  EXPECT_FALSE(Holds(pot, "Good morning")) << pot;
  EXPECT_FALSE(Holds(pot, "See you later")) << pot;
  EXPECT_TRUE(Holds(pot, "Demo window"));
}

TEST_F(TemplateRun, KeltoFolderAndAnotherStartFolder) {
  kt::TempDir elsewhere;
  kt::RunResult r = Run({proj / "demo.ui", "-t", "-x"}, elsewhere.path());
  ASSERT_EQ(r.exitCode, 0) << r.text();
  const std::string out = Section(r.text());
  EXPECT_EQ(out.rfind("\nGenerating .pot file for I18N\n\nFolder " + proj.path() +
                          "/kelto\nxgettext(*.bas) >> Done!\nFolder " + proj.path() + "\n",
                      0),
            0u)
      << out;
  // The template belongs beside demo.ui, neither in the kelto subfolder nor in the folder the
  // program was started from.
  EXPECT_FALSE(kt::Exists(proj / "kelto/demo.pot"));
  EXPECT_TRUE(kt::ListDir(elsewhere.path()).empty());
  const std::string pot = Template();
  for (const char *id : GUITEXTS) EXPECT_TRUE(Holds(pot, id)) << id;
  EXPECT_TRUE(Holds(pot, "Good morning"));
}

TEST_F(TemplateRun, XgettextSpeaksToTheTerminal) {
  kt::RunOptions o = kt::RunOptions::Args({"demo.ui", "-N", "-x"}, proj.path());
  o.pty = true;
  kt::RunResult r = kt::Run(prog.exe(), o);
  ASSERT_EQ(r.exitCode, 0) << r.text();
  // The text searched for lies within one line, so the check does not depend on how line ends
  // arrive.
  EXPECT_NE(r.text().find("xgettext(*.bi) >> no such files"), std::string::npos) << r.text();
  EXPECT_TRUE(Holds(Template(), "Go away"));
}
