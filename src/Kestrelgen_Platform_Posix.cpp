// Kestrelgen_Platform_Posix.cpp: Linux's side of the platform layer: the
// command line as given, termios for key prompts, stat for file identity,
// inotify for the watch, GLib's Unix signal sources for its end.
#include "Kestrelgen_Platform.h"

#include <glib-unix.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

std::vector<std::string> COMMANDLINE(int argc, char **argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  return args;
}

void CONSOLESETUP() {}

bool WINDOWAVAILABLE() { return true; }

bool DEFAULTSAPART() { return false; }

bool SAMEFILE(const std::string &a, const std::string &b, bool folders) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
         (!folders || S_ISDIR(sa.st_mode)) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string SPAWNPROGRAM(const std::string &name) { return name; }

bool SPAWNFINDS(const std::string &) { return true; }

int32_t EXITSTATUS(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

KEYINPUT::KEYINPUT() {
  if (!isatty(0)) return;
  auto *saved = new termios{};
  if (tcgetattr(0, saved) != 0) {
    delete saved;
    return;
  }
  SAVED = saved;
  tcflush(0, TCIFLUSH); // discard the key presses already waiting
  struct termios t = *saved;
  t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  RAWMODE = tcsetattr(0, TCSANOW, &t) == 0;
}

KEYINPUT::~KEYINPUT() {
  auto *saved = static_cast<termios *>(SAVED);
  if (RAWMODE) tcsetattr(0, TCSANOW, saved);
  delete saved;
}

int KEYINPUT::READ() {
  unsigned char c;
  for (;;) {
    ssize_t k = read(0, &c, 1);
    if (k == 1) return c;
    if (k < 0 && errno == EINTR) continue;
    return -1;
  }
}

struct FILEWATCH::STATE {
  std::string BASE;
  SAVED CALL;
  void *DATA;
  int NOTIFY = -1; // the inotify instance watching the folder
  guint SOURCE = 0;
};

namespace {

gboolean NOTIFIED(gint fd, GIOCondition, gpointer data) {
  // The file written and closed, or another file renamed over it (a new
  // file is written, then closed): the writer is done.
  auto &s = *static_cast<FILEWATCH::STATE *>(data);
  alignas(struct inotify_event) char buf[16384];
  bool due = false;
  for (;;) {
    const ssize_t k = read(fd, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= k;) {
      const auto *e = reinterpret_cast<const struct inotify_event *>(buf + at);
      if (e->len > 0 && s.BASE == e->name && (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))) due = true;
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
    }
  }
  if (due) s.CALL(s.DATA);
  return G_SOURCE_CONTINUE;
}

} // namespace

FILEWATCH::FILEWATCH(const std::string &folder, const std::string &base, SAVED saved, void *data)
    : S(new STATE{base, saved, data}) {
  S->NOTIFY = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ERROR = S->NOTIFY < 0 ? errno
          : inotify_add_watch(S->NOTIFY, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0
              ? errno
              : 0;
  if (!ERROR) S->SOURCE = g_unix_fd_add(S->NOTIFY, G_IO_IN, NOTIFIED, S);
}

FILEWATCH::~FILEWATCH() {
  if (S->SOURCE) g_source_remove(S->SOURCE);
  if (S->NOTIFY >= 0) close(S->NOTIFY);
  delete S;
}

STOPREQUESTS::STOPREQUESTS(GSourceFunc stop, gpointer data)
    : SOURCES{g_unix_signal_add(SIGINT, stop, data), g_unix_signal_add(SIGTERM, stop, data),
              g_unix_signal_add(SIGHUP, stop, data)},
      // Nothing reads the terminal; should anything try from the background
      // of a shell, it gets an error instead of stopping the watch.
      TTIN(signal(SIGTTIN, SIG_IGN)) {}

STOPREQUESTS::~STOPREQUESTS() {
  for (const guint s : SOURCES) g_source_remove(s);
  signal(SIGTTIN, TTIN);
}
