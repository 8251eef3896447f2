// Kestrelgen_UI_Genbas.cpp: the generation run: the main program when it is
// missing, the declarations module and the GUI module every time, and each
// missing callback file, in the project folder or its kelto folder.
#include "Kestrelgen.h"

#include "Kestrelgen_Platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <unordered_set>

namespace {

bool SAMEFOLDER(const std::string &a, const std::string &b) { return SAMEFILE(a, b, true); }

std::string THISYEAR() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char year[8];
  std::strftime(year, sizeof year, "%Y", &tm);
  return year;
}

// Whether the record's type or variable would repeat a name: of the binding,
// of the program itself, or of a callback or an object of the scan (which
// may have been made with another type name).
bool TYPENAMECLASH(const XMLDATA &p, bool gtk3) {
  const std::unordered_set<std::string> own = OWNNAMES(p.FORMAT, "");
  std::unordered_set<std::string> objects;
  if (!p.MAINWINDOW.empty()) objects.insert(FBLOWER(p.MAINWINDOW));
  IDFOREACH(p.WIDGETS, [&](const std::string &id) { objects.insert(FBLOWER(id)); });
  for (const std::string &name : {p.TYPENAME, p.TYPENAME + "Data"}) {
    const std::string lower = FBLOWER(name);
    if (FBKEYWORD(name) || FBBINDING(name, gtk3) || own.count(lower) || p.ROUTINES.count(lower) ||
        objects.count(lower))
      return true;
  }
  return false;
}

} // namespace

void USERINT::GENBAS() {
  XMLDATA &p = PROJECT;
  RAUSCLR(T("Sketching bas files") + "\n\n");
  WRITERUN batch(*this); // every file of the run is put in place at its end
  if (UIFLAGS & WINDOW) GET();
  p.YEAR = THISYEAR();

  // The file names stand in string literals of the generated code, and the
  // type name is a name of it.
  const std::string file = p.XMLNAME();
  if (std::any_of(file.begin(), file.end(), [](char c) {
        return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
      })) {
    RAUSERR(T("This file name cannot be used in FreeBASIC code") + ": " + SHOWNAME(file) + "\n");
    FAILED = true;
    return;
  }
  std::string type;
  if (!p.TYPENAME.empty() && (!FBNAME(p.TYPENAME, type) || type != p.TYPENAME ||
                              TYPENAMECLASH(p, ACTIVEGTK3(*this)))) {
    RAUSERR(T("This TYPE name cannot be used in FreeBASIC code") + ": " + SHOWNAME(p.TYPENAME) +
            "\n");
    FAILED = true;
    return;
  }

  // The main program lies in the project folder. An earlier run may have
  // left the kelto folder current, and in a window run the help and the
  // saving of the defaults leave the program folder current.
  const std::string kelto = p.PATH.empty() ? "kelto" : p.PATH + "/kelto";
  if (!p.PATH.empty() && !SAMEFOLDER(".", p.PATH) && chdir(p.PATH.c_str()) != 0) {
    RAUSERR(T("Cannot open folder") + " " + p.PATH + ": " + g_strerror(errno) + "\n");
    FAILED = true;
    return;
  }
  if (!FILETAKEN(p.NAME + ".bas")) BASCODE(p);
  else if (UIFLAGS & WINDOW) p.REPORTMAINGTK(); // the version may have changed since the load

  if ((p.FLAGS & KELTO_FOLDER) && DRYRUN && !FOLDEREXISTS(kelto)) {
    DRYFOLDER(kelto); // a dry run creates no folder
  } else if (p.FLAGS & KELTO_FOLDER) {
    mkdir(kelto.c_str(), 0777); // an existing folder is no error
    FOLDER(kelto);
    // Without the kelto folder the files land beside the main program, which
    // then does not find them.
    if (!SAMEFOLDER(".", kelto)) FAILED = true;
  }
  KELTOCODE(p);
  if (p.FLAGS & GUI_IN_CODE) GUICODE(p);
  if (p.HANDLERS) p.HANDLERS->FOREACH(CHECKHANDLERFILE);
  RAUS(T("Done") + "!\n");
}
