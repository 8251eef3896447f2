// Kestrelgen_Platform_Win32.h: given to every source of the Windows build
// (cmake/windows.cmake). The C runtime's POSIX file calls take names in the
// system's code page; the program's names are UTF-8, so the calls that the
// shared code makes (stat, lstat, chdir, access, unlink, mkdir) go to the
// UTF-8 versions of Kestrelgen_Platform_Windows.cpp instead. access ignores
// X_OK, which Windows has not, and a folder is entered by every user who
// sees it.
#pragma once

#ifdef __cplusplus
#include <cstdio>
#include <ctime>
#else
#include <stdio.h>
#include <time.h>
#endif
#include <direct.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef __cplusplus
#include <cstring>
#else
#include <string.h>
#endif

// The C library has no memmem.
static inline void *memmem(const void *hay, size_t n, const void *needle, size_t k) {
  const char *h = (const char *)hay, *e = h + n;
  if (k == 0) return (void *)h;
  for (; (size_t)(e - h) >= k; ++h) {
    h = (const char *)memchr(h, *(const char *)needle, (size_t)(e - h) - k + 1);
    if (!h) return NULL;
    if (memcmp(h, needle, k) == 0) return (void *)h;
  }
  return NULL;
}

#ifdef __cplusplus
extern "C" {
#endif
int KG_STAT(const char *name, struct stat *st);
int KG_CHDIR(const char *name);
int KG_ACCESS(const char *name, int mode);
int KG_UNLINK(const char *name);
int KG_MKDIR(const char *name, int mode);
FILE *KG_FOPEN(const char *name, const char *mode);
#ifdef __cplusplus
}
namespace std {
using ::KG_FOPEN;
}
#endif

// libintl would take over printf and its kin (for positional arguments,
// which the program's texts do not use); the C library's stay.
#include <libintl.h>
#undef printf
#undef fprintf
#undef sprintf
#undef snprintf
#undef vprintf
#undef vfprintf
#undef vsprintf
#undef vsnprintf
#undef asprintf
#undef vasprintf

#define stat(name, st) KG_STAT(name, st)
#define lstat(name, st) KG_STAT(name, st)
#define chdir(name) KG_CHDIR(name)
#define access(name, mode) KG_ACCESS(name, mode)
#define unlink(name) KG_UNLINK(name)
#define mkdir(name, mode) KG_MKDIR(name, mode)
#define fopen(name, mode) KG_FOPEN(name, mode)
