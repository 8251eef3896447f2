// Unit tests of the writes of a run: inside a run the log is held from the
// first staged file to the commit, each report keeps its place and says what
// became of the file, a question is never held back, a generation run reports
// a file only once it is in place and writes each file at most once.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "codebas_support.h"

namespace {

TEST(RunWrites, HeldReportsKeepTheirPlaceAndTellWhatBecameOfEachFile) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  APP.BEGINWRITES();
  APP.BEGINWRITES(); // runs nest: only the outermost commit puts files in place
  APP.RAUS("before\n");
  CODEBUF = "one\n";
  EXPECT_TRUE(WRITE_CODE("one.bas"));
  APP.RAUSBLAU("between\n");
  CODEBUF = "two\n";
  EXPECT_TRUE(WRITE_CODE("two.bas", true));
  CODEBUF = "three\n";
  EXPECT_FALSE(WRITE_CODE("missing/three.bas")); // cannot even be staged
  APP.RAUSROT("after\n");
  // The user's own two.bas appears before the run ends: it stays.
  kt::WriteFile(dir / "two.bas", "user's\n");

  EXPECT_EQ(env.Log(), "before\n"); // nothing after the first staged file yet
  APP.COMMITWRITES();
  EXPECT_EQ(env.Log(), "before\n");
  EXPECT_FALSE(kt::Exists(dir / "one.bas"));
  APP.COMMITWRITES();
  EXPECT_EQ(env.Log(), "before\n"
                       "File one.bas >> Written!\n"
                       "between\n"
                       "File missing/three.bas >> Cannot open file: No such file or directory\n"
                       "after\n"
                       // The user's file appeared meanwhile, as when another
                       // run wrote it: said once, at the end.
                       "Another run on this project has written files meanwhile; they are left as "
                       "it wrote them: 1\n");
  EXPECT_EQ(kt::ReadFile(dir / "one.bas"), "one\n");
  EXPECT_EQ(kt::ReadFile(dir / "two.bas"), "user's\n");
  EXPECT_EQ(kt::ListDir(dir.path()), (std::vector<std::string>{"one.bas", "two.bas"}));
  EXPECT_TRUE(APP.FAILED);

  // Outside a run a write is reported at once.
  env.Clear();
  CODEBUF = "four\n";
  EXPECT_TRUE(WRITE_CODE("four.bas"));
  EXPECT_EQ(env.Log(), "File four.bas >> Written!\n");
}

// The files another run put in place are said on standard error, like
// every failure; standard output does not get that line.
TEST(RunWrites, FilesAnotherRunWroteAreSaidOnStandardError) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  char *buf = nullptr;
  size_t len = 0;
  FILE *err = open_memstream(&buf, &len);
  ASSERT_NE(err, nullptr);
  APP.TERMERR = err;
  APP.BEGINWRITES();
  CODEBUF = "two\n";
  EXPECT_TRUE(WRITE_CODE("two.bas", true));
  kt::WriteFile(dir / "two.bas", "user's\n"); // as another run puts it in place
  APP.COMMITWRITES();
  APP.TERMERR = stderr;
  std::fclose(err);
  const std::string said(buf, len);
  std::free(buf);
  EXPECT_NE(said.find("Another run on this project"), std::string::npos) << said;
  EXPECT_NE(said.find(": 1\n"), std::string::npos) << said;
  EXPECT_EQ(env.Log().find("Another run"), std::string::npos) << env.Log();
  EXPECT_TRUE(APP.FAILED);
}

TEST(RunWrites, AQuestionIsNeverHeldBack) {
  cbt::Env env;
  kt::TempDir dir;
  env.Enter(dir.path());
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "y", 1), 1);
  close(fds[1]);
  const int saved = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);

  APP.BEGINWRITES();
  CODEBUF = "a\n";
  WRITE_CODE("a.bas");
  const int32_t answer = APP.ANTWORT("Go on", "_Yes", "_No", "_Cancel");
  const std::string asked = env.Log();
  const bool inplace = kt::Exists(dir / "a.bas");
  CODEBUF = "b\n";
  WRITE_CODE("b.bas");
  APP.COMMITWRITES();
  dup2(saved, 0);
  close(saved);

  EXPECT_EQ(answer, 1);
  EXPECT_EQ(asked, "File a.bas >> Written!\nGo on? Yes | No | Cancel [Cancel]");
  EXPECT_TRUE(inplace);
  EXPECT_EQ(env.Log(), asked + "File b.bas >> Written!\n");
  EXPECT_EQ(kt::ReadFile(dir / "b.bas"), "b\n");
}

