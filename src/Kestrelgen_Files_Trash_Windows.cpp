// Kestrelgen_Files_Trash_Windows.cpp: moving a file to the Recycle Bin, as
// Explorer does (SHFileOperationW with undo), Windows's side of the move
// that Linux makes into the freedesktop.org trash. A drive that keeps no
// Recycle Bin (a network share, a removable drive) would delete the file
// for good: there it stays, and the reason is said.
#include "Kestrelgen_Files.h"
#include "Kestrelgen_Platform.h"

#include <windows.h>
#include <shellapi.h>

#include <glib.h>

bool TRASHFILE(const std::string &path, std::string &why) {
  why.clear();
  if (path.empty()) return false;
  gunichar2 *wide = g_utf8_to_utf16(path.c_str(), -1, nullptr, nullptr, nullptr);
  if (!wide) {
    why = "not UTF-8";
    return false;
  }
  // The Recycle Bin takes full names only, each ended by a zero and the
  // list by another.
  wchar_t full[32768];
  const DWORD n = GetFullPathNameW(reinterpret_cast<wchar_t *>(wide), 32766, full, nullptr);
  g_free(wide);
  if (n == 0 || n >= 32766) {
    why = "GetFullPathNameW";
    return false;
  }
  for (DWORD i = 0; i < n; ++i)
    if (full[i] == L'/') full[i] = L'\\';
  full[n] = full[n + 1] = 0;
  gchar *shown = g_utf16_to_utf8(reinterpret_cast<gunichar2 *>(full), -1, nullptr, nullptr, nullptr);
  const bool bin = shown && HASTRASH(shown);
  g_free(shown);
  if (!bin) {
    why = "no Recycle Bin on this drive";
    return false;
  }
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = full;
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  const int status = SHFileOperationW(&op);
  if (status != 0 || op.fAnyOperationsAborted) why = "SHFileOperationW: " + std::to_string(status);
  return FILEGONE(path);
}
