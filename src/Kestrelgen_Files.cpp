// Kestrelgen_Files.cpp: existence tests, whole-file reads, complete-or-nothing
// writes (one file, or a batch synced once), wildcard listings and the
// program's own folder.
#include "Kestrelgen_Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool FILEEXISTS(const std::string &name) {
  struct stat st;
  return !name.empty() && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FOLDEREXISTS(const std::string &name) {
  struct stat st;
  return !name.empty() && stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool READFILE(const std::string &name, std::string &data) {
  data.clear();
  if (name.empty()) return false;
  // Not blocking: a FIFO of that name is refused below, not waited for.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Read straight into place, to the size the file had when opened; one
  // that reports no size is read in steps to its end.
  const size_t known = ok && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  size_t have = 0;
  if (known) data.resize(known);
  while (ok && !(known && have == known)) {
    if (have == data.size()) data.resize(have + 65536);
    const ssize_t k = ::read(fd, &data[have], data.size() - have);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      ok = k == 0;
      break;
    }
    have += static_cast<size_t>(k);
  }
  data.resize(ok ? have : 0);
  ::close(fd);
  return ok;
}

int OPENERROR(const std::string &name) {
  struct stat st;
  if (name.empty()) return ENOENT;
  if (stat(name.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return EIO;
}

bool READHEAD(const std::string &name, size_t more, std::string &data) {
  data.clear();
  if (!FILEEXISTS(name)) return false;
  FILE *f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t eol = std::string::npos, k;
  while ((eol == std::string::npos || data.size() < eol + 1 + more) &&
         (k = std::fread(buf, 1, sizeof buf, f)) > 0) {
    const size_t from = data.size();
    data.append(buf, k);
    if (eol == std::string::npos) eol = data.find('\n', from);
  }
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (eol != std::string::npos && data.size() > eol + 1 + more) data.resize(eol + 1 + more);
  return ok;
}

static bool WRITEALL(int fd, const std::string &data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t k = ::write(fd, data.data() + done, data.size() - done);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(k);
  }
  return true;
}

namespace {

// Remove what runs that were killed left in the folder: temporary files of
// processes that no longer exist.
void REMOVESTALE(int dirfd) {
  const int fd = ::dup(dirfd);
  if (fd < 0) return;
  DIR *d = fdopendir(fd);
  if (!d) {
    ::close(fd);
    return;
  }
  std::vector<std::string> stale;
  while (dirent *e = readdir(d)) {
    const long pid = TMPOWNER(e->d_name);
    if (pid > 0 && pid != static_cast<long>(getpid()) &&
        kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      stale.push_back(e->d_name);
  }
  closedir(d);
  for (const std::string &n : stale) ::unlinkat(dirfd, n.c_str(), 0);
}

bool FSYNCAT(int dirfd, const std::string &name) {
  const int fd = ::openat(dirfd, name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

} // namespace

bool WRITEFILE(const std::string &name, const std::string &data, bool keep) {
  WRITEBATCH batch;
  return batch.STAGE(name, data, keep) && batch.COMMIT()[0];
}

FOLDERLIST::FOLDERLIST(const std::string &folder) : FOLDER(folder.empty() ? "." : folder) {
  if (FOLDER.back() != '/') FOLDER += '/';
  DIR *d = opendir(FOLDER.c_str());
  if (!d) {
    UNLISTED = true; // each test then asks the folder itself
    return;
  }
  while (dirent *e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (e->d_type == DT_REG || ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) &&
                                FILEEXISTS(FOLDER + n)))
      NAMES.ADD(n, "", 0);
  }
  closedir(d);
}

WRITEBATCH::~WRITEBATCH() { DISCARD(); }

std::string WRITEBATCH::KEY(dev_t dev, ino_t ino, const std::string &base) {
  return std::to_string(dev) + ":" + std::to_string(ino) + "/" + base;
}

bool WRITEBATCH::PENDING(const std::string &name) const {
  std::string folder, base;
  SPLITNAME(name, folder, base);
  struct stat st;
  if (base.empty() || stat(folder.c_str(), &st) != 0) return false;
  return KEYS.count(KEY(st.st_dev, st.st_ino, base)) != 0;
}

bool WRITEBATCH::TAKEN(const std::string &name) const {
  std::string folder, base;
  SPLITNAME(name, folder, base);
  struct stat st;
  if (base.empty() || stat(folder.c_str(), &st) != 0) return FILEEXISTS(name);
  if (KEYS.count(KEY(st.st_dev, st.st_ino, base))) return true;
  for (const LISTED &l : LISTS)
    if (l.DEV == st.st_dev && l.INO == st.st_ino) return l.FILES.HAS(base);
  LISTS.push_back({st.st_dev, st.st_ino, FOLDERLIST(folder)});
  return LISTS.back().FILES.HAS(base);
}

bool WRITEBATCH::STAGE(const std::string &name, const std::string &data, bool keep) {
  std::string folder, base;
  SPLITNAME(name, folder, base);
  struct stat st;
  if (base.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const std::string key = KEY(st.st_dev, st.st_ino, base);
  if (KEYS.count(key)) {
    errno = EEXIST; // a run writes each file once
    return false;
  }
  size_t f = 0;
  while (f < FOLDERS.size() && !(FOLDERS[f].DEV == st.st_dev && FOLDERS[f].INO == st.st_ino)) ++f;
  if (f == FOLDERS.size()) {
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return false;
    FOLDERS.push_back({st.st_dev, st.st_ino, dirfd});
    REMOVESTALE(dirfd);
  }
  const int dirfd = FOLDERS[f].FD;

  const std::string mark = TMPMARK + std::to_string(getpid()) + "-";
  std::string tmpl = (folder == "." ? "" : folder + "/") + "." + base + mark + "XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const int fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const std::string tmp = std::string(buf.data()).substr(tmpl.size() - base.size() - mark.size() - 7);
  // The new file gets the usual permissions of a created file, or those of
  // the file it replaces.
  const mode_t mask = umask(0);
  umask(mask);
  mode_t mode = 0666 & ~mask;
  struct stat old;
  if (!keep && fstatat(dirfd, base.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode))
    mode = old.st_mode & 07777;
  bool ok = fchmod(fd, mode) == 0 && WRITEALL(fd, data);
  // Start the writing out now, so that the commit's syncs mostly wait for
  // work already done (a hint: where the system cannot, the sync does it).
  if (ok) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlinkat(dirfd, tmp.c_str(), 0);
    errno = err; // the reason, for the report
    return false;
  }
  ITEMS.push_back({f, base, tmp, keep});
  KEYS.insert(key);
  return true;
}

std::vector<bool> WRITEBATCH::COMMIT(std::vector<int> *errors) {
  // First every file durable, in one pass; only then is any put in place.
  std::vector<bool> done(ITEMS.size());
  if (errors) errors->assign(ITEMS.size(), 0);
  for (size_t i = 0; i < ITEMS.size(); ++i)
    done[i] = FSYNCAT(FOLDERS[ITEMS[i].FOLDER].FD, ITEMS[i].TMP);
  for (size_t i = 0; i < ITEMS.size(); ++i) {
    const ITEM &it = ITEMS[i];
    const int dirfd = FOLDERS[it.FOLDER].FD;
    if (done[i]) {
      // A rename that never replaces, or where the file system cannot do
      // that, a link: both fail when the name exists, so a file that appeared
      // meanwhile is never replaced; the first leaves no temporary file.
      bool linked = false;
      if (!it.KEEP) {
        done[i] = ::renameat(dirfd, it.TMP.c_str(), dirfd, it.BASE.c_str()) == 0;
      } else if (::renameat2(dirfd, it.TMP.c_str(), dirfd, it.BASE.c_str(), RENAME_NOREPLACE) == 0) {
        done[i] = true;
      } else if (errno == EINVAL || errno == ENOSYS) {
        done[i] = linked = ::linkat(dirfd, it.TMP.c_str(), dirfd, it.BASE.c_str(), 0) == 0;
      } else {
        done[i] = false;
      }
      if (linked) ::unlinkat(dirfd, it.TMP.c_str(), 0);
    }
    if (!done[i] && errors) (*errors)[i] = errno;
    if (!done[i]) ::unlinkat(dirfd, it.TMP.c_str(), 0);
  }
  ITEMS.clear();
  DISCARD();
  return done;
}

void WRITEBATCH::DISCARD() {
  for (const ITEM &it : ITEMS) ::unlinkat(FOLDERS[it.FOLDER].FD, it.TMP.c_str(), 0);
  ITEMS.clear();
  KEYS.clear();
  for (const FOLDERFD &f : FOLDERS) ::close(f.FD);
  FOLDERS.clear();
  LISTS.clear();
}

std::vector<std::string> LISTFILES(const std::string &folder,
                                   const std::string &pattern, bool sorted, bool *unlisted) {
  std::vector<std::string> names;
  std::string dir = folder.empty() ? "." : folder;
  DIR *d = opendir(dir.c_str());
  if (unlisted) *unlisted = !d && errno != ENOENT; // a missing folder holds no file
  if (!d) return names;
  while (dirent *e = readdir(d)) {
    std::string n = e->d_name;
    if (n.empty() || n[0] == '.') continue;
    if (!WILDMATCH(pattern, n)) continue;
    // The entry's own type where the folder tells it; a link is followed.
    if (e->d_type != DT_REG && !FILEEXISTS(dir + "/" + n)) continue;
    names.push_back(n);
  }
  closedir(d);
  if (sorted) std::sort(names.begin(), names.end());
  return names;
}

std::string PROGRAMFOLDER() {
  char buf[PATH_MAX];
  ssize_t k = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (k <= 0) return CURRENTFOLDER();
  std::string exe(buf, static_cast<size_t>(k));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return CURRENTFOLDER();
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string CURRENTFOLDER() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return "";
  return buf;
}
