// Kestrelgen_Platform_Windows.cpp: Windows's side of the platform layer:
// the wide command line as UTF-8, the console (colour escapes, key presses),
// file identity from the volume and the file index, xgettext by its full
// name, the watch as a look at the file's time and size, console control
// events for the end of a watch, %APPDATA% for the settings, and the UTF-8
// versions of the C runtime's file calls (Kestrelgen_Platform_Win32.h).
#include "Kestrelgen_Platform.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <windows.h>
#undef ERROR // wingdi.h's, not FILEWATCH's

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Kestrelgen_Layout.h"

namespace {

std::wstring WIDE(const char *utf8) {
  std::wstring w;
  if (!utf8) return w;
  gunichar2 *u = g_utf8_to_utf16(utf8, -1, nullptr, nullptr, nullptr);
  if (u) w.assign(reinterpret_cast<wchar_t *>(u));
  g_free(u);
  return w;
}

std::string UTF8(const wchar_t *wide) {
  std::string s;
  gchar *u = g_utf16_to_utf8(reinterpret_cast<const gunichar2 *>(wide), -1, nullptr, nullptr, nullptr);
  if (u) s = u;
  g_free(u);
  return s;
}

// Volume serial number and file index of a file or folder.
bool IDENTITY(const std::string &name, unsigned long long &dev, unsigned long long &ino,
              bool &folder) {
  const std::wstring w = WIDE(name.c_str());
  HANDLE h = CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return false;
  dev = info.dwVolumeSerialNumber;
  ino = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

void ENABLEVT(DWORD which) {
  HANDLE h = GetStdHandle(which);
  DWORD mode = 0;
  if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode))
    SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING | ENABLE_PROCESSED_OUTPUT);
}

} // namespace

bool PLATFORMIDENTITY(const std::string &name, unsigned long long &dev, unsigned long long &ino) {
  bool folder = false;
  return IDENTITY(name, dev, ino, folder);
}

std::vector<std::string> COMMANDLINE(int, char **) {
  std::vector<std::string> args;
  gchar **argv = g_win32_get_command_line();
  for (int i = 1; argv && argv[i]; ++i) {
    std::string a = argv[i];
    // A file name may be given with "\": the program's names use "/".
    if (!a.empty() && a[0] != '-')
      for (char &c : a)
        if (c == '\\') c = '/';
    args.push_back(a);
  }
  g_strfreev(argv);
  return args;
}

void CONSOLESETUP() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ENABLEVT(STD_OUTPUT_HANDLE);
  ENABLEVT(STD_ERROR_HANDLE);
  SetConsoleOutputCP(CP_UTF8);
}

bool WINDOWAVAILABLE() { return false; }

bool DEFAULTSAPART() { return true; }

std::string USERCONFIGFOLDER() {
  const wchar_t *appdata = _wgetenv(L"APPDATA");
  std::string folder = appdata && *appdata ? UTF8(appdata) : std::string(g_get_user_config_dir());
  for (char &c : folder)
    if (c == '\\') c = '/';
  return folder;
}

bool SAMEFILE(const std::string &a, const std::string &b, bool folders) {
  unsigned long long da, ia, db, ib;
  bool fa, fb;
  return IDENTITY(a, da, ia, fa) && IDENTITY(b, db, ib, fb) && (!folders || fa) && da == db &&
         ia == ib;
}

std::string SPAWNPROGRAM(const std::string &name) {
  // GLib's spawn on Windows does not search the PATH for the program.
  gchar *full = g_find_program_in_path(name.c_str());
  std::string s = full ? full : name;
  g_free(full);
  return s;
}

bool SPAWNFINDS(const std::string &name) {
  gchar *full = g_find_program_in_path(name.c_str());
  g_free(full);
  return full != nullptr;
}

int32_t EXITSTATUS(int status) { return status; }

bool HASTRASH(const std::string &name) {
  // The recycle bin is kept on the fixed drives only.
  wchar_t root[MAX_PATH];
  const std::wstring w = WIDE(name.c_str());
  return GetVolumePathNameW(w.c_str(), root, MAX_PATH) && GetDriveTypeW(root) == DRIVE_FIXED;
}

KEYINPUT::KEYINPUT() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode)) return;
  FlushConsoleInputBuffer(in); // the key presses already waiting
  SAVED = new DWORD(mode);
  RAWMODE = SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                         ENABLE_PROCESSED_INPUT)) != 0;
}

KEYINPUT::~KEYINPUT() {
  auto *saved = static_cast<DWORD *>(SAVED);
  if (RAWMODE) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), *saved);
  delete saved;
}

