/* faultshim.c: a library for LD_PRELOAD that watches the file calls a run
 * makes inside one folder tree and makes a chosen one fail, or kills the run
 * there. Only the process that loads it first is watched: the variables are
 * taken out of the environment at start, so programs it starts run plain.
 *
 *   KFAULT_ROOT=/abs/folder   calls on paths below it (or on descriptors
 *                             opened there) are counted, nothing else
 *   KFAULT_LOG=file           each counted call is appended: "kind name ok"
 *                             (ok: 1 when the call succeeded, else 0)
 *   KFAULT_FAIL=kind:k:errno  the k-th call of that kind fails with errno
 *   KFAULT_KILL=k             the k-th counted call of any kind is not made:
 *                             the process gets SIGKILL (a write first writes
 *                             half of its bytes)
 *   KFAULT_NOREPLACE=errno    every renameat2 with RENAME_NOREPLACE fails
 *                             with errno (EINVAL, ENOSYS), as on a file
 *                             system or kernel without it; not counted
 *
 * Kinds: open (open, openat, creat, fopen, mkstemp, mkostemp, opendir), write
 * (write, pwrite), fsync (fsync, fdatasync, syncfs), link (link, linkat,
 * symlink), rename (rename, renameat, renameat2), unlink (unlink, unlinkat,
 * remove, rmdir), mkdir (mkdir, mkdirat). */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

/* Bounds the tracked table. A descriptor of 4096 or above is neither marked nor looked up, so
   calls on it pass through uncounted. */
#define MAXFD 4096

/* Stays 0 until start() has read all its settings. While it is 0 the wrappers only pass calls on. */
static int active;
/* The process that ran start(). A forked child inherits active and the counters but has another
   pid, so its calls are not counted. */
static pid_t owner;
static char root[PATH_MAX];
static size_t rootlen;
static int logfd = -1;
static char failkind[16];
/* The call numbers are 1-based, since count() adds one before it compares; 0 means that no such
   point is set. */
static long failat, killat;
static int failerrno, noreplaceerrno;
static long counts[8];
static long total;
/* Indexed by descriptor: 1 when it was opened on a watched path. This is how write, fsync and the
   *at calls, which get no full path, are matched to the tree. */
static unsigned char tracked[MAXFD];

/* In the order of the enum below, which indexes both this table and counts. The strings are also
   what KFAULT_FAIL is compared with, so a new kind needs its place in both lists. */
static const char *const kinds[] = {"open", "write", "fsync", "link", "rename", "unlink", "mkdir"};
enum { K_OPEN, K_WRITE, K_FSYNC, K_LINK, K_RENAME, K_UNLINK, K_MKDIR };

/* Looks the next definition of the name up once per wrapper and keeps it. RTLD_NEXT skips this
   library; a plain call by name would come back into the wrapper. It expands to a declaration and
   an if, so it must stand as a statement of its own in a function body. */
