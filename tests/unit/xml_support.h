// xml_support.h: a private application object for the tests of the project
// model: its terminal output captured in memory (optionally with colour
// escapes), two empty signal catalogues, and the current folder restored.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Kestrelgen.h"
#include "testsupport.h"

namespace xt {

const std::string BLUE = "\x1b[96m";
const std::string RED = "\x1b[91m";
const std::string PLAIN = "\x1b[39m";

class Session {
public:
  explicit Session(bool colours = false) : cwd_(CURRENTFOLDER()) {
    out_ = open_memstream(&buf_, &len_);
    ui.TERMOUT = out_;
    ui.TERMERR = out_;
    ui.COLOURS = colours;
    ui.ERRCOLOURS = colours;
    ui.UIFLAGS = TERMINAL;
    ui.SIG2 = std::make_unique<SIGDATA>();
    ui.SIG3 = std::make_unique<SIGDATA>();
    ui.PROJECT.UI = &ui;
  }
  ~Session() {
    std::fclose(out_);
    std::free(buf_);
    if (chdir(cwd_.c_str()) != 0) std::abort();
  }
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  XMLDATA &P() { return ui.PROJECT; }
  // Give both catalogues the class files of data/ (the main window's
  // classes and the GTK version of a design follow them).
  void RealClasses() {
    ASSERT_TRUE(ui.SIG2->READCLASSES(std::string(KESTRELGEN_SOURCE_DIR) + "/data/Classes2.def"));
    ASSERT_TRUE(ui.SIG3->READCLASSES(std::string(KESTRELGEN_SOURCE_DIR) + "/data/Classes3.def"));
  }
  // Everything printed since the last call.
  std::string Take() {
    std::fflush(out_);
    std::string s(buf_ + taken_, len_ - taken_);
    taken_ = len_;
    return s;
  }
  // Load a GUI-XML file (INIT) and return what the load printed.
  std::string Load(const std::string &path) {
    Take();
    ui.PROJECT.INIT(path, &ui);
    return Take();
  }

  USERINT ui;

private:
  std::string cwd_;
  char *buf_ = nullptr;
  size_t len_ = 0;
  size_t taken_ = 0;
  FILE *out_ = nullptr;
};

// A session with a fresh project folder, which is also the start folder.
class LoadSession : public Session {
public:
  explicit LoadSession(bool colours = false) : Session(colours) { ui.STARTDIR = dir.path(); }
  void Write(const std::string &name, const std::string &text) { kt::WriteFile(dir / name, text); }
  // Load dir/name and return what the load printed.
  std::string LoadFile(const std::string &name) { return Load(dir / name); }
  kt::TempDir dir;
};

// A catalogue of data/ (Signals2.def, Signals3.def) with its class file, as
// the program reads it (its messages dropped).
inline std::unique_ptr<SIGDATA> RealCatalogue(const std::string &file) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *sink = open_memstream(&buf, &len);
  FILE *old = APP.TERMOUT;
  const uint32_t flags = APP.UIFLAGS;
  APP.TERMOUT = sink;
  APP.UIFLAGS = TERMINAL;
  const std::string here = CURRENTFOLDER();
  if (chdir(KESTRELGEN_SOURCE_DIR "/data") != 0) std::abort();
  auto sig = std::make_unique<SIGDATA>(APP, file);
  if (chdir(here.c_str()) != 0) std::abort();
  APP.TERMOUT = old;
  APP.UIFLAGS = flags;
  std::fclose(sink);
  std::free(buf);
  return sig;
}

// The ids of a packed id list, joined by ",".
inline std::string Ids(const std::string &packed) {
  std::string r;
  IDFOREACH(packed, [&](const std::string &id) { r += (r.empty() ? "" : ",") + id; });
  return r;
}

// The handler names of a handler list, joined by ",".
inline std::string Keys(const REPDATA &list) {
  std::string r;
  list.FOREACH([&](std::string &k) {
    r += (r.empty() ? "" : ",") + k;
    return 0;
  });
  return r;
}

} // namespace xt