int KEYINPUT::READ() {
  if (RAWMODE) {
    // One key of the console: its character, 0 for one beyond ASCII.
    wchar_t c;
    DWORD k = 0;
    if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &k, nullptr) || k != 1) return -1;
    return c < 128 ? static_cast<int>(c) : 0;
  }
  unsigned char c;
  for (;;) {
    const int k = _read(0, &c, 1);
    if (k == 1) return c;
    if (k < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The watch looks at the file's time and size a few times a second: a
// save, or a file renamed onto it, changes one of them.
struct FILEWATCH::STATE {
  std::wstring PATH;
  SAVED CALL;
  void *DATA;
  bool THERE = false;
  FILETIME TIME{};
  unsigned long long SIZE = 0;
  guint SOURCE = 0;
};

namespace {

const guint LOOKMS = 150;

void LOOKAT(FILEWATCH::STATE &s, bool &there, FILETIME &time, unsigned long long &size) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  there = GetFileAttributesExW(s.PATH.c_str(), GetFileExInfoStandard, &a) != 0;
  time = there ? a.ftLastWriteTime : FILETIME{};
  size = there ? (static_cast<unsigned long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow : 0;
}

gboolean LOOK(gpointer data) {
  auto &s = *static_cast<FILEWATCH::STATE *>(data);
  bool there;
  FILETIME time;
  unsigned long long size;
  LOOKAT(s, there, time, size);
  const bool changed = there && (!s.THERE || size != s.SIZE ||
                                 CompareFileTime(&time, &s.TIME) != 0);
  s.THERE = there;
  s.TIME = time;
  s.SIZE = size;
  if (changed) s.CALL(s.DATA);
  return G_SOURCE_CONTINUE;
}

} // namespace

FILEWATCH::FILEWATCH(const std::string &folder, const std::string &base, SAVED saved, void *data)
    : S(new STATE{WIDE((folder + "/" + base).c_str()), saved, data}) {
  const DWORD a = GetFileAttributesW(WIDE(folder.c_str()).c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) {
    ERROR = ENOENT;
    return;
  }
  LOOKAT(*S, S->THERE, S->TIME, S->SIZE);
  S->SOURCE = g_timeout_add(LOOKMS, LOOK, S);
}

FILEWATCH::~FILEWATCH() {
  if (S->SOURCE) g_source_remove(S->SOURCE);
  delete S;
}

namespace {

GSourceFunc STOPCALL = nullptr;
gpointer STOPDATA = nullptr;

BOOL WINAPI CONTROL(DWORD) {
  // Called on a thread of its own: the stop runs on the main loop.
  if (STOPCALL) g_idle_add(STOPCALL, STOPDATA);
  return TRUE;
}

} // namespace

STOPREQUESTS::STOPREQUESTS(GSourceFunc stop, gpointer data) {
  STOPCALL = stop;
  STOPDATA = data;
  SetConsoleCtrlHandler(CONTROL, TRUE);
}

STOPREQUESTS::~STOPREQUESTS() {
  SetConsoleCtrlHandler(CONTROL, FALSE);
  STOPCALL = nullptr;
}

// The UTF-8 file calls of Kestrelgen_Platform_Win32.h.
#undef stat
#undef chdir
#undef access
#undef unlink
#undef mkdir
#undef fopen

extern "C" int KG_STAT(const char *name, struct stat *st) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  const std::wstring w = WIDE(name);
  if (w.empty() || !GetFileAttributesExW(w.c_str(), GetFileExInfoStandard, &a)) {
    const DWORD e = GetLastError();
    errno = e == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return -1;
  }
  std::memset(st, 0, sizeof *st);
  const bool folder = (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool readonly = (a.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  st->st_mode = static_cast<unsigned short>((folder ? _S_IFDIR | 0755 : _S_IFREG | 0644) &
                                            ~(readonly && !folder ? 0222 : 0));
  const unsigned long long size =
      (static_cast<unsigned long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
  st->st_size = size > 0x7fffffffULL ? 0x7fffffff : static_cast<_off_t>(size);
  ULARGE_INTEGER t;
  t.LowPart = a.ftLastWriteTime.dwLowDateTime;
  t.HighPart = a.ftLastWriteTime.dwHighDateTime;
  st->st_mtime = static_cast<time_t>(t.QuadPart / 10000000ULL - 11644473600ULL);
  st->st_atime = st->st_ctime = st->st_mtime;
  st->st_nlink = 1;
  return 0;
}

extern "C" int KG_CHDIR(const char *name) { return g_chdir(name); }

extern "C" int KG_ACCESS(const char *name, int mode) { return g_access(name, mode & (R_OK | W_OK)); }

extern "C" int KG_UNLINK(const char *name) { return g_unlink(name); }

extern "C" int KG_MKDIR(const char *name, int mode) { return g_mkdir(name, mode); }

extern "C" FILE *KG_FOPEN(const char *name, const char *mode) { return g_fopen(name, mode); }