#define REAL(name) static __typeof__(name) *real_##name; \
  if (!real_##name) real_##name = (__typeof__(name) *)dlsym(RTLD_NEXT, #name)

/* Goes straight to the kernel, so the shim's own output never enters the write wrapper and is not
   counted. */
static ssize_t rawwrite(int fd, const void *buf, size_t n) { return syscall(SYS_write, fd, buf, n); }

__attribute__((constructor)) static void start(void) {
  const char *r = getenv("KFAULT_ROOT");
  if (!r || !*r) return;
  snprintf(root, sizeof root, "%s", r);
  /* Trailing slashes go, as below() expects the separator right after the root: "/a/b//" becomes
     "/a/b". */
  rootlen = strlen(root);
  while (rootlen > 1 && root[rootlen - 1] == '/') root[--rootlen] = '\0';
  const char *l = getenv("KFAULT_LOG");
  /* Opened by system call, so the log's descriptor is not tracked. O_APPEND keeps the lines of
     earlier runs, and O_CLOEXEC keeps the descriptor out of programs the run executes. */
  if (l && *l) logfd = (int)syscall(SYS_openat, AT_FDCWD, l, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const char *f = getenv("KFAULT_FAIL");
  if (f && *f) {
    char kind[16] = "";
    long k = 0;
    int e = 0;
    /* All three parts must parse, or no failure is set. The width 15 leaves room for the zero byte
       in kind[16]. */
    if (sscanf(f, "%15[a-z]:%ld:%d", kind, &k, &e) == 3) {
      snprintf(failkind, sizeof failkind, "%s", kind);
      failat = k;
      failerrno = e;
    }
  }
  const char *k = getenv("KFAULT_KILL");
  if (k && *k) killat = atol(k);
  const char *nr = getenv("KFAULT_NOREPLACE");
  if (nr && *nr) noreplaceerrno = atoi(nr);
  /* Owner and settings are in place before active turns the wrappers on. */
  owner = getpid();
  active = 1;
  /* Done last, since the values read above point into the environment. */
  unsetenv("LD_PRELOAD");
  unsetenv("KFAULT_ROOT");
  unsetenv("KFAULT_LOG");
  unsetenv("KFAULT_FAIL");
  unsetenv("KFAULT_KILL");
  unsetenv("KFAULT_NOREPLACE");
}

static int below(const char *path) {
  /* The byte after the prefix decides: with root "/tmp/p", "/tmp/p/x" and "/tmp/p" itself match,
     "/tmp/pq" does not. When strncmp finds the prefix equal, path has at least rootlen bytes, so
     this read stays inside the string. */
  return strncmp(path, root, rootlen) == 0 && (path[rootlen] == '/' || path[rootlen] == '\0');
}

/* Whether a call on path (relative to dirfd) is one of the watched. */
static int watched(int dirfd, const char *path) {
  if (!active || getpid() != owner || !path) return 0;
  if (path[0] == '/') return below(path);
  /* An absolute path has been settled above, as the kernel ignores dirfd for it. Here the folder's
     descriptor decides, so it must have been opened through a wrapper that tracks it. */
  if (dirfd != AT_FDCWD) return dirfd >= 0 && dirfd < MAXFD && tracked[dirfd];
  char cwd[PATH_MAX];
  /* A relative path counts by the current folder. If that cannot be found, the call is not
     watched. */
  if (syscall(SYS_getcwd, cwd, sizeof cwd) < 0) return 0;
  return below(cwd);
}

static int watchedfd(int fd) {
  return active && getpid() == owner && fd >= 0 && fd < MAXFD && tracked[fd];
}

static void track(int fd, int on) {
  if (fd >= 0 && fd < MAXFD) tracked[fd] = (unsigned char)on;
}

/* Count a watched call; 0 to make it, else the errno it fails with. A kill
 * point does not return. */
static int count(int kind, const char *name, int fd, const void *buf, size_t n) {
  /* Counted before the comparisons below and whether or not the call later succeeds, so a k taken
     from a log of one run names the same call in a repeat that makes the same calls. */
  ++counts[kind];
  ++total;
  if (logfd >= 0) {
    char line[PATH_MAX + 32];
    /* The line is left open here; the result is added by logresult(), or below for a chosen
       failure. A killed call therefore leaves a line without a result. */
    int len = snprintf(line, sizeof line, "%s %s", kinds[kind], name ? name : "");
    /* snprintf returns the length it wanted, which may exceed the buffer; then only the sizeof
       line - 1 bytes really stored are written. */
    if (len > 0) rawwrite(logfd, line, (size_t)len < sizeof line ? (size_t)len : sizeof line - 1);
  }
  if (killat && total == killat) {
    /* With n = 101, 50 bytes reach the file before the kill; a write of one byte leaves nothing. */
    if (kind == K_WRITE && n > 1) rawwrite(fd, buf, n / 2);
    raise(SIGKILL);
  }
  /* Both the number and the kind must fit. With "write:3:5" the third write returns 5 (EIO), while
     a third open goes through. */
  if (failat && counts[kind] == failat && strcmp(failkind, kinds[kind]) == 0) {
    /* The wrapper returns without reaching logresult(), so the line is ended here. */
    if (logfd >= 0) rawwrite(logfd, " 0\n", 3);
    return failerrno;
  }
  return 0;
}

/* End the log line of the call just made. */
static void logresult(int ok) {
  if (logfd >= 0) rawwrite(logfd, ok ? " 1\n" : " 0\n", 3);
}

/* The result lies in one static buffer that the next call overwrites; count() uses it at once. The
   name holds a space, as in "write fd 5 1", so a reader of the log must take the result from the
   end of the line. */
static const char *fdname(int fd) {
  static char name[32];
  snprintf(name, sizeof name, "fd %d", fd);
  return name;
}

/* Sets errno after count() has done its log writes, so those cannot change what the caller sees. */
#define FAILWITH(e, value) do { errno = (e); return (value); } while (0)

/* Tells whether the caller passed a mode; reading an absent argument is undefined. O_TMPFILE
   contains the O_DIRECTORY bit, so all its bits are compared, or a plain folder open would count
   as one with a mode. */
static int openmode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

/* The pattern of all the wrappers: find the real function, ask whether the call is watched, let
   count() log, kill or fail it, then make it and log the result. */
int open(const char *path, int flags, ...) {
  REAL(open);
  mode_t mode = 0;
  if (openmode(flags)) { va_list ap; va_start(ap, flags); mode = va_arg(ap, mode_t); va_end(ap); }
  int w = watched(AT_FDCWD, path), e;
  if (w && (e = count(K_OPEN, path, -1, 0, 0))) FAILWITH(e, -1);
  int fd = real_open(path, flags, mode);
  if (w) logresult(fd >= 0);
  /* Stores 0 for a file outside the tree too, which clears a stale mark when a number is reused. */
  if (fd >= 0) track(fd, w);
  return fd;
}

/* Programs built for large files call the 64 names directly, so each needs its own wrapper to be
   seen. */
int open64(const char *path, int flags, ...) {
  REAL(open64);
  mode_t mode = 0;
  if (openmode(flags)) { va_list ap; va_start(ap, flags); mode = va_arg(ap, mode_t); va_end(ap); }
  int w = watched(AT_FDCWD, path), e;
  if (w && (e = count(K_OPEN, path, -1, 0, 0))) FAILWITH(e, -1);
  int fd = real_open64(path, flags, mode);
  if (w) logresult(fd >= 0);
  if (fd >= 0) track(fd, w);
  return fd;
}

int openat(int dirfd, const char *path, int flags, ...) {
  REAL(openat);
  mode_t mode = 0;
  if (openmode(flags)) { va_list ap; va_start(ap, flags); mode = va_arg(ap, mode_t); va_end(ap); }
  int w = watched(dirfd, path), e;
  if (w && (e = count(K_OPEN, path, -1, 0, 0))) FAILWITH(e, -1);
  int fd = real_openat(dirfd, path, flags, mode);
  if (w) logresult(fd >= 0);
  if (fd >= 0) track(fd, w);
  return fd;
}

int openat64(int dirfd, const char *path, int flags, ...) {
  REAL(openat64);
  mode_t mode = 0;
  if (openmode(flags)) { va_list ap; va_start(ap, flags); mode = va_arg(ap, mode_t); va_end(ap); }
  int w = watched(dirfd, path), e;
  if (w && (e = count(K_OPEN, path, -1, 0, 0))) FAILWITH(e, -1);
  int fd = real_openat64(dirfd, path, flags, mode);
  if (w) logresult(fd >= 0);
  if (fd >= 0) track(fd, w);
  return fd;
}

/* Goes through open(), which counts and tracks it once. */
int creat(const char *path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }
int creat64(const char *path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

FILE *fopen(const char *path, const char *how) {
  REAL(fopen);
  int w = watched(AT_FDCWD, path), e;
  if (w && (e = count(K_OPEN, path, -1, 0, 0))) FAILWITH(e, NULL);
  FILE *f = real_fopen(path, how);
  if (w) logresult(f != NULL);
  /* Marks the stream's descriptor, so that an fsync(fileno(f)) is counted as well. */
  if (f) track(fileno(f), w);
  return f;
}

FILE *fopen64(const char *path, const char *how) {
  REAL(fopen64);
  int w = watched(AT_FDCWD, path), e;
  if (w && (e = count(K_OPEN, path, -1, 0, 0))) FAILWITH(e, NULL);
  FILE *f = real_fopen64(path, how);
  if (w) logresult(f != NULL);
  if (f) track(fileno(f), w);
  return f;
}

int fclose(FILE *f) {
  REAL(fclose);
  /* The C library closes the descriptor inside fclose without calling the close wrapper, so the
     mark is cleared here, and before the real call, after which f is no longer valid. */
  if (f) track(fileno(f), 0);
  return real_fclose(f);
}

DIR *opendir(const char *path) {
  REAL(opendir);
  int w = watched(AT_FDCWD, path), e;
  if (w && (e = count(K_OPEN, path, -1, 0, 0))) FAILWITH(e, NULL);
  DIR *d = real_opendir(path);
  if (w) logresult(d != NULL);
  return d;
}

/* Logs the template while it still ends in its X's, since the real call fills them in later; the
   name in the log is thus the same in each run. The macro expects the parameter to be called tmpl
   and ends the function with its return. */
#define TEMPFILE(name, call)                                        \
  REAL(name);                                                       \
  int w = watched(AT_FDCWD, tmpl), e;                               \
  if (w && (e = count(K_OPEN, tmpl, -1, 0, 0))) FAILWITH(e, -1);    \
  int fd = call;                                                    \
  if (w) logresult(fd >= 0);                                        \
  if (fd >= 0) track(fd, w);                                        \
  return fd

int mkstemp(char *tmpl) { TEMPFILE(mkstemp, real_mkstemp(tmpl)); }
int mkstemp64(char *tmpl) { TEMPFILE(mkstemp64, real_mkstemp64(tmpl)); }
int mkostemp(char *tmpl, int flags) { TEMPFILE(mkostemp, real_mkostemp(tmpl, flags)); }
int mkostemp64(char *tmpl, int flags) { TEMPFILE(mkostemp64, real_mkostemp64(tmpl, flags)); }

int close(int fd) {
  REAL(close);
  /* Cleared before the number is free for reuse, so a mark set by a later open is not wiped. */
  track(fd, 0);
  return real_close(fd);
}

ssize_t write(int fd, const void *buf, size_t n) {
  REAL(write);
  int w = watchedfd(fd), e;
  /* Passes the buffer and length along, which a kill point needs to write the first half. */
  if (w && (e = count(K_WRITE, fdname(fd), fd, buf, n))) FAILWITH(e, -1);
  ssize_t k = real_write(fd, buf, n);
  if (w) logresult(k >= 0);
  return k;
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t at) {
  REAL(pwrite);
  int w = watchedfd(fd), e;
  if (w && (e = count(K_WRITE, fdname(fd), fd, 0, 0))) FAILWITH(e, -1);
  ssize_t k = real_pwrite(fd, buf, n, at);
  if (w) logresult(k >= 0);
  return k;
}

int fsync(int fd) {
  REAL(fsync);
  int w = watchedfd(fd), e;
  if (w && (e = count(K_FSYNC, fdname(fd), fd, 0, 0))) FAILWITH(e, -1);
  int r = real_fsync(fd);
  if (w) logresult(r == 0);
  return r;
}

int fdatasync(int fd) {
  REAL(fdatasync);
  int w = watchedfd(fd), e;
  if (w && (e = count(K_FSYNC, fdname(fd), fd, 0, 0))) FAILWITH(e, -1);
  int r = real_fdatasync(fd);
  if (w) logresult(r == 0);
  return r;
}

int syncfs(int fd) {
  REAL(syncfs);
  int w = watchedfd(fd), e;
  if (w && (e = count(K_FSYNC, fdname(fd), fd, 0, 0))) FAILWITH(e, -1);
  int r = real_syncfs(fd);
  if (w) logresult(r == 0);
  return r;
}

/* Declares w, e and r and returns, so it must be the last statement of a wrapper. For link and
   rename the path given is the target: moving a file into the tree counts, moving one out does
   not. */
#define PATHCALL(kind, dirfd, path, call) \
  int w = watched(dirfd, path), e;        \
  if (w && (e = count(kind, path, -1, 0, 0))) FAILWITH(e, -1); \
  int r = call;                           \
  if (w) logresult(r == 0);               \
  return r

int link(const char *from, const char *to) { REAL(link); PATHCALL(K_LINK, AT_FDCWD, to, real_link(from, to)); }
int linkat(int fd1, const char *from, int fd2, const char *to, int flags) {
  REAL(linkat);
  PATHCALL(K_LINK, fd2, to, real_linkat(fd1, from, fd2, to, flags));
}
int symlink(const char *from, const char *to) { REAL(symlink); PATHCALL(K_LINK, AT_FDCWD, to, real_symlink(from, to)); }
int rename(const char *from, const char *to) { REAL(rename); PATHCALL(K_RENAME, AT_FDCWD, to, real_rename(from, to)); }
int renameat(int fd1, const char *from, int fd2, const char *to) {
  REAL(renameat);
  PATHCALL(K_RENAME, fd2, to, real_renameat(fd1, from, fd2, to));
}
int renameat2(int fd1, const char *from, int fd2, const char *to, unsigned flags) {
  REAL(renameat2);
  /* Stands before PATHCALL, so the refused call gets no log line and shifts no k. A renameat2
     without the flag goes on as usual. */
  if (noreplaceerrno && (flags & RENAME_NOREPLACE) && watched(fd2, to)) FAILWITH(noreplaceerrno, -1);
  PATHCALL(K_RENAME, fd2, to, real_renameat2(fd1, from, fd2, to, flags));
}
int unlink(const char *path) { REAL(unlink); PATHCALL(K_UNLINK, AT_FDCWD, path, real_unlink(path)); }
int unlinkat(int dirfd, const char *path, int flags) {
  REAL(unlinkat);
  PATHCALL(K_UNLINK, dirfd, path, real_unlinkat(dirfd, path, flags));
}
int remove(const char *path) { REAL(remove); PATHCALL(K_UNLINK, AT_FDCWD, path, real_remove(path)); }
int rmdir(const char *path) { REAL(rmdir); PATHCALL(K_UNLINK, AT_FDCWD, path, real_rmdir(path)); }
int mkdir(const char *path, mode_t mode) { REAL(mkdir); PATHCALL(K_MKDIR, AT_FDCWD, path, real_mkdir(path, mode)); }
int mkdirat(int dirfd, const char *path, mode_t mode) {
  REAL(mkdirat);
  PATHCALL(K_MKDIR, dirfd, path, real_mkdirat(dirfd, path, mode));
}
