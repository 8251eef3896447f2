// Unit tests of the clean-up: which files count as deprecated callback files,
// the counting and listing modes, and the clean-up run with its prompts and
// deletions (answers from a pipe, the log caught in memory).
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <cerrno>

#include "cleanup_fixture.h"

namespace {

// A callback file as the generation run writes it, for the given handler:
// an untouched sketch.
std::string Callback(const std::string &handler) {
  return CALLBACKTOP(APP.PROJECT) + GENCALLBACK(APP, handler, 0);
}

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
  return n;
}

// The path whose deletion fails on purpose ("" for none): while it is set,
// unlink of exactly that path fails with EPERM. The definition of unlink
// below stands in front of the C library's for the whole test program; for
// every other path it hands on to the real one.
std::string g_refused;

// The path that another run removes just as this one opens it ("" for
// none): fopen of exactly that path deletes the file and fails with ENOENT,
// every other call goes to the C library's fopen.
std::string g_vanishing;

} // namespace

extern "C" FILE *fopen(const char *path, const char *mode) {
  using Fopen = FILE *(*)(const char *, const char *);
  static const Fopen real = reinterpret_cast<Fopen>(dlsym(RTLD_NEXT, "fopen"));
  if (!g_vanishing.empty() && g_vanishing == path) {
    ::unlink(path);
    errno = ENOENT;
    return nullptr;
  }
  return real(path, mode);
}

extern "C" int unlink(const char *path) {
  using Unlink = int (*)(const char *);
  static const Unlink real = reinterpret_cast<Unlink>(dlsym(RTLD_NEXT, "unlink"));
  if (!g_refused.empty() && g_refused == path) {
    errno = EPERM;
    return -1;
  }
  return real(path);
}

// The move to the trash is a rename, refused for the same path.
extern "C" int rename(const char *from, const char *to) {
  using Rename = int (*)(const char *, const char *);
  static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  if (!g_refused.empty() && g_refused == from) {
    errno = EPERM;
    return -1;
  }
  return real(from, to);
}

