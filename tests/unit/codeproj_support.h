// codeproj_support.h: the frame of the project-file writer tests: a fresh
// project folder as the current folder, a hand-filled project model, the
// message log captured in memory, and the tools that read the files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Kestrelgen.h"
#include "testsupport.h"

namespace projtest {

// The model of the project "demo" as a generation run leaves it.
inline void FILLDEMO(XMLDATA &p, const std::string &path) {
  p.PATH = path;
  p.NAME = "demo";
  p.EXT = ".ui";
  p.AUTH = "Jane Doe";
  p.MAIL = "jane@example.org";
  p.WEBS = "https://example.org/demo";
  p.DESC = "A small demo";
  p.VERS = "1.0";
  p.YEAR = "2024";
  p.LICE = "";
  p.FLAGS = XML_VALID;
}

// The model fields the writers read, copied (XMLDATA itself is not copyable).
inline void COPYMODEL(XMLDATA &to, const XMLDATA &from) {
  to.PATH = from.PATH;
  to.NAME = from.NAME;
  to.EXT = from.EXT;
  to.AUTH = from.AUTH;
  to.MAIL = from.MAIL;
  to.WEBS = from.WEBS;
  to.DESC = from.DESC;
  to.VERS = from.VERS;
  to.YEAR = from.YEAR;
  to.LICE = from.LICE;
  to.FLAGS = from.FLAGS;
}

// The licence catalogue holds one licence, "Test Licence 1.0", read from
// tests/fixtures/projfiles/data/Test.lic; the catalogue and the program folder
// are restored afterwards.
class ProjFiles : public ::testing::Test {
protected:
  kt::TempDir tmp;
  XMLDATA p;

  void SetUp() override {
    olddir_ = CURRENTFOLDER();
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    oldout_ = APP.TERMOUT;
    oldflags_ = APP.UIFLAGS;
    oldcolours_ = APP.COLOURS;
    oldfailed_ = APP.FAILED;
    COPYMODEL(oldmodel_, APP.PROJECT);
    log_ = open_memstream(&logbuf_, &loglen_);
    APP.TERMOUT = log_;
    APP.TERMERR = log_;
    APP.COLOURS = false;
    APP.FAILED = false;
    APP.UIFLAGS = TERMINAL;
    oldlist_ = APP.LIZLIST;
    oldprogdir_ = APP.PROGDIR;
    APP.LIZLIST = REPDATA();
    APP.LIZLIST.ADD("Test Licence 1.0", INT4(0) + "Test.lic", 0);
    APP.PROGDIR = kt::FixtureFile("projfiles");
    FILLDEMO(p, tmp.path());
  }

  void TearDown() override {
    APP.TERMOUT = oldout_;
    APP.TERMERR = stderr;
    APP.UIFLAGS = oldflags_;
    APP.COLOURS = oldcolours_;
    APP.FAILED = oldfailed_;
    COPYMODEL(APP.PROJECT, oldmodel_);
    APP.LIZLIST = oldlist_;
    APP.PROGDIR = oldprogdir_;
    std::fclose(log_);
    std::free(logbuf_);
    EXPECT_EQ(chdir(olddir_.c_str()), 0);
  }

  // What the message log received so far; the capture starts anew.
  std::string Log() {
    std::fflush(log_);
    std::string s(logbuf_, loglen_);
    std::rewind(log_);
    loglen_ = 0;
    return s;
  }

  // The contents of a file of the project folder.
  std::string File(const std::string &name) { return kt::ReadFile(tmp / name); }

private:
  std::string olddir_;
  FILE *oldout_ = nullptr;
  uint32_t oldflags_ = 0;
  bool oldcolours_ = false, oldfailed_ = false;
  XMLDATA oldmodel_;
  REPDATA oldlist_;
  std::string oldprogdir_;
  FILE *log_ = nullptr;
  char *logbuf_ = nullptr;
  size_t loglen_ = 0;
};

// Run a program found on the search path (with extra "NAME=value" entries
// in front of its environment), in folder cwd.
inline kt::RunResult RunTool(const std::vector<std::string> &cmd, const std::string &cwd,
                             const std::vector<std::string> &env = {}) {
  std::vector<std::string> args = {"-u", "MAKEFLAGS", "-u", "MFLAGS", "-u", "MAKELEVEL"};
  args.insert(args.end(), env.begin(), env.end());
  args.insert(args.end(), cmd.begin(), cmd.end());
  return kt::Run("/usr/bin/env", kt::RunOptions::Args(args, cwd));
}

} // namespace projtest
