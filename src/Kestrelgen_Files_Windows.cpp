// Kestrelgen_Files_Windows.cpp: Windows's side of Kestrelgen_Files.h (Linux's
// is Kestrelgen_Files.cpp): UTF-8 names through GLib's g_* calls and the wide
// Windows calls, binary reads and writes, file identity from the volume and
// the file index, complete-or-nothing writes through a temporary file and
// MoveFileExW (without MOVEFILE_REPLACE_EXISTING for a file that is kept:
// an existing one is then never replaced).
#include "Kestrelgen_Files.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

// Does file work on Windows with UTF-8 names that use "/", turned into wide names just before a
// Windows call. Existence tests and readers go through KIND or the file attributes, and Windows
// errors become errno values through ERRNOOF. A batch is filled by STAGE, which writes a hidden
// temporary file per name, and finished by COMMIT, which flushes the files and then moves them
// into place. ITEMS, KEYS and FOLDERS describe what is staged and must change together; DISCARD
// empties them and deletes temporary files still listed.
bool PLATFORMIDENTITY(const std::string &name, unsigned long long &dev, unsigned long long &ino);

namespace {

// Text that is not valid UTF-8 gives an empty string; g_free accepts the null pointer of that
// case.
std::wstring WIDE(const std::string &utf8) {
  std::wstring w;
  gunichar2 *u = g_utf8_to_utf16(utf8.c_str(), -1, nullptr, nullptr, nullptr);
  if (u) w.assign(reinterpret_cast<wchar_t *>(u));
  g_free(u);
  return w;
}

// Turns "C:\a\b" into "C:/a/b", because SPLITNAME and the searches here look for "/" alone.
std::string SLASHES(std::string s) {
  for (char &c : s)
    if (c == '\\') c = '/';
  return s;
}

// Callers must pass the code before another Windows call can overwrite it. A file held open by
// another program counts as EACCES, and a code not listed becomes EIO.
int ERRNOOF(DWORD e) {
  switch (e) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_NAME: return ENOENT;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION: return EACCES;
  case ERROR_ALREADY_EXISTS:
  case ERROR_FILE_EXISTS: return EEXIST;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL: return ENOSPC;
  case ERROR_WRITE_PROTECT: return EROFS;
  default: return EIO;
  }
}

// Regular file, folder, or neither (0 missing, 1 file, 2 folder, 3 other).
int KIND(const std::string &name) {
  if (name.empty()) return 0;
  const DWORD a = GetFileAttributesW(WIDE(name).c_str());
  // A failed query counts as missing, whatever the reason; OPENERROR is the one that tells the
  // reasons apart.
  if (a == INVALID_FILE_ATTRIBUTES) return 0;
  if (a & FILE_ATTRIBUTE_DIRECTORY) return 2;
  if (a & FILE_ATTRIBUTE_DEVICE) return 3;
  return 1;
}

// With the current folder "C:/work", "src" gives "C:/work/src" and "." gives "C:/work". The batch
// keeps this full name, so a later change of the current folder does not mislead COMMIT or
// DISCARD.
std::string FULLFOLDER(const std::string &folder) {
  if (g_path_is_absolute(folder.c_str())) return folder;
  const std::string cwd = CURRENTFOLDER();
  return folder == "." ? cwd : cwd + "/" + folder;
}

bool RUNNING(long pid) {
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  // ERROR_INVALID_PARAMETER means no process has that number. Another failure, such as denied
  // access, counts as running, so that its files are kept.
  if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool alive = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
  CloseHandle(h);
  return alive;
}

