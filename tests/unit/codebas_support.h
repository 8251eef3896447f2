// codebas_support.h: a clean application object for the tests of the source
// writers: the log captured in memory, the project model reset, the licence
// list empty, the current folder restored afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Kestrelgen.h"
#include "testsupport.h"

namespace cbt {

inline void ResetProject(XMLDATA &p) {
  p.UI = &APP;
  p.PATH = p.NAME = p.EXT = p.LINUXPATH = p.WINPATH = "";
  p.AUTH = p.MAIL = p.WEBS = p.DESC = p.VERS = p.TYPENAME = "";
  p.GTKVERSION = p.LICE = p.YEAR = "";
  p.MAINWINDOW = p.MAINWINDOWID = p.REQUIRES = p.REQUIRESCLASS = "";
  p.MIXED2 = p.MIXED3 = p.MAINCLASS = "";
  p.MAINDESTROY = false;
  p.REFUSEDIDS.clear();
  p.REFUSEDCLASHES.clear();
  p.REFUSEDHANDLERS.clear();
  p.ROUTINES.clear();
  p.WIDGETS = p.WIDGETIDS = INT4(0) + '\x01';
  p.FLAGS = 0;
  p.HANDLERS = std::make_unique<REPDATA>();
  p.FORMAT = XMLFORMAT::BUILDER;
}

// The project demo of tests/fixtures/sources/demo.ui, copied into folder, as
// the model of APP holds it after a load with the given flags.
inline XMLDATA &DemoProject(const std::string &folder, uint32_t flags) {
  kt::CopyFile(kt::FixtureFile("sources/demo.ui"), folder + "/demo.ui");
  XMLDATA &p = APP.PROJECT;
  p.PATH = folder;
  p.NAME = "demo";
  p.EXT = ".ui";
  p.FLAGS = flags;
  return p;
}

// Fill ids into the packed lists: names with "_", spelled as given.
inline void SetIds(XMLDATA &p, const std::vector<std::string> &spelled) {
  p.WIDGETS = p.WIDGETIDS = INT4(0) + '\x01';
  for (const std::string &id : spelled) {
    std::string name = id;
    for (char &c : name)
      if (c == '-') c = '_';
    IDAPPEND(p.WIDGETS, name);
    IDAPPEND(p.WIDGETIDS, id);
  }
}

inline void AddHandler(XMLDATA &p, const std::string &name) {
  p.HANDLERS->ADD(name, INT4(0), 0);
}

class Env {
public:
  Env() : cwd_(CURRENTFOLDER()) {
    saved_out_ = APP.TERMOUT;
    saved_flags_ = APP.UIFLAGS;
    saved_progdir_ = APP.PROGDIR;
    saved_colours_ = APP.COLOURS;
    out_ = open_memstream(&buf_, &len_);
    APP.TERMOUT = out_;
    APP.TERMERR = out_;
    APP.UIFLAGS = TERMINAL;
    APP.COLOURS = false;
    APP.FAILED = false;
    APP.PROGDIR = KESTRELGEN_DIR; // the built program folder with data/
    APP.LIZLIST = REPDATA();
    ResetProject(APP.PROJECT);
    ERRMARK = "#ERROR Kestrelgen: insert code!";
    CODEBUF.clear();
  }
  ~Env() {
    if (chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd_;
    APP.TERMOUT = saved_out_;
    APP.TERMERR = stderr;
    APP.UIFLAGS = saved_flags_;
    APP.PROGDIR = saved_progdir_;
    APP.COLOURS = saved_colours_;
    APP.FAILED = false;
    std::fclose(out_);
    std::free(buf_);
    ResetProject(APP.PROJECT);
    APP.LIZLIST = REPDATA();
  }
  Env(const Env &) = delete;
  Env &operator=(const Env &) = delete;

  // The log written so far; Clear() starts it anew.
  std::string Log() {
    std::fflush(out_);
    return std::string(buf_, len_).substr(mark_);
  }
  void Clear() {
    std::fflush(out_);
    mark_ = len_;
  }
  // Enter a folder for the rest of the test.
  void Enter(const std::string &dir) { ASSERT_EQ(chdir(dir.c_str()), 0) << dir; }

private:
  std::string cwd_;
  FILE *saved_out_;
  uint32_t saved_flags_;
  std::string saved_progdir_;
  bool saved_colours_;
  FILE *out_ = nullptr;
  char *buf_ = nullptr;
  size_t len_ = 0;
  size_t mark_ = 0;
};

// Load the licence list from the data folder of the built program.
inline void LoadLicences() {
  std::string here = CURRENTFOLDER();
  ASSERT_EQ(chdir((std::string(KESTRELGEN_DIR) + "/data").c_str()), 0);
  APP.LOADLIZ();
  ASSERT_EQ(chdir(here.c_str()), 0);
}

} // namespace cbt