namespace {

// Makes one file impossible to delete for the rest of its life: by the
// file system (the immutable attribute, as root where the file system has
// it; or, when the tests run as root, a sticky folder in which the file
// belongs to root and the others to the user nobody, who runs the case), or
// by the refused deletion above (anywhere, as any user).
class Undeletable {
public:
  enum Way { IMMUTABLE, STICKY, REFUSED };
  Undeletable(const std::string &folder, const std::string &file, Way way)
      : folder_(folder), file_(folder + "/" + file), way_(way) {
    if (way_ == REFUSED) {
      g_refused = file_;
      ok_ = true;
    } else if (way_ == IMMUTABLE) {
      ok_ = geteuid() == 0 && Immutable(true);
    } else {
      ok_ = geteuid() == 0 && chmod(folder.c_str(), 01777) == 0;
      for (const std::string &n : kt::ListDir(folder))
        if (ok_ && folder + "/" + n != file_) ok_ = chown((folder + "/" + n).c_str(), kt::NOBODY, kt::NOBODY) == 0;
    }
  }
  ~Undeletable() {
    if (!ok_) return;
    if (way_ == REFUSED) g_refused.clear();
    else if (way_ == IMMUTABLE) Immutable(false);
    else chmod(folder_.c_str(), 0700);
  }
  bool ok() const { return ok_; }
  static const char *Name(Way way) { return way == REFUSED ? "refused" : way == STICKY ? "sticky" : "immutable"; }

private:
  bool Immutable(bool on) {
    int fd = open(file_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
  }
  std::string folder_, file_;
  Way way_;
  bool ok_ = false;
};

} // namespace

class Cleanup : public ProjectTest {
protected:
  // Three stale callback files beside the project's own files, a live
  // callback file and a hand-written module.
  void ThreeStale(const std::string &folder) {
    kt::MakeDirs(folder);
    for (const char *f : {"on_a_gone", "on_b_gone", "on_c_gone", "on_live"})
      kt::WriteFile(folder + "/" + f + ".bas", Callback(f));
    kt::WriteFile(folder + "/demo_kelto.bas", Callback("demo_kelto"));
    kt::WriteFile(folder + "/tools.bas", kt::ReadFile(kt::FixtureFile("cleanup/tools.bas")));
    kt::WriteFile(folder + "/notes.bas", kt::ReadFile(kt::FixtureFile("cleanup/notes.bas")));
    Handlers({"on_live"});
  }
  bool Has(const std::string &file) { return kt::Exists(dir / file); }
};

TEST_F(Cleanup, OnlyGeneratedCallbacksWithoutHandlerAreDeprecated) {
  Handlers({"on_ok_clicked", "on-dash"});
  const std::string stamped[] = {
      "demo.bas", "demo_kelto.bas", "demo_gui.bas", "demo_extra.bas", // project name
      // live handlers: on-dash's callback is named on_dash; a file of the
      // handler's own spelling (an earlier version's) is not deprecated
      "on_ok_clicked.bas", "on_dash.bas", "on-dash.bas",
      "On_Ok_Clicked.bas", "on_gone.bas",                             // deprecated
      "old.txt", ".hidden.bas",                                       // no candidates
  };
  for (const std::string &f : stamped) kt::WriteFile(dir / f, Callback(f.substr(0, f.find('.'))));
  kt::WriteFile(dir / "on_crlf.bas", kt::Crlf(Callback("on_crlf"))); // deprecated too
  kt::WriteFile(dir / "tools.bas", kt::ReadFile(kt::FixtureFile("cleanup/tools.bas")));
  // The stamp must be the second line (not the first, not a later one), and
  // a file of a mere stamp line is none.
  kt::WriteFile(dir / "first.bas", "'< Signal handler generated by utility\n' x\n");
  kt::WriteFile(dir / "notes.bas", kt::ReadFile(kt::FixtureFile("cleanup/notes.bas")));
  kt::WriteFile(dir / "short.bas", "' x\n'< Signal handler generated");
  kt::MakeDirs(dir / "folder.bas");
  const std::vector<std::string> before = kt::ListDir(dir.path());

  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(0), 3);
  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(7), 3); // other modes count only
  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(-1), 3);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(1), 3);
  EXPECT_EQ(Log(), "On_Ok_Clicked.bas\non_crlf.bas\non_gone.bas\n");
  EXPECT_EQ(kt::ListDir(dir.path()), before);
  EXPECT_FALSE(APP.FAILED);
  // A listed file that another run removed before it was read is gone, not
  // unreadable: no candidate, and nothing to report.
  EXPECT_EQ(APP.PROJECT.CANDIDATE(dir.path(), "on_vanished.bas"), 0);
}

// A name the listing gave whose file has gone meanwhile (another run's
// clean-up) is no candidate; a file that is there and cannot be read is one
// whose kind is unknown.
TEST_F(Cleanup, AFileGoneSinceTheListingIsNoCandidate) {
  Handlers({"on_live"});
  EXPECT_EQ(APP.PROJECT.CANDIDATE(dir.path(), "on_gone.bas"), 0);
  kt::WriteFile(dir / "on_closed.bas", Callback("on_closed"));
  ASSERT_EQ(chmod((dir / "on_closed.bas").c_str(), 0), 0);
  kt::AsOrdinaryUser([&] { EXPECT_EQ(APP.PROJECT.CANDIDATE(dir.path(), "on_closed.bas"), -1); });
  EXPECT_FALSE(APP.FAILED);
}

// A stale file that another run's clean-up removes after the listing is
// gone all the same: neither listed nor said to be unreadable.
TEST_F(Cleanup, AFileRemovedAfterTheListingIsPassedOver) {
  for (const int32_t mode : {0, 1, 3}) {
    SCOPED_TRACE(mode);
    ThreeStale(dir.path());
    g_vanishing = dir / "on_b_gone.bas";
    const int32_t n = APP.PROJECT.CLEARHANDLER(mode);
    g_vanishing.clear();
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(APP.PROJECT.UNREADABLE.empty());
    EXPECT_EQ(Log().find("cannot be read"), std::string::npos) << Log();
    EXPECT_FALSE(APP.FAILED) << Log();
    EXPECT_FALSE(Has("on_b_gone.bas"));
  }
}

