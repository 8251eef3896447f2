// cleanup_fixture.h: a project filled by hand for the tests of the clean-up
// and the translation template: a temporary project folder, the terminal log
// caught in memory, and answers for the prompts from a pipe.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Kestrelgen.h"
#include "testsupport.h"

class ProjectTest : public ::testing::Test {
protected:
  kt::ReachableTemp reachable; // for the cases run as an ordinary user
  kt::TempDir dir;

  void SetUp() override {
    here_ = CURRENTFOLDER();
    out_ = open_memstream(&buf_, &len_);
    APP.TERMOUT = out_;
    APP.TERMERR = out_;
    APP.COLOURS = false;
    APP.UIFLAGS = TERMINAL;
    APP.FAILED = false;
    XMLDATA &p = APP.PROJECT;
    p.UI = &APP;
    p.NAME = "demo";
    p.EXT = ".ui";
    p.PATH = dir.path();
    p.FLAGS = XML_VALID;
    p.AUTH = "Jo Author";
    p.MAIL = "jo@example.org";
    p.VERS = "1.2";
    p.HANDLERS = std::make_unique<REPDATA>();
  }

  void TearDown() override {
    if (savedIn_ >= 0) {
      dup2(savedIn_, 0);
      close(savedIn_);
    }
    std::fclose(out_);
    std::free(buf_);
    APP.TERMOUT = stdout;
    APP.TERMERR = stderr;
    APP.UIFLAGS = 0;
    APP.FAILED = false;
    XMLDATA &p = APP.PROJECT;
    p.NAME = p.EXT = p.PATH = p.AUTH = p.MAIL = p.VERS = "";
    p.FLAGS = 0;
    p.HANDLERS.reset();
    EXPECT_EQ(chdir(here_.c_str()), 0);
  }

  void Handlers(const std::vector<std::string> &names) {
    for (const std::string &n : names) APP.PROJECT.HANDLERS->ADD(n, INT4(0), 0);
  }

  // What the log holds so far (no colours).
  std::string Log() {
    std::fflush(out_);
    return std::string(buf_, len_);
  }

  // The prompts read these keys; after them the input ends (Cancel).
  void Answers(const std::string &keys) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(fds[1]);
    if (savedIn_ < 0) savedIn_ = dup(0);
    dup2(fds[0], 0);
    close(fds[0]);
  }

private:
  std::string here_;
  FILE *out_ = nullptr;
  char *buf_ = nullptr;
  size_t len_ = 0;
  int savedIn_ = -1;
};
