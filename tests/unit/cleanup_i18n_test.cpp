// Unit tests of the translation template: GNU gettext's real xgettext run over
// a project filled by hand; the template is read back with msgcat.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "cleanup_fixture.h"
#include "kelto/Kestrelgen_kelto_Gtk.h"

namespace {

const char *const UI = R"(<?xml version="1.0" encoding="UTF-8"?>
<interface>
  <requires lib="gtk+" version="2.16"/>
  <object class="GtkWindow" id="window1">
    <property name="title" translatable="yes">Window title</property>
    <child>
      <object class="GtkButton" id="button1">
        <property name="label" translatable="yes">Press me</property>
        <signal name="clicked" handler="on_button1_clicked"/>
      </object>
    </child>
  </object>
</interface>
)";

std::string Bas(const std::string &text) {
  return "' a module\nDIM AS STRING s = __(\"" + text + "\")\nPRINT gettext(\"" + text +
         " again\")\n";
}

// msgcat reads the file: its exit code, and what it printed.
kt::RunResult Msgcat(const std::string &pot) {
  gchar *exe = g_find_program_in_path("msgcat");
  std::string path = exe ? exe : "msgcat";
  g_free(exe);
  return kt::Run(path, kt::RunOptions::Args({pot}));
}

bool HasMsgid(const std::string &pot, const std::string &id) {
  return pot.find("\nmsgid \"" + id + "\"\n") != std::string::npos;
}

// The hidden temporary files of this process in a folder.
std::vector<std::string> Temporaries(const std::string &dir) {
  std::vector<std::string> found;
  const std::string mark = ".kestrelgen-" + std::to_string(getpid()) + "-";
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (std::string(e->d_name).find(mark) != std::string::npos) found.push_back(e->d_name);
    closedir(d);
  }
  return found;
}

// A stand-in xgettext: a shell script in bin, first on PATH while the
// returned variable lives.
std::unique_ptr<kt::EnvVar> StandIn(const kt::TempDir &bin, const std::string &script) {
  kt::WriteFile(bin / "xgettext", "#!/bin/sh\n" + script);
  EXPECT_EQ(chmod((bin / "xgettext").c_str(), 0755), 0);
  return std::make_unique<kt::EnvVar>("PATH", bin.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
}

// While set, a write through a stream open on one of the hidden temporary
// files of the template (the charset fix-up) is cut: half of its bytes are
// written and the disk is full. The definition of fwrite below stands in
// front of the C library's for the whole test program; every other stream
// goes to the real one.
bool g_cutTemplateWrites = false;

bool TemporaryTemplate(FILE *f) {
  char link[64], name[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(f));
  const ssize_t n = readlink(link, name, sizeof name - 1);
  if (n <= 0) return false;
  const std::string path(name, static_cast<size_t>(n));
  return path.find(".kestrelgen-") != std::string::npos;
}

} // namespace

extern "C" size_t fwrite(const void *data, size_t size, size_t count, FILE *f) {
  using Fwrite = size_t (*)(const void *, size_t, size_t, FILE *);
  static const Fwrite real = reinterpret_cast<Fwrite>(dlsym(RTLD_NEXT, "fwrite"));
  if (g_cutTemplateWrites && size == 1 && count > 1 && TemporaryTemplate(f)) {
    const size_t done = real(data, 1, count / 2, f);
    errno = ENOSPC;
    return done;
  }
  return real(data, size, count, f);
}

class Template : public ProjectTest {
protected:
  void SetUp() override {
    ProjectTest::SetUp();
    kt::WriteFile(dir / "demo.ui", UI);
    kt::WriteFile(dir / "demo.bas", Bas("Main text"));
    kt::WriteFile(dir / "on_button1_clicked.bas", Bas("Callback text"));
  }
  std::string Pot() { return kt::ReadFile(dir / "demo.pot"); }
};