void REMOVESTALE(const std::string &folder) {
  GDir *d = g_dir_open(folder.c_str(), 0, nullptr);
  if (!d) return;
  std::vector<std::string> stale;
  while (const gchar *n = g_dir_read_name(d)) {
    const long pid = TMPOWNER(n);
    // TMPOWNER gives 0 for names that are not temporary files. This run's own are spared, since a
    // batch may still need them.
    if (pid > 0 && pid != static_cast<long>(GetCurrentProcessId()) && !RUNNING(pid))
      stale.push_back(n);
  }
  g_dir_close(d);
  // Deleted after the listing is closed, so the folder does not change while it is being read.
  for (const std::string &n : stale) g_unlink((folder + "/" + n).c_str());
}

} // namespace

bool FILEEXISTS(const std::string &name) { return KIND(name) == 1; }

bool FOLDEREXISTS(const std::string &name) { return KIND(name) == 2; }

bool READFILE(const std::string &name, std::string &data) {
  data.clear();
  if (KIND(name) != 1) return false;
  FILE *f = g_fopen(name.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t k;
  while ((k = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, k);
  // fread returns 0 both at the end and on an error; ferror tells them apart, and a partly read
  // file is not handed out.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) data.clear();
  return ok;
}

int OPENERROR(const std::string &name) {
  if (name.empty()) return ENOENT;
  const DWORD a = GetFileAttributesW(WIDE(name).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return ERRNOOF(GetLastError());
  if (a & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
  if (a & FILE_ATTRIBUTE_DEVICE) return EINVAL;
  FILE *f = g_fopen(name.c_str(), "rb");
  if (!f) return errno ? errno : EACCES;
  std::fclose(f);
  // The file opens now, so the name does not explain the failure and a general read error is
  // reported.
  return EIO;
}

bool READHEAD(const std::string &name, size_t more, std::string &data) {
  data.clear();
  if (!FILEEXISTS(name)) return false;
  FILE *f = g_fopen(name.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t eol = std::string::npos, k;
  // Reads blocks until the first LF and the wanted bytes after it are in, or the file ends.
  while ((eol == std::string::npos || data.size() < eol + 1 + more) &&
         (k = std::fread(buf, 1, sizeof buf, f)) > 0) {
    const size_t from = data.size();
    data.append(buf, k);
    // Earlier blocks held no LF, so the search starts at the new block.
    if (eol == std::string::npos) eol = data.find('\n', from);
  }
  bool ok = !std::ferror(f);
  std::fclose(f);
  // With the first line "abc" and more = 10, eol is 3 and 14 bytes stay: the line, its LF and 10
  // more.
  if (eol != std::string::npos && data.size() > eol + 1 + more) data.resize(eol + 1 + more);
  return ok;
}

bool WRITEFILE(const std::string &name, const std::string &data, bool keep) {
  WRITEBATCH batch;
  // COMMIT runs only after a successful STAGE, so element 0 exists.
  return batch.STAGE(name, data, keep) && batch.COMMIT()[0];
}

FOLDERLIST::FOLDERLIST(const std::string &folder) : FOLDER(folder.empty() ? "." : folder) {
  if (FOLDER.back() != '/') FOLDER += '/';
  GDir *d = g_dir_open(FOLDER.c_str(), 0, nullptr);
  if (!d) {
    UNLISTED = true;
    return;
  }
  // The listing gives names without types, so each is tested; folders are left out.
  while (const gchar *n = g_dir_read_name(d))
    if (FILEEXISTS(FOLDER + n)) NAMES.ADD(n, "", 0);
  g_dir_close(d);
}

WRITEBATCH::~WRITEBATCH() { DISCARD(); }

// The folder counts by identity, not spelling, so two paths to the same folder give the same key.
// For volume 5 and index 77, "README.txt" gives "5:77/readme.txt".
std::string WRITEBATCH::KEY(FILEDEV dev, FILEINO ino, const std::string &base) {
  // Windows's names are the same in any case.
  gchar *folded = g_utf8_casefold(base.c_str(), -1);
  std::string k = std::to_string(dev) + ":" + std::to_string(ino) + "/" + (folded ? folded : base);
  g_free(folded);
  return k;
}

bool WRITEBATCH::PENDING(const std::string &name) const {
  std::string folder, base;
  SPLITNAME(name, folder, base);
  FILEDEV dev;
  FILEINO ino;
  if (base.empty() || !PLATFORMIDENTITY(folder, dev, ino)) return false;
  return KEYS.count(KEY(dev, ino, base)) != 0;
}

bool WRITEBATCH::TAKEN(const std::string &name) const {
  std::string folder, base;
  SPLITNAME(name, folder, base);
  FILEDEV dev;
  FILEINO ino;
  if (base.empty() || !PLATFORMIDENTITY(folder, dev, ino)) return FILEEXISTS(name);
  // Staged names come first: their files are not yet in place, so a listing would miss them.
  if (KEYS.count(KEY(dev, ino, base))) return true;
  for (const LISTED &l : LISTS)
    if (l.DEV == dev && l.INO == ino) return l.FILES.HAS(base);
  LISTS.push_back({dev, ino, FOLDERLIST(folder)});
  return LISTS.back().FILES.HAS(base);
}

bool WRITEBATCH::STAGE(const std::string &name, const std::string &data, bool keep) {
  std::string folder, base;
  SPLITNAME(name, folder, base);
  FILEDEV dev;
  FILEINO ino;
  if (base.empty() || !FOLDEREXISTS(folder) || !PLATFORMIDENTITY(folder, dev, ino)) return false;
  const std::string key = KEY(dev, ino, base);
  if (KEYS.count(key)) {
    errno = EEXIST;
    return false;
  }
  // Finds the folder by identity; the index f is what the item keeps, and it stays valid as
  // FOLDERS grows.
  size_t f = 0;
  while (f < FOLDERS.size() && !(FOLDERS[f].DEV == dev && FOLDERS[f].INO == ino)) ++f;
  if (f == FOLDERS.size()) {
    // The descriptor is -1 because this side works with the folder's full name instead.
    FOLDERS.push_back({dev, ino, -1, FULLFOLDER(folder)});
    REMOVESTALE(FOLDERS.back().NAME);
  }
  const std::string dir = FOLDERS[f].NAME;

  // TMPOWNER reads this pattern back and expects exactly six characters after the last dash, so
  // both must change together.
  const std::string mark = TMPMARK + std::to_string(GetCurrentProcessId()) + "-";
  std::string tmp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix;
    // The upper bound is excluded, so the index runs from 0 to 61 over the 62 characters.
    for (int i = 0; i < 6; ++i) suffix += letters[g_random_int_range(0, 62)];
    tmp = "." + base + mark + suffix;
    // CREATE_NEW fails when the name exists, so another file is never opened; the loop then tries
    // a new suffix, up to 100 times, while other errors end it.
    h = CreateFileW(WIDE(dir + "/" + tmp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) {
    errno = ERRNOOF(GetLastError());
    return false;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    DWORD k = 0;
    // WriteFile takes a 32-bit count, so data goes out in pieces of at most 16 MiB: 40 MiB as 16,
    // 16 and 8.
    const DWORD want = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 24));
    ok = WriteFile(h, data.data() + done, want, &k, nullptr) != 0 && k > 0;
    done += k;
  }
  // Taken before CloseHandle, which could overwrite the error.
  int err = ok ? 0 : ERRNOOF(GetLastError());
  // The handle is closed even after a failed write; it was opened without sharing, so the deletion
  // below needs it closed.
  if (!CloseHandle(h) && ok) {
    err = ERRNOOF(GetLastError());
    ok = false;
  }
  if (!ok) {
    g_unlink((dir + "/" + tmp).c_str());
    errno = err;
    return false;
  }
  // Recorded only once the data is written and the handle closed, so COMMIT never meets a
  // half-written file.
  ITEMS.push_back({f, base, tmp, keep});
  KEYS.insert(key);
  return true;
}

std::vector<bool> WRITEBATCH::COMMIT(std::vector<int> *errors) {
  std::vector<bool> done(ITEMS.size());
  if (errors) errors->assign(ITEMS.size(), 0);
  // First every file durable; only then is any put in place.
  for (size_t i = 0; i < ITEMS.size(); ++i) {
    HANDLE h = CreateFileW(WIDE(FOLDERS[ITEMS[i].FOLDER].NAME + "/" + ITEMS[i].TMP).c_str(),
                           GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    done[i] = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  for (size_t i = 0; i < ITEMS.size(); ++i) {
    const ITEM &it = ITEMS[i];
    const std::string &dir = FOLDERS[it.FOLDER].NAME;
    // Both names lie in the same folder, so the move is a rename and copies no data.
    const std::wstring from = WIDE(dir + "/" + it.TMP), to = WIDE(dir + "/" + it.BASE);
    int err = 0;
    if (done[i]) {
      // Without MOVEFILE_REPLACE_EXISTING the move fails when the name
      // exists: a file kept that appeared meanwhile is never replaced.
      const DWORD flags = MOVEFILE_WRITE_THROUGH | (it.KEEP ? 0 : MOVEFILE_REPLACE_EXISTING);
      done[i] = MoveFileExW(from.c_str(), to.c_str(), flags) != 0;
      if (!done[i]) err = ERRNOOF(GetLastError());
    } else {
      // The flush failed and its own error was not kept, so a general one is reported.
      err = EIO;
    }
    if (!done[i] && errors) (*errors)[i] = err;
    if (!done[i]) DeleteFileW(from.c_str());
  }
  // Each temporary file has been moved or dealt with above, so DISCARD has none to delete and just
  // resets the batch, listings included.
  ITEMS.clear();
  DISCARD();
  return done;
}

void WRITEBATCH::DISCARD() {
  // Needs the folder names, so it must come before FOLDERS is cleared.
  for (const ITEM &it : ITEMS) DeleteFileW(WIDE(FOLDERS[it.FOLDER].NAME + "/" + it.TMP).c_str());
  ITEMS.clear();
  KEYS.clear();
  FOLDERS.clear();
  LISTS.clear();
}

std::vector<std::string> LISTFILES(const std::string &folder, const std::string &pattern,
                                   bool sorted, bool *unlisted) {
  std::vector<std::string> names;
  const std::string dir = folder.empty() ? "." : folder;
  GError *error = nullptr;
  GDir *d = g_dir_open(dir.c_str(), 0, &error);
  // A missing folder is not reported as unlisted: it simply holds no files.
  if (unlisted) *unlisted = !d && !g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
  g_clear_error(&error);
  if (!d) return names;
  while (const gchar *e = g_dir_read_name(d)) {
    const std::string n = e;
    if (n.empty() || n[0] == '.') continue;
    if (!WILDMATCH(pattern, n)) continue;
    if (!FILEEXISTS(dir + "/" + n)) continue;
    names.push_back(n);
  }
  g_dir_close(d);
  if (sorted) std::sort(names.begin(), names.end());
  return names;
}

std::string PROGRAMFOLDER() {
  wchar_t buf[32768];
  const DWORD k = GetModuleFileNameW(nullptr, buf, 32768);
  // A result equal to the buffer size means the name was cut off.
  if (k == 0 || k >= 32768) return CURRENTFOLDER();
  gchar *u = g_utf16_to_utf8(reinterpret_cast<gunichar2 *>(buf), k, nullptr, nullptr, nullptr);
  if (!u) return CURRENTFOLDER();
  const std::string exe = SLASHES(u);
  g_free(u);
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return CURRENTFOLDER();
  // "C:/Tools/app.exe" gives "C:/Tools".
  return exe.substr(0, slash);
}

std::string CURRENTFOLDER() {
  gchar *cwd = g_get_current_dir();
  std::string s = SLASHES(cwd ? cwd : "");
  g_free(cwd);
  return s;
}