TEST_F(Cleanup, KeltoFolderIsTheCallbackFolder) {
  APP.PROJECT.FLAGS |= KELTO_FOLDER;
  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(1), 0); // no kelto folder: nothing
  kt::WriteFile(dir / "on_base.bas", Callback("on_base"));
  ThreeStale(dir / "kelto");
  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(1), 3);
  EXPECT_EQ(Log(), "on_a_gone.bas\non_b_gone.bas\non_c_gone.bas\n");
  APP.PROJECT.FLAGS &= ~KELTO_FOLDER;
  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(0), 1);
}

TEST_F(Cleanup, NothingDeprecatedAsksNothing) {
  kt::WriteFile(dir / "demo.bas", Callback("demo"));
  kt::WriteFile(dir / "tools.bas", kt::ReadFile(kt::FixtureFile("cleanup/tools.bas")));
  Answers("aaa");
  APP.AUSMISTEN(0);
  EXPECT_EQ(Log(), "\nClean up\n\nMarking: there are 0 files deprecated!");
  EXPECT_TRUE(Has("tools.bas"));
}

TEST_F(Cleanup, OneStaleFileIsAskedAboutOrDeletedAtOnce) {
  struct Case {
    int32_t noconfirm;
    const char *keys;
    bool deleted;
    const char *tail;
  } cases[] = {
      {0, "xy", true, "on_gone.bas delete? Yes | No | Cancel [No] >> Yes >> moved to the trash\n"},
      {0, "n", false, "on_gone.bas delete? Yes | No | Cancel [No] >> No\n"},
      // The end of the input and Enter answer No, the safe answer.
      {0, "", false, "on_gone.bas delete? Yes | No | Cancel [No] >> No\n"},
      {0, "\n", false, "on_gone.bas delete? Yes | No | Cancel [No] >> No\n"},
      {0, "c", false, "on_gone.bas delete? Yes | No | Cancel [No] >> Cancel\n"},
      {1, "", true, "on_gone.bas >> moved to the trash\n"},
  };
  for (const Case &c : cases) {
    kt::WriteFile(dir / "on_gone.bas", Callback("on_gone"));
    kt::WriteFile(dir / "tools.bas", kt::ReadFile(kt::FixtureFile("cleanup/tools.bas")));
    const size_t start = Log().size();
    Answers(c.keys);
    APP.AUSMISTEN(c.noconfirm);
    EXPECT_EQ(Log().substr(start), std::string("\nClean up\n\nMarking: on_gone.bas\n"
                                               "there is 1 file deprecated:\n") + c.tail)
        << c.noconfirm << " " << c.keys;
    EXPECT_EQ(Has("on_gone.bas"), !c.deleted) << c.keys;
    EXPECT_TRUE(Has("tools.bas"));
  }
  EXPECT_FALSE(APP.FAILED);
}

