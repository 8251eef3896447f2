// Kestrelgen_Layout.cpp: the folders of the data, translations, user's guide
// and default settings, beside the executable or in an installed tree.
#include "Kestrelgen_Layout.h"

#include <glib.h>
#ifndef G_OS_WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include <cstdlib>

#include "Kestrelgen_Files.h"
#include "Kestrelgen_Platform.h"

// The installed folders relative to the executable's folder; the build sets
// them from its install directories.
#ifndef KESTRELGEN_REL_DATADIR
#define KESTRELGEN_REL_DATADIR "../share/kestrelgen"
#endif
#ifndef KESTRELGEN_REL_LOCALEDIR
#define KESTRELGEN_REL_LOCALEDIR "../share/locale"
#endif
#ifndef KESTRELGEN_REL_DOCDIR
#define KESTRELGEN_REL_DOCDIR "../share/doc/kestrelgen"
#endif
#ifndef KESTRELGEN_REL_MODULEDIR
#define KESTRELGEN_REL_MODULEDIR "../lib/kestrelgen"
#endif

namespace {

// progdir joined with a relative path; each leading ".." takes away the last
// folder of progdir instead, so that messages show plain folder names. The
// program folder comes from the resolved executable, so this is the same
// folder as the one the ".." would reach.
std::string RELATIVE(std::string progdir, std::string rel) {
  while (rel.compare(0, 3, "../") == 0 || rel == "..") {
    const size_t slash = progdir.rfind('/');
    if (slash == std::string::npos || progdir == "/") break;
    progdir = slash == 0 ? "/" : progdir.substr(0, slash);
    rel = rel.size() > 3 ? rel.substr(3) : "";
  }
  if (rel.empty()) return progdir;
  return progdir + (progdir.empty() || progdir.back() != '/' ? "/" : "") + rel;
}

#ifndef G_OS_WIN32
std::string HOMEFOLDER() {
  const char *home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd *pw = getpwuid(getuid()))
    if (pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return "";
}
#endif

} // namespace

bool INSTALLEDLAYOUT(const std::string &progdir) {
  return !FOLDEREXISTS(progdir + "/data") &&
         FOLDEREXISTS(RELATIVE(progdir, KESTRELGEN_REL_DATADIR));
}

std::string DATAFOLDER(const std::string &progdir) {
  return INSTALLEDLAYOUT(progdir) ? RELATIVE(progdir, KESTRELGEN_REL_DATADIR)
                                  : progdir + "/data";
}

std::string LOCALEFOLDER(const std::string &progdir) {
  return INSTALLEDLAYOUT(progdir) ? RELATIVE(progdir, KESTRELGEN_REL_LOCALEDIR)
                                  : progdir + "/locale";
}

std::string GUIDEFOLDER(const std::string &progdir) {
  return INSTALLEDLAYOUT(progdir) ? RELATIVE(progdir, KESTRELGEN_REL_DOCDIR) : progdir;
}

std::string MODULEFOLDER(const std::string &progdir) {
  return INSTALLEDLAYOUT(progdir) ? RELATIVE(progdir, KESTRELGEN_REL_MODULEDIR) : progdir;
}

#ifndef G_OS_WIN32 // Windows: Kestrelgen_Platform_Windows.cpp
std::string USERCONFIGFOLDER() {
  // Relative values are invalid by the XDG rules and are ignored.
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  return HOMEFOLDER() + "/.config";
}
#endif

std::string DEFAULTSFOLDER(const std::string &progdir, bool create) {
  if (!INSTALLEDLAYOUT(progdir) && !DEFAULTSAPART()) return progdir;
  const std::string folder = USERCONFIGFOLDER() + "/kestrelgen";
  // A folder that cannot be made is reported when it is entered.
  if (create && !FOLDEREXISTS(folder)) g_mkdir_with_parents(folder.c_str(), 0700);
  return folder;
}

std::string DEFAULTSLASTFOLDER(const std::string &progdir, const std::string &startdir) {
  return INSTALLEDLAYOUT(progdir) ? startdir : progdir;
}