TEST_F(Template, HoldsTheStringsOfSourcesAndGuiXml) {
  APP.GENI18N();
  const std::string log = Log();
  ASSERT_TRUE(kt::Exists(dir / "demo.pot")) << log;
  kt::RunResult check = Msgcat(dir / "demo.pot");
  EXPECT_EQ(check.exitCode, 0) << check.output;
  const std::string pot = Pot();
  for (const char *id : {"Main text", "Main text again", "Callback text", "Window title", "Press me"})
    EXPECT_TRUE(HasMsgid(pot, id)) << id << "\n" << pot;
  EXPECT_NE(pot.find("\"Project-Id-Version: demo 1.2\\n\""), std::string::npos) << pot;
  EXPECT_NE(pot.find("\"Report-Msgid-Bugs-To: jo@example.org\\n\""), std::string::npos);
  EXPECT_NE(pot.find("# Copyright (C) YEAR Jo Author\n"), std::string::npos);

  // No header file: xgettext is not run for it, and that is no failure.
  EXPECT_EQ(log.rfind("\nGenerating .pot file for I18N\n\nFolder " + dir.path() +
                          "\nxgettext(*.bi) >> no such files\nxgettext(*.bas) >> Done!\n",
                      0),
            0u)
      << log;
  EXPECT_NE(log.find("\nxgettext(*.bas) >> Done!\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nxgettext(*.ui) >> Done!\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;
  EXPECT_FALSE(APP.FAILED);
  EXPECT_EQ(CURRENTFOLDER(), dir.path());
}

// Without an e-mail address, reports of a text go to the web site.
TEST_F(Template, ReportsGoToTheWebSiteWithoutAnAddress) {
  APP.PROJECT.MAIL.clear();
  APP.PROJECT.WEBS = "https://example.org/demo";
  APP.GENI18N();
  EXPECT_NE(Pot().find("\"Report-Msgid-Bugs-To: https://example.org/demo\\n\""), std::string::npos) << Log();
  EXPECT_FALSE(APP.FAILED) << Log();
}

TEST_F(Template, ASecondRunReplacesTheTemplate) {
  kt::WriteFile(dir / "demo.pot", "msgid \"Stale\"\nmsgstr \"\"\n");
  APP.GENI18N();
  EXPECT_FALSE(HasMsgid(Pot(), "Stale"));
  kt::WriteFile(dir / "demo.bas", Bas("New text"));
  APP.GENI18N();
  const std::string pot = Pot();
  EXPECT_TRUE(HasMsgid(pot, "New text")) << pot;
  EXPECT_FALSE(HasMsgid(pot, "Main text")) << pot;
  EXPECT_TRUE(HasMsgid(pot, "Window title"));
  EXPECT_EQ(Msgcat(dir / "demo.pot").exitCode, 0);
  EXPECT_FALSE(APP.FAILED);
}

TEST_F(Template, HeadersAndDashNamesAreRead) {
  kt::WriteFile(dir / "demo.bi", Bas("Header text"));
  kt::WriteFile(dir / "-d.bas", Bas("Dash text")); // not an option of xgettext
  APP.GENI18N();
  const std::string pot = Pot();
  EXPECT_NE(Log().find("xgettext(*.bi) >> Done!\n"), std::string::npos) << Log();
  for (const char *id : {"Header text", "Dash text", "Main text", "Press me"})
    EXPECT_TRUE(HasMsgid(pot, id)) << id << "\n" << Log();
  EXPECT_FALSE(APP.FAILED);
}

TEST_F(Template, KeltoFolderRunEndsUpInTheProjectFolder) {
  APP.PROJECT.FLAGS |= KELTO_FOLDER;
  ASSERT_EQ(rename((dir / "on_button1_clicked.bas").c_str(), (dir / "k.tmp").c_str()), 0);
  kt::MakeDirs(dir / "kelto");
  ASSERT_EQ(rename((dir / "k.tmp").c_str(), (dir / "kelto/on_button1_clicked.bas").c_str()), 0);
  kt::WriteFile(dir / "kelto/demo_kelto.bas", Bas("Kelto text"));
  APP.GENI18N();
  const std::string log = Log();
  EXPECT_EQ(log.rfind("\nGenerating .pot file for I18N\n\nFolder " + dir.path() +
                          "/kelto\nxgettext(*.bas) >> Done!\nFolder " + dir.path() + "\n",
                      0),
            0u)
      << log;
  EXPECT_FALSE(kt::Exists(dir / "kelto/demo.pot"));
  const std::string pot = Pot();
  for (const char *id : {"Kelto text", "Callback text", "Main text", "Window title"})
    EXPECT_TRUE(HasMsgid(pot, id)) << id << "\n" << pot;
  EXPECT_FALSE(APP.FAILED);
}

// A run that cannot read every source gives no template: the old one stays
// as it was, and the run fails in red.
TEST_F(Template, MissingKeltoFolderKeepsTheOldTemplateAndFails) {
  kt::WriteFile(dir / "demo.pot", "old");
  APP.PROJECT.FLAGS |= KELTO_FOLDER;
  APP.GENI18N();
  const std::string log = Log();
  EXPECT_NE(log.find("Cannot open folder " + dir.path() + "/kelto: No such file or directory\nFolder " + dir.path() + "\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\nxgettext(*.ui) >> Done!\n"), std::string::npos) << log;
  const std::string end = "\nError: Template incomplete, not written: " + dir.path() + "/demo.pot!\n";
  ASSERT_GE(log.size(), end.size());
  EXPECT_EQ(log.substr(log.size() - end.size()), end) << log;
  EXPECT_EQ(Pot(), "old");
  EXPECT_TRUE(Temporaries(dir.path()).empty());
  EXPECT_FALSE(kt::Exists(dir.path() + "/../demo.pot"));
  EXPECT_TRUE(APP.FAILED);
}

TEST_F(Template, PackageDataPassUnchanged) {
  APP.PROJECT.AUTH = "Jo \"Q\" O'Neil; $(touch pwned) * `id`";
  APP.PROJECT.VERS = "1.2 beta";
  APP.GENI18N();
  const std::string pot = Pot();
  EXPECT_NE(pot.find("# Copyright (C) YEAR Jo \"Q\" O'Neil; $(touch pwned) * `id`\n"),
            std::string::npos)
      << pot;
  EXPECT_NE(pot.find("\"Project-Id-Version: demo 1.2 beta\\n\""), std::string::npos) << pot;
  EXPECT_FALSE(kt::Exists(dir / "pwned"));
  EXPECT_EQ(Msgcat(dir / "demo.pot").exitCode, 0);
}

// The old template is kept until the new one is complete: one that cannot
// be replaced stays as it was, the new one is dropped, and the run fails.
// The file system refuses the replacement in two ways: the immutable
// attribute (as root, where the file system has it) and, for any user, a
// folder of that name (a file is never renamed over a folder).
TEST_F(Template, OldTemplateThatCannotBeReplacedStaysAndTheRunFails) {
  for (const bool immutable : {true, false}) {
    SCOPED_TRACE(immutable ? "immutable" : "a folder");
    const size_t from = Log().size();
    APP.FAILED = false;
    if (immutable) {
      kt::WriteFile(dir / "demo.pot", "old");
      int fd = open((dir / "demo.pot").c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      int flags = 0;
      bool locked = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
      flags |= FS_IMMUTABLE_FL;
      locked = locked && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
      if (locked) APP.GENI18N();
      flags &= ~FS_IMMUTABLE_FL;
      if (locked) ioctl(fd, FS_IOC_SETFLAGS, &flags);
      close(fd);
      const std::string pot = Pot();
      unlink((dir / "demo.pot").c_str());
      if (!locked) continue; // not here: the other way only
      EXPECT_EQ(pot, "old");
    } else {
      kt::MakeDirs(dir / "demo.pot");
      kt::WriteFile(dir / "demo.pot/old", "old");
      APP.GENI18N();
      EXPECT_EQ(kt::ListDir(dir / "demo.pot"), std::vector<std::string>{"old"});
      EXPECT_EQ(kt::ReadFile(dir / "demo.pot/old"), "old");
    }
    const std::string log = Log().substr(from);
    EXPECT_NE(log.find("\nxgettext(*.ui) >> Done!\n"), std::string::npos) << log;
    const std::string end = "\nError: Can't write to: " + dir.path() + "/demo.pot!\n";
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(log.substr(log.size() - end.size()), end) << log;
    EXPECT_TRUE(Temporaries(dir.path()).empty());
    EXPECT_TRUE(APP.FAILED);
  }
}

// A folder where no file can be made: nothing is run, nothing changes.
TEST_F(Template, FolderWithoutRoomForTheNewTemplateStopsTheRun) {
  kt::WriteFile(dir / "demo.pot", "old");
  APP.PROJECT.PATH = dir / "gone";
  APP.GENI18N();
  EXPECT_EQ(Log(), "\nGenerating .pot file for I18N\n\nError: Can't write to: " + dir.path() +
                       "/gone/demo.pot: No such file or directory\n");
  EXPECT_EQ(Pot(), "old");
  EXPECT_TRUE(APP.FAILED);
}

TEST_F(Template, MissingXgettextIsReportedAndFails) {
  // Without a template, and with an old one, which stays.
  for (const char *old : {"", "old"}) {
    SCOPED_TRACE(old);
    if (*old) kt::WriteFile(dir / "demo.pot", old);
    const size_t from = Log().size();
    {
      kt::EnvVar path("PATH", dir / "nothing-here");
      APP.FAILED = false;
      APP.GENI18N();
    }
    const std::string log = Log().substr(from);
    EXPECT_NE(log.find("xgettext(*.bi) >> no such files\n"), std::string::npos) << log;
    for (const char *pattern : {"*.bas", "*.ui"})
      EXPECT_NE(log.find(std::string("xgettext(") + pattern + ") >> Error: Can't run!\n"),
                std::string::npos)
          << log;
    EXPECT_NE(log.find("\nError: Template incomplete, not written: " + dir.path() + "/demo.pot!\n"),
              std::string::npos)
        << log;
    if (*old) EXPECT_EQ(Pot(), old);
    else EXPECT_FALSE(kt::Exists(dir / "demo.pot"));
    EXPECT_TRUE(Temporaries(dir.path()).empty());
    EXPECT_TRUE(APP.FAILED);
  }
}

// The argument vectors, watched through a stand-in xgettext on PATH that
// writes down each run (folder, then one argument a line), fails for a file
// that is missing and otherwise leaves an empty template.
TEST_F(Template, ArgumentGroupsAndMergeFlagPerRun) {
  kt::TempDir bin;
  const auto path = StandIn(bin, "{ echo \"@ $(pwd -P)\"; for a in \"$@\"; do echo \"$a\"; done; } >> \"" +
                                     bin / "runs" + "\"\n"
                                     "out=\n"
                                     "for a in \"$@\"; do\n"
                                     "  case \"$a\" in --output=*) out=${a#--output=};; -*) ;; *) [ -f \"$a\" ] || exit 1;; esac\n"
                                     "done\n"
                                     ": > \"$out\"\n");
  char *real = realpath(dir.path().c_str(), nullptr);
  const std::string here = real ? real : dir.path();
  std::free(real);

  // The runs write into one hidden temporary file of this process beside the
  // template (the kelto folder's run by its full name); its random part is
  // shown as TMP.
  const std::string mark = ".demo.pot.kestrelgen-" + std::to_string(getpid()) + "-";
  auto runs = [&] {
    std::string all = kt::ReadFile(bin / "runs"), tmp;
    for (size_t at = all.find("--output="); at != std::string::npos; at = all.find("--output=", at + 1)) {
      const size_t from = at + 9, end = all.find('\n', from);
      const std::string value = all.substr(from, end - from);
      const size_t name = value.rfind('/') + 1; // 0 without a folder
      EXPECT_EQ(value.compare(name, mark.size(), mark), 0) << value;
      EXPECT_EQ(value.size() - name, mark.size() + 6) << value;
      if (tmp.empty()) tmp = value.substr(name);
      EXPECT_EQ(value.substr(name), tmp) << "one temporary file for all runs";
      all.replace(from + name, end - from - name, "TMP");
    }
    return all;
  };
  const std::string sources0 =
      "--no-wrap\n--from-code=utf-8\n--keyword=\n--keyword=__\n"
      "--keyword=gettext\n--keyword=dgettext:2\n--keyword=dcgettext:2\n--keyword=ngettext:1,2\n"
      "--keyword=dngettext:2,3\n--keyword=dcngettext:2,3\n--keyword=gettext_noop\n"
      "--keyword=pgettext:1c,2\n--keyword=dpgettext:2c,3\n--keyword=dcpgettext:2c,3\n"
      "--keyword=npgettext:1c,2,3\n--keyword=dnpgettext:2c,3,4\n--keyword=dcnpgettext:2c,3,4\n"
      "--language=awk\n";
  // The package data in every run, so that no run leaves a header field
  // empty.
  const std::string package = "--package-name=demo\n"
                              "--package-version=1.2\n--msgid-bugs-address=jo@example.org\n"
                              "--copyright-holder=Jo \"Q\" O'Neil\n";
  const std::string sources = "--output=TMP\n" + sources0 + package;
  const std::string gui = "--output=TMP\n--no-wrap\n--from-code=utf-8\n" + package + "--language=Glade\n";
  APP.PROJECT.AUTH = "Jo \"Q\" O'Neil";

  // No header: no run for it, and the sources make the template.
  APP.GENI18N();
  EXPECT_EQ(runs(),
            "@ " + here + "\n" + sources + "--force-po\ndemo.bas\non_button1_clicked.bas\n" +
            "@ " + here + "\n" + gui + "--join-existing\ndemo.ui\n");
  // A terminal run adds nothing of its own to the failed run's line.
  EXPECT_EQ(Log(), "\nGenerating .pot file for I18N\n\nFolder " + dir.path() +
                       "\nxgettext(*.bi) >> no such files\nxgettext(*.bas) >> Done!\nxgettext(*.ui) >> Done!\n");

  // The kelto folder comes first and makes the template; the rest merge.
  unlink((bin / "runs").c_str());
  APP.PROJECT.FLAGS |= KELTO_FOLDER;
  kt::MakeDirs(dir / "kelto");
  ASSERT_EQ(rename((dir / "on_button1_clicked.bas").c_str(),
                   (dir / "kelto/on_button1_clicked.bas").c_str()),
            0);
  APP.GENI18N();
  EXPECT_EQ(runs(),
            "@ " + here + "/kelto\n--output=" + dir.path() + "/TMP\n" + sources0 + package +
            "--force-po\non_button1_clicked.bas\n" +
            "@ " + here + "\n" + sources + "--join-existing\ndemo.bas\n" +
            "@ " + here + "\n" + gui + "--join-existing\ndemo.ui\n");
  EXPECT_TRUE(kt::Exists(dir / "demo.pot"));
  EXPECT_FALSE(kt::Exists(dir / "kelto/demo.pot"));
  EXPECT_TRUE(Temporaries(dir.path()).empty());
  EXPECT_TRUE(Temporaries(dir / "kelto").empty());
  EXPECT_FALSE(APP.FAILED) << Log();
}

// A run of xgettext that fails on one file (a stand-in on PATH that fails
// when that file is among its arguments and otherwise leaves a template):
// the old template stays, the run says so and fails.
TEST_F(Template, AFailedRunOnOneFileKeepsTheOldTemplate) {
  kt::TempDir bin;
  const auto path = StandIn(bin, "out=\n"
                                 "for a in \"$@\"; do\n"
                                 "  case \"$a\" in --output=*) out=${a#--output=};; \"$KESTRELGEN_FAIL_ON\") exit 1;; esac\n"
                                 "done\n"
                                 "echo 'msgid \"\"' >> \"$out\"\n");
  kt::MakeDirs(dir / "kelto");
  kt::WriteFile(dir / "kelto/on_kelto.bas", Bas("Kelto text"));
  kt::WriteFile(dir / "demo.bi", Bas("Header text"));
  for (const char *file : {"", "demo.bas", "on_button1_clicked.bas", "demo.bi", "demo.ui", "on_kelto.bas"}) {
    SCOPED_TRACE(file);
    kt::EnvVar fail("KESTRELGEN_FAIL_ON", std::string(file));
    APP.PROJECT.FLAGS |= KELTO_FOLDER;
    kt::WriteFile(dir / "demo.pot", "old");
    APP.FAILED = false;
    const size_t from = Log().size();
    APP.GENI18N();
    const std::string log = Log().substr(from);
    const bool incomplete = log.find("Error: Template incomplete, not written: " + dir.path() + "/demo.pot!\n") !=
                            std::string::npos;
    EXPECT_EQ(incomplete, *file != 0) << log;
    EXPECT_EQ(APP.FAILED, *file != 0) << log;
    EXPECT_EQ(Pot() == "old", *file != 0) << log;
    EXPECT_TRUE(Temporaries(dir.path()).empty());
    EXPECT_TRUE(Temporaries(dir / "kelto").empty());
  }
}

// The template that xgettext made gets its charset by a rewrite of the new
// file; when that write is cut, the new template is not taken: the old one
// stays, the failure is named with the template, and the run fails.
TEST_F(Template, ACutWriteOfTheCharsetKeepsTheOldTemplate) {
  kt::WriteFile(dir / "demo.pot", "old");
  APP.FAILED = false;
  const size_t from = Log().size();
  g_cutTemplateWrites = true;
  APP.GENI18N();
  g_cutTemplateWrites = false;
  const std::string log = Log().substr(from);
  EXPECT_EQ(Pot(), "old") << log;
  EXPECT_TRUE(APP.FAILED) << log;
  EXPECT_NE(log.find("demo.pot: " + std::string(std::strerror(ENOSPC))), std::string::npos) << log;
  EXPECT_TRUE(Temporaries(dir.path()).empty());
  // Without the cut the same run takes the new template, with its charset.
  APP.FAILED = false;
  APP.GENI18N();
  EXPECT_FALSE(APP.FAILED) << Log().substr(from);
  EXPECT_NE(Pot().find("charset=UTF-8\\n"), std::string::npos) << Pot();
}

// An xgettext that fails without a word still gets its failure named on the
// line of its run in a terminal run; one that complains has its complaint
// shown there instead.
TEST_F(Template, AFailedRunIsNamedAlsoWhenXgettextSaysNothing) {
  kt::TempDir bin;
  const auto path = StandIn(bin, "[ -n \"$KESTRELGEN_SAY\" ] && echo \"$KESTRELGEN_SAY\" >&2\nexit 1\n");
  for (const char *say : {"", "xgettext: the disk is on fire"}) {
    SCOPED_TRACE(say);
    kt::EnvVar said("KESTRELGEN_SAY", say);
    APP.FAILED = false;
    const size_t from = Log().size();
    APP.GENI18N();
    const std::string log = Log().substr(from);
    EXPECT_TRUE(APP.FAILED) << log;
    for (const char *pattern : {"*.bas", "*.ui"}) {
      const std::string head = std::string("xgettext(") + pattern + ")";
      const size_t at = log.find(head);
      ASSERT_NE(at, std::string::npos) << log;
      const std::string line = log.substr(at, log.find('\n', at) - at);
      EXPECT_EQ(line.find("Can't run") != std::string::npos, !*say) << log;
    }
    if (*say) {
      EXPECT_NE(log.find(say), std::string::npos) << log;
    }
  }
}

// In a window run the result goes into the message view, followed by what
// xgettext said.
TEST_F(Template, WindowRunShowsTheResultInTheMessageView) {
  GtkTextBuffer *buf = gtk_text_buffer_new(nullptr);
  gtk_text_buffer_create_tag(buf, "red_fg", "foreground", "red", nullptr);
  gtk_text_buffer_create_tag(buf, "blue_fg", "foreground", "blue", nullptr);
  APP.TEXTBUF = buf;
  APP.UIFLAGS = WINDOW;
  gtk_text_buffer_get_iter_at_offset(buf, VIEWITER(APP), 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  std::string merge = "--force-po";
  const std::vector<std::string> args{"--output=demo.pot", "--language=Glade"};
  EXPECT_NE(APP.XGET(args, "*.bi", merge), 0);
  EXPECT_EQ(merge, "--force-po");
  EXPECT_EQ(APP.XGET(args, "*.ui", merge), 0);
  EXPECT_EQ(merge, "--join-existing");
  GtkTextIter a, b;
  gtk_text_buffer_get_bounds(buf, &a, &b);
  gchar *text = gtk_text_buffer_get_text(buf, &a, &b, FALSE);
  const std::string shown = text;
  g_free(text);
  APP.TEXTBUF = nullptr;
  g_object_unref(buf);
  EXPECT_EQ(shown.rfind("xgettext(*.bi) >> no such files\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("\nxgettext(*.ui) >> Done!\n"), std::string::npos) << shown;
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(HasMsgid(Pot(), "Window title"));
}
