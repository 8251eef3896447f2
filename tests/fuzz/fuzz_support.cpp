// fuzz_support.cpp: the working folder, the prepared application object and
// the text helpers of the fuzz targets.
#include "fuzz_support.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace fz {

namespace {

// The current folder is read at the first call and kept, so that call has to come before any
// chdir; MakeWork sees to it.
std::string &HomeFolder() {
  static std::string home = CURRENTFOLDER();
  return home;
}

// Works depth first, as rmdir takes only an empty folder. lstat makes a symbolic link count as a
// link: it is unlinked and its target stays untouched. A missing path is no error.
void RemoveTree(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    // A run may leave a folder without read or search permission; its owner gets both back so that
    // it can be listed and emptied.
    chmod(path.c_str(), 0700);
    if (DIR *d = opendir(path.c_str())) {
      while (dirent *e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") RemoveTree(path + "/" + n);
      }
      closedir(d);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// Folders of earlier fuzz processes that ended without cleaning up (a crash
// ends with abort): their process is gone.
void RemoveStale(const std::string &base) {
  DIR *d = opendir(base.c_str());
  if (!d) return;
  const std::string prefix = "kestrelgen-fuzz-";
  while (dirent *e = readdir(d)) {
    const std::string n = e->d_name;
    if (n.compare(0, prefix.size(), prefix) != 0) continue;
    // "kestrelgen-fuzz-4711" gives 4711; a rest that is no number gives 0 and the folder is left
    // alone.
    const long pid = std::strtol(n.c_str() + prefix.size(), nullptr, 10);
    // Signal 0 only asks whether the process exists. Another error, such as EPERM for another
    // user's live process, keeps the folder.
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      RemoveTree(base + "/" + n);
  }
  closedir(d);
}

std::string MakeWork() {
  HomeFolder();
  std::string base = "/dev/shm";
  if (access(base.c_str(), W_OK) != 0) {
    const char *t = std::getenv("TMPDIR");
    base = t && *t ? t : "/tmp";
  }
  RemoveStale(base);
  const std::string dir = base + "/kestrelgen-fuzz-" + std::to_string(getpid());
  // RemoveStale keeps a folder with this process's own number, since that process is alive; a
  // leftover under a reused number would make mkdir fail.
  RemoveTree(dir);
  if (mkdir(dir.c_str(), 0700) != 0) {
    std::perror(dir.c_str());
    std::abort();
  }
  std::atexit([] { RemoveTree(Work()); });
  return dir;
}

// The log of APP for the current run.
FILE *g_out = nullptr;
// open_memstream owns both values while the stream is open and brings them up to date at fflush or
// fclose; the buffer is freed here after the close.
char *g_buf = nullptr;
size_t g_len = 0;

void Catalogues() {
  static bool done = false;
  if (done) return;
  done = true;
  // Catches what the reading prints. Its destructor points APP at stdout and stderr, so Begin sets
  // its own log stream after this call.
  Sink quiet(APP);
  // The catalogue names below are relative, so the data folder has to be current while they are
  // read.
  if (chdir(Source("data").c_str()) != 0) Fail(__FILE__, __LINE__, "no data folder");
  APP.SIG2 = std::make_unique<SIGDATA>(APP, "Signals2.def");
  APP.SIG3 = std::make_unique<SIGDATA>(APP, "Signals3.def");
  if (APP.SIG2->AZ() == 0 || APP.SIG3->AZ() == 0) Fail(__FILE__, __LINE__, "empty catalogues");
  ERRMARK = "#ERROR Kestrelgen: insert code!";
  Home();
}

} // namespace

void Fail(const char *file, int line, const std::string &what) {
  // abort need not write out buffered streams, so pending output is flushed first.
  std::fflush(nullptr);
  std::fprintf(stderr, "\n==== fuzz check failed at %s:%d\n%s\n", file, line, what.c_str());
  std::abort();
}

const std::string &Work() {
  static const std::string dir = MakeWork();
  return dir;
}

void Clean() {
  const std::string &w = Work();
  if (DIR *d = opendir(w.c_str())) {
    while (dirent *e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") RemoveTree(w + "/" + n);
    }
    closedir(d);
  }
  if (chdir(w.c_str()) != 0) Fail(__FILE__, __LINE__, "cannot enter " + w);
}

void Put(const std::string &name, const std::string &data) {
  const std::string path = Work() + "/" + name;
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) Fail(__FILE__, __LINE__, "cannot create " + path);
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // Buffered data may fail to reach the file only at the close, so both results count; fclose
  // stands first to run even after a short write.
  if (std::fclose(f) != 0 || !ok) Fail(__FILE__, __LINE__, "cannot write " + path);
}

void MkDir(const std::string &name) {
  const std::string path = Work() + "/" + name;
  // A folder that already exists is accepted. Parents are not created: "a/b" needs "a" first.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) Fail(__FILE__, __LINE__, "cannot create " + path);
}

std::string Get(const std::string &name) {
  std::string data;
  READFILE(Work() + "/" + name, data);
  return data;
}

std::vector<std::string> List(const std::string &folder) {
  std::vector<std::string> names;
  const std::string dir = folder.empty() ? Work() : Work() + "/" + folder;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  // readdir promises no order; sorting keeps results the same between runs.
  std::sort(names.begin(), names.end());
  return names;
}

void Home() {
  if (chdir(HomeFolder().c_str()) != 0) Fail(__FILE__, __LINE__, "cannot go home");
}

void ResetProject(XMLDATA &p) {
  p.PATH = p.NAME = p.EXT = p.XMLFILE = p.LINUXPATH = p.WINPATH = "";
  p.AUTH = p.MAIL = p.WEBS = p.DESC = p.VERS = p.TYPENAME = "";
  p.GTKVERSION = p.LICE = p.YEAR = "";
  p.MAINWINDOW = p.MAINWINDOWID = "";
  p.WIDGETS = p.WIDGETIDS = INT4(0) + '\x01';
  p.FLAGS = 0;
  p.HANDLERS = std::make_unique<REPDATA>();
  p.FORMAT = XMLFORMAT::BUILDER;
}

void Begin() {
  // Comes before Catalogues, which changes the folder: this records the start folder in time.
  Work();
  Catalogues();
  // Closing still writes to the buffer, so it is freed only afterwards.
  if (g_out) std::fclose(g_out);
  std::free(g_buf);
  g_buf = nullptr;
  g_len = 0;
  g_out = open_memstream(&g_buf, &g_len);
  APP.TERMOUT = g_out;
  APP.TERMERR = g_out;
  APP.COLOURS = false;
  APP.UIFLAGS = TERMINAL;
  APP.FAILED = false;
  APP.WINW = APP.WINH = 0;
  APP.STARTDIR = Work();
  APP.PROGDIR = Work();
  APP.SIG = nullptr;
  APP.LIZLIST = REPDATA();
  APP.PROJECT.UI = &APP;
  ResetProject(APP.PROJECT);
  CODEBUF.clear();
  Clean();
}

std::string Log() {
  // Needs an earlier Begin. Without the flush, buffer and length could lag behind what was
  // printed.
  std::fflush(g_out);
  return std::string(g_buf, g_len);
}

Sink::Sink(USERINT &ui) : ui_(ui) {
  out_ = open_memstream(&buf_, &len_);
  ui_.TERMOUT = out_;
  ui_.TERMERR = out_;
  ui_.COLOURS = false;
}

Sink::~Sink() {
  // The streams are set to the standard ones, not to those in use before the Sink, and ahead of
  // fclose so that ui_ never holds a closed stream.
  ui_.TERMOUT = stdout;
  ui_.TERMERR = stderr;
  std::fclose(out_);
  std::free(buf_);
}

std::string Sink::Text() {
  std::fflush(out_);
  return std::string(buf_, len_);
}

std::string Source(const std::string &relative) {
  return std::string(KESTRELGEN_SOURCE_DIR) + "/" + relative;
}

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  if (what.empty()) return 0;
  // Stepping by one finds overlaps: "aa" in "aaa" counts 2.
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

std::string Show(const std::string &s) {
  std::string r = "\"";
  // Unsigned, so that byte 0xE9 prints as \xE9 and not as a sign-extended negative number.
  for (unsigned char c : s) {
    if (c == '\\' || c == '"') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      r += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    }
  }
  return r + "\"";
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::string line;
  // Tells an unfinished last line from none: "a\n" gives one line, "a\n\nb" gives "a", "" and "b".
  bool open = false;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) {
    // A last line without LF loses its CR too, so a lone CR at the end gives an empty line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Keys(const REPDATA &list) {
  std::vector<std::string> keys;
  list.FOREACH([&](std::string &k) {
    keys.push_back(k);
    return 0;
  });
  return keys;
}

std::vector<std::string> Ids(const std::string &packed) {
  std::vector<std::string> ids;
  // IDFOREACH does the splitting, so the packed format is not decoded a second time here.
  IDFOREACH(packed, [&](const std::string &id) { ids.push_back(id); });
  return ids;
}

} // namespace fz
