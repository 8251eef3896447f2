// Kestrelgen_Files.cpp: existence tests, whole-file reads, complete-or-nothing
// writes, wildcard listings and the program's own folder.
#include "Kestrelgen_Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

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
  if (!FILEEXISTS(name)) return false;
  FILE *f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t k;
  while ((k = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, k);
  bool ok = !std::ferror(f);
  std::fclose(f);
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

bool WRITEFILE(const std::string &name, const std::string &data, bool keep) {
  if (name.empty()) return false;
  size_t slash = name.rfind('/');
  std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  std::string tmpl = folder + "." + base + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) return false;
  std::string tmp = buf.data();
  // The new file gets the usual permissions of a created file.
  mode_t mask = umask(0);
  umask(mask);
  struct stat st;
  mode_t mode = (0666 & ~mask);
  if (!keep && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  bool ok = fchmod(fd, mode) == 0 && WRITEALL(fd, data) && fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    if (keep) {
      // link() fails when the name exists, so a file that appeared meanwhile
      // is never replaced.
      ok = ::link(tmp.c_str(), name.c_str()) == 0;
    } else {
      ok = std::rename(tmp.c_str(), name.c_str()) == 0;
    }
  }
  ::unlink(tmp.c_str());
  return ok;
}

bool WILDMATCH(const std::string &pattern, const std::string &name) {
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> LISTFILES(const std::string &folder,
                                   const std::string &pattern, bool sorted) {
  std::vector<std::string> names;
  std::string dir = folder.empty() ? "." : folder;
  DIR *d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent *e = readdir(d)) {
    std::string n = e->d_name;
    if (n.empty() || n[0] == '.') continue;
    if (!WILDMATCH(pattern, n)) continue;
    if (!FILEEXISTS(dir + "/" + n)) continue;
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