// A terminal sink that looks, at each report "File NAME >> Written!", for the
// file NAME in the folders given, and notes every report of a file that is
// not in place at that moment.
struct Watch {
  std::vector<std::string> folders;
  std::string line, seen, early;
  static ssize_t Write(void *cookie, const char *data, size_t size) {
    Watch &w = *static_cast<Watch *>(cookie);
    for (size_t i = 0; i < size; ++i) {
      if (data[i] != '\n') {
        w.line += data[i];
        continue;
      }
      const std::string head = "File ", tail = " >> Written!";
      if (w.line.rfind(head, 0) == 0 && w.line.size() > head.size() + tail.size() &&
          w.line.compare(w.line.size() - tail.size(), tail.size(), tail) == 0) {
        const std::string name =
            w.line.substr(head.size(), w.line.size() - head.size() - tail.size());
        bool there = false;
        for (const std::string &f : w.folders) there = there || kt::Exists(f + "/" + name);
        (there ? w.seen : w.early) += name + "\n";
      }
      w.line.clear();
    }
    return static_cast<ssize_t>(size);
  }
};

TEST(RunWrites, TheGenerationRunReportsAFileOnlyOnceItIsInPlace) {
  cbt::Env env;
  kt::TempDir dir;
  XMLDATA &p = cbt::DemoProject(dir.path(), XML_VALID | KELTO_FOLDER | GUI_IN_CODE);
  for (const char *h : {"on_ok_clicked", "on_cancel_clicked", "on_win_main_destroy"})
    cbt::AddHandler(p, h);
  env.Enter(dir.path());

  Watch watch;
  watch.folders = {dir.path(), dir / "kelto"};
  cookie_io_functions_t io{};
  io.write = &Watch::Write;
  FILE *sink = fopencookie(&watch, "w", io);
  ASSERT_NE(sink, nullptr);
  FILE *old = APP.TERMOUT;
  APP.TERMOUT = sink;
  APP.GENBAS();
  std::fclose(sink);
  APP.TERMOUT = old;

  EXPECT_EQ(watch.early, "");
  EXPECT_EQ(watch.seen, "demo.bas\ndemo_kelto.bas\ndemo_gui.bas\non_ok_clicked.bas\n"
                        "on_cancel_clicked.bas\non_win_main_destroy.bas\n");
  EXPECT_FALSE(APP.FAILED);
}

TEST(RunWrites, AGenerationRunWritesEachFileAtMostOnce) {
  cbt::Env env;
  kt::TempDir dir;
  XMLDATA &p = cbt::DemoProject(dir.path(), XML_VALID | GUI_IN_CODE);
  // Handlers named like the main program and the generated modules: their
  // files are the modules, which the run writes once.
  for (const char *h : {"demo", "demo_kelto", "demo_gui", "on_ok"}) cbt::AddHandler(p, h);
  env.Enter(dir.path());
  APP.GENBAS();
  const std::string log = env.Log();
  EXPECT_EQ(log.find("Cannot open file"), std::string::npos) << log;
  for (const char *f : {"demo.bas", "demo_kelto.bas", "demo_gui.bas", "on_ok.bas"}) {
    const std::string report = std::string("File ") + f + " >> Written!\n";
    const size_t at = log.find(report);
    EXPECT_NE(at, std::string::npos) << f << "\n" << log;
    EXPECT_EQ(log.find(report, at + 1), std::string::npos) << f << "\n" << log;
  }
  EXPECT_NE(kt::ReadFile(dir / "demo.bas").find("main program"), std::string::npos);
  EXPECT_FALSE(APP.FAILED);
}

} // namespace
