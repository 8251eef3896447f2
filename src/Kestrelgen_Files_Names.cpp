// Kestrelgen_Files_Names.cpp: what both systems' file code shares, all of it
// about names: a name split into folder and file, the temporary files of a
// run and the process that made them, a staged name another program fills,
// the wildcard match of listings, the lookup in a folder's listing, and
// whether a name is gone.
#include "Kestrelgen_Files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

void SPLITNAME(const std::string &name, std::string &folder, std::string &base) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    base = name;
  } else {
    folder = slash == 0 ? "/" : name.substr(0, slash);
    base = name.substr(slash + 1);
  }
}

bool WRITEBATCH::RESERVE(const std::string &name, std::string &tmp) {
  if (!STAGE(name, std::string(), false)) return false;
  std::string folder, base;
  SPLITNAME(name, folder, base);
  tmp = (folder == "." ? "" : folder == "/" ? "/" : folder + "/") + ITEMS.back().TMP;
  return true;
}

long TMPOWNER(const std::string &name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const size_t mark = name.rfind(TMPMARK);
  if (mark == std::string::npos || mark == 0) return 0;
  const size_t from = mark + std::strlen(TMPMARK), dash = name.find('-', from);
  if (dash == std::string::npos || dash == from || name.size() - dash != 7) return 0;
  long pid = 0;
  for (size_t i = from; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 100000000L) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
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

bool FOLDERLIST::HAS(const std::string &name) const {
  // A name with a folder part lies elsewhere; one with a byte that the list
  // cannot take as a key is looked for in the folder.
  if (UNLISTED || name.find_first_of(std::string("/\x01\x02", 3)) != std::string::npos)
    return FILEEXISTS(FOLDER + name);
  return !NAMES.PO_(name, 0).empty();
}

bool FILEGONE(const std::string &name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) != 0 && errno == ENOENT;
}
