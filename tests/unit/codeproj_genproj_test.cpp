// Tests of the project-file run: which files it writes, in which order and
// folder, what it logs, and that it leaves existing files alone and goes on
// after a failed write.
#include "codeproj_support.h"

using projtest::ProjFiles;

namespace {

const uint32_t ALLSWITCHES = MAKE | README | GEANY | FBIDE | FBEDIT | JELLY | WIN | RC;
const char *const ALLFILES[] = {"makefile", "readme.txt", "demo.geany", "demo.fbide.fbp",
                                "demo.fbp", "demo.jfp", "demo.rc"};

} // namespace

TEST_F(ProjFiles, RunWithoutSwitchesWritesNothing) {
  projtest::COPYMODEL(APP.PROJECT, p);
  APP.UIFLAGS = TERMINAL | RC; // RC writes no file of its own
  APP.GENPROJ();
  EXPECT_EQ(Log(), "\nCreating project files\n\nFolder " + tmp.path() + "\nDone!\n");
  EXPECT_TRUE(kt::ListDir(tmp.path()).empty());
}

TEST_F(ProjFiles, RunWritesTheSelectedFilesInOrderIntoTheProjectFolder) {
  projtest::COPYMODEL(APP.PROJECT, p);
  ASSERT_EQ(chdir("/"), 0); // the run enters the project folder itself
  APP.UIFLAGS = TERMINAL | ALLSWITCHES;
  APP.GENPROJ();
  std::string expected = "\nCreating project files\n\nFolder " + tmp.path() + "\n";
  for (const char *f : ALLFILES) expected += std::string("File ") + f + " >> Written!\n";
  expected += "Done!\n";
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(CURRENTFOLDER(), tmp.path());
  EXPECT_EQ(kt::ListDir(tmp.path()).size(), 7u);
  EXPECT_FALSE(APP.FAILED);

  // Single switches write their own file only.
  for (const char *f : ALLFILES) std::remove(f);
  APP.UIFLAGS = TERMINAL | GEANY | WIN;
  APP.GENPROJ();
  EXPECT_EQ(kt::ListDir(tmp.path()), (std::vector<std::string>{"demo.geany", "demo.rc"}));
}

TEST_F(ProjFiles, RunLeavesExistingFilesAndWritesOnlyMissingOnes) {
  projtest::COPYMODEL(APP.PROJECT, p);
  for (const char *f : ALLFILES) kt::WriteFile(tmp / f, std::string("mine: ") + f);
  std::remove("demo.fbp");
  APP.UIFLAGS = TERMINAL | ALLSWITCHES;
  APP.GENPROJ();
  EXPECT_EQ(Log(), "\nCreating project files\n\nFolder " + tmp.path() +
                       "\nFile demo.fbp >> Written!\nDone!\n");
  for (const char *f : ALLFILES) {
    if (std::string(f) == "demo.fbp") continue;
    EXPECT_EQ(File(f), std::string("mine: ") + f);
  }
}

TEST_F(ProjFiles, RunGoesOnAfterFailedWrites) {
  // The project folder is gone (also as the current folder): every write
  // fails, each is reported, and the run still ends.
  const std::string gone = tmp / "gone";
  kt::MakeDirs(gone);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  p.PATH = gone;
  projtest::COPYMODEL(APP.PROJECT, p);
  APP.UIFLAGS = TERMINAL | MAKE | GEANY | WIN;
  APP.GENPROJ();
  EXPECT_EQ(Log(), "\nCreating project files\n\nCannot open folder " + gone +
                       ": No such file or directory\nFile makefile >> Cannot open file: No such file or directory\n"
                       "File demo.geany >> Cannot open file: No such file or directory\n"
                       "File demo.rc >> Cannot open file: No such file or directory\nDone!\n");
  EXPECT_TRUE(APP.FAILED);
}