TEST_F(Cleanup, SeveralStaleFilesAskWhatToDo) {
  const std::string todo = "there are 3 files deprecated! To do? Delete All | Delete Single | No deleting [No deleting]";
  const std::string asked = "there are 3 files deprecated!"; // "-A": no question
  struct Case {
    int32_t noconfirm;
    const char *keys;
    bool a, b, c; // deleted
    size_t asked;
    const char *answer;
  } cases[] = {
      {0, "a", true, true, true, 0, " >> Delete all\n"},
      // "-A" deletes them all without a question, whatever is typed.
      {1, "n", true, true, true, 0, " >> Delete all\n"},
      {0, "n", false, false, false, 0, " >> No deleting\n"},
      // The end of the input and Enter keep them all.
      {0, "", false, false, false, 0, " >> No deleting\n"},
      {0, "\n", false, false, false, 0, " >> No deleting\n"},
      {0, "sny", false, true, false, 3, " >> Delete single\n"},
      // Cancel at the second file: the third is neither asked about nor deleted.
      {0, "syc", true, false, false, 2, " >> Delete single\n"},
  };
  for (const Case &c : cases) {
    ThreeStale(dir.path());
    const size_t start = Log().size();
    Answers(c.keys);
    APP.AUSMISTEN(c.noconfirm);
    const std::string log = Log().substr(start);
    const std::string head = "\nClean up\n\nMarking: on_a_gone.bas\non_b_gone.bas\non_c_gone.bas\n";
    EXPECT_EQ(log.substr(0, head.size()), head) << log;
    EXPECT_NE(log.find((c.noconfirm ? asked : todo) + c.answer), std::string::npos) << log;
    EXPECT_EQ(log.find("To do?") == std::string::npos, c.noconfirm != 0) << log;
    EXPECT_EQ(Count(log, " delete? "), c.asked) << c.keys << "\n" << log;
    EXPECT_EQ(Count(log, " >> moved to the trash\n"), size_t(c.a + c.b + c.c)) << log;
    EXPECT_EQ(Has("on_a_gone.bas"), !c.a) << c.keys;
    EXPECT_EQ(Has("on_b_gone.bas"), !c.b) << c.keys;
    EXPECT_EQ(Has("on_c_gone.bas"), !c.c) << c.keys;
    for (const char *kept : {"on_live.bas", "demo_kelto.bas", "tools.bas", "notes.bas"})
      EXPECT_TRUE(Has(kept));
  }
  EXPECT_FALSE(APP.FAILED);
}

TEST_F(Cleanup, DeleteSingleListsTheFolderAgain) {
  ThreeStale(dir.path());
  Answers("nn");
  // Each call lists the folder anew: a file gone by then is not asked about.
  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(0), 3);
  ASSERT_EQ(unlink((dir / "on_b_gone.bas").c_str()), 0);
  EXPECT_EQ(APP.PROJECT.CLEARHANDLER(2), 2);
  EXPECT_EQ(Log(), "on_a_gone.bas delete? Yes | No | Cancel [No] >> No\n"
                   "on_c_gone.bas delete? Yes | No | Cancel [No] >> No\n");
}

TEST_F(Cleanup, FailedDeletionIsReportedAndTheRunGoesOn) {
  for (Undeletable::Way way : {Undeletable::IMMUTABLE, Undeletable::STICKY, Undeletable::REFUSED}) {
    for (int32_t mode : {3, 2}) {
      SCOPED_TRACE(std::string(Undeletable::Name(way)) + " mode " + std::to_string(mode));
      ThreeStale(dir.path());
      APP.FAILED = false;
      const size_t start = Log().size();
      Undeletable lock(dir.path(), "on_b_gone.bas", way);
      if (!lock.ok()) break; // not for this user or file system: the other ways only
      auto clean = [&] {
        Answers("yyy");
        EXPECT_EQ(APP.PROJECT.CLEARHANDLER(mode), 3);
        const std::string log = Log().substr(start);
        const std::string failed =
            mode == 3 ? "on_b_gone.bas >> not moved to the trash, the file stays: "
                      : "on_b_gone.bas delete? Yes | No | Cancel [No] >> Yes >> not moved to the trash, the file stays: ";
        EXPECT_NE(log.find(failed), std::string::npos) << log;
        EXPECT_EQ(Count(log, " >> moved to the trash\n"), 2u) << log;
        EXPECT_TRUE(Has("on_b_gone.bas"));
        EXPECT_FALSE(Has("on_a_gone.bas"));
        EXPECT_FALSE(Has("on_c_gone.bas"));
        EXPECT_TRUE(APP.FAILED);
      };
      // In the sticky folder only the user nobody is refused the deletion.
      if (way == Undeletable::STICKY) kt::AsOrdinaryUser(clean);
      else clean();
    }
  }
}
