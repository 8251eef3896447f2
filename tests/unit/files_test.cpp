// Unit tests of the file services: the batch of writes (staged files stay out
// of sight until the commit puts them in place complete, keep never replaces
// a file, nothing is left behind), the folder list (it answers as the
// existence test does) and the read of a file's beginning.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Kestrelgen_Files.h"
#include "testsupport.h"

namespace {

// Every name in a folder, hidden ones included.
std::vector<std::string> AllNames(const std::string &dir) { return kt::ListDir(dir); }

mode_t Mode(const std::string &path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Restores the current folder at the end of a test.
struct Here {
  std::string dir = CURRENTFOLDER();
  ~Here() {
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << dir;
  }
};

TEST(WriteBatch, StagedFilesAreHiddenUntilTheCommitPutsThemInPlace) {
  kt::TempDir dir;
  kt::MakeDirs(dir / "sub");
  Here here;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const std::string big(300000, 'x');
  {
    WRITEBATCH b;
    EXPECT_TRUE(b.STAGE("a.bas", "alpha\n", false));
    EXPECT_TRUE(b.STAGE("sub/b.bas", big, true));
    EXPECT_TRUE(b.STAGE(dir / "empty.bas", "", false)); // an absolute name
    EXPECT_EQ(b.SIZE(), 3u);
    EXPECT_TRUE(b.PENDING("a.bas"));
    EXPECT_TRUE(b.PENDING("./a.bas")); // the same file, however it is named
    EXPECT_FALSE(b.PENDING("b.bas"));
    // Nothing is in place yet, and what lies there is hidden from listings.
    EXPECT_FALSE(kt::Exists(dir / "a.bas"));
    EXPECT_FALSE(kt::Exists(dir / "sub/b.bas"));
    EXPECT_TRUE(LISTFILES(".", "*", false).empty());
    EXPECT_EQ(AllNames(dir.path()).size(), 3u); // sub, and two hidden files
    // A run writes each file once.
    EXPECT_FALSE(b.STAGE("a.bas", "again\n", false));
    EXPECT_FALSE(b.STAGE("./a.bas", "again\n", false));

    // The folder that is current at the commit does not matter.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(b.COMMIT(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(b.SIZE(), 0u);
    EXPECT_FALSE(b.PENDING(dir / "a.bas"));
  }
  EXPECT_EQ(kt::ReadFile(dir / "a.bas"), "alpha\n");
  EXPECT_EQ(kt::ReadFile(dir / "sub/b.bas"), big);
  EXPECT_TRUE(kt::Exists(dir / "empty.bas"));
  EXPECT_EQ(kt::ReadFile(dir / "empty.bas"), "");
  // No temporary file is left.
  EXPECT_EQ(AllNames(dir.path()), (std::vector<std::string>{"a.bas", "empty.bas", "sub"}));
  EXPECT_EQ(AllNames(dir / "sub"), std::vector<std::string>{"b.bas"});
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(Mode(dir / "a.bas"), 0666 & ~mask);
}

TEST(WriteBatch, KeepNeverReplacesAndAReplacedFileKeepsItsMode) {
  kt::TempDir dir;
  kt::WriteFile(dir / "user.bas", "mine\n");
  kt::WriteFile(dir / "module.bas", "old\n");
  ASSERT_EQ(chmod((dir / "module.bas").c_str(), 0640), 0);
  WRITEBATCH b;
  EXPECT_TRUE(b.STAGE(dir / "user.bas", "generated\n", true));    // exists already
  EXPECT_TRUE(b.STAGE(dir / "late.bas", "generated\n", true));    // appears meanwhile
  EXPECT_TRUE(b.STAGE(dir / "module.bas", "new\n", false));       // rewritten
  kt::WriteFile(dir / "late.bas", "written by someone else\n");
  EXPECT_EQ(b.COMMIT(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(kt::ReadFile(dir / "user.bas"), "mine\n");
  EXPECT_EQ(kt::ReadFile(dir / "late.bas"), "written by someone else\n");
  EXPECT_EQ(kt::ReadFile(dir / "module.bas"), "new\n");
  EXPECT_EQ(Mode(dir / "module.bas"), 0640u);
  EXPECT_EQ(AllNames(dir.path()), (std::vector<std::string>{"late.bas", "module.bas", "user.bas"}));
}

TEST(WriteBatch, AFileThatCannotBeMovedFailsAloneAndNothingIsLeftBehind) {
  kt::TempDir dir;
  kt::MakeDirs(dir / "taken.bas/inside"); // a folder where a file should go
  WRITEBATCH b;
  EXPECT_FALSE(b.STAGE(dir / "missing/x.bas", "x", false)); // no such folder
  EXPECT_FALSE(b.STAGE(dir / "", "x", false));              // no file name
  EXPECT_TRUE(b.STAGE(dir / "taken.bas", "x", false));
  EXPECT_TRUE(b.STAGE(dir / "fine.bas", "y", false));
  EXPECT_EQ(b.COMMIT(), (std::vector<bool>{false, true}));
  EXPECT_EQ(AllNames(dir.path()), (std::vector<std::string>{"fine.bas", "taken.bas"}));
  EXPECT_EQ(AllNames(dir / "taken.bas"), std::vector<std::string>{"inside"});

  // A batch that ends without a commit leaves nothing at all.
  {
    WRITEBATCH dropped;
    EXPECT_TRUE(dropped.STAGE(dir / "never.bas", "z", false));
  }
  EXPECT_EQ(AllNames(dir.path()), (std::vector<std::string>{"fine.bas", "taken.bas"}));
  // WRITEFILE is a batch of one.
  EXPECT_TRUE(WRITEFILE(dir / "one.bas", "1"));
  EXPECT_FALSE(WRITEFILE(dir / "one.bas", "2", true));
  EXPECT_EQ(kt::ReadFile(dir / "one.bas"), "1");
}

TEST(WriteBatch, TakenMeansExistingOrStaged) {
  kt::TempDir dir;
  kt::WriteFile(dir / "there.bas", "");
  WRITEBATCH b;
  EXPECT_TRUE(b.TAKEN(dir / "there.bas"));
  EXPECT_FALSE(b.TAKEN(dir / "coming.bas"));
  EXPECT_TRUE(b.STAGE(dir / "coming.bas", "c", true));
  EXPECT_TRUE(b.TAKEN(dir / "coming.bas"));
  EXPECT_FALSE(b.TAKEN(dir / "nowhere/else.bas"));
  b.COMMIT();
  // The next run looks at the folder anew: a file deleted in between is
  // missing again (and gets written again).
  ASSERT_EQ(unlink((dir / "coming.bas").c_str()), 0);
  ASSERT_EQ(unlink((dir / "there.bas").c_str()), 0);
  EXPECT_FALSE(b.TAKEN(dir / "coming.bas"));
  EXPECT_FALSE(b.TAKEN(dir / "there.bas"));
}

TEST(FolderList, AnswersAsTheExistenceTest) {
  kt::TempDir dir;
  kt::WriteFile(dir / "plain.bas", "");
  kt::WriteFile(dir / ".hidden.bas", "");
  kt::MakeDirs(dir / "folder.bas");
  kt::MakeDirs(dir / "sub");
  kt::WriteFile(dir / "sub/deep.bas", "");
  kt::WriteFile(dir / "odd\x01name.bas", "");
  ASSERT_EQ(symlink("plain.bas", (dir / "link.bas").c_str()), 0);
  ASSERT_EQ(symlink("gone.bas", (dir / "dangling.bas").c_str()), 0);
  ASSERT_EQ(symlink("sub", (dir / "linkdir.bas").c_str()), 0);
  const FOLDERLIST list(dir.path());
  const FOLDERLIST slashed(dir.path() + "/");
  for (const char *name : {"plain.bas", ".hidden.bas", "folder.bas", "sub", "sub/deep.bas",
                           "link.bas", "dangling.bas", "linkdir.bas", "gone.bas", "PLAIN.BAS",
                           "sub/none.bas", "odd\x01name.bas", "odd\x02name.bas"}) {
    const bool exists = FILEEXISTS(dir / name);
    EXPECT_EQ(list.HAS(name), exists) << name;
    EXPECT_EQ(slashed.HAS(name), exists) << name;
  }
  EXPECT_TRUE(list.HAS("link.bas"));
  EXPECT_FALSE(list.HAS("dangling.bas"));
  EXPECT_FALSE(FOLDERLIST(dir / "missing").HAS("plain.bas"));
}

TEST(Files, ReadHeadGivesTheFirstLineAndWhatFollowsUpToALimit) {
  kt::TempDir dir;
  const std::string longline(10000, 'a'); // longer than one read
  const struct {
    std::string content;
    size_t more;
  } cases[] = {
      {"", 5},
      {"no line end", 3},
      {"\nstamp line\nrest", 5},
      {"first\nsecond\n", 100},        // shorter than the limit
      {"first\nsec", 3},
      {longline + "\n'< stamp\nmore", 9},
      {longline + "\n" + longline, 5000},
  };
  for (const auto &c : cases) {
    kt::WriteFile(dir / "f.bas", c.content);
    const size_t eol = c.content.find('\n');
    const std::string expected =
        eol == std::string::npos ? c.content : c.content.substr(0, eol + 1 + c.more);
    std::string head = "old";
    EXPECT_TRUE(READHEAD(dir / "f.bas", c.more, head));
    EXPECT_EQ(head, expected) << c.content.size() << " " << c.more;
  }
  std::string head = "old";
  EXPECT_FALSE(READHEAD(dir / "missing.bas", 4, head));
  EXPECT_EQ(head, "");
  EXPECT_FALSE(READHEAD(dir.path(), 4, head)); // a folder
}

} // namespace
