// Kestrelgen_Xml_Load.cpp: the load sequence of a project (XMLDATA::INIT):
// the GUI-XML path split into folder, name and extension, the project folder
// made current, then settings file, read-back of the main program and scan;
// with an empty path the default settings (beside the program, or in the
// user's settings folder when installed).
#include "Kestrelgen.h"

#include <unistd.h>

#include <cctype>

void XMLDATA::RESETSCAN() {
  MAINWINDOW.clear();
  MAINWINDOWID.clear();
  WIDGETS = INT4(0) + '\x01';
  WIDGETIDS = INT4(0) + '\x01';
  REQUIRES.clear();
  REQUIRESCLASS.clear();
  MIXED2.clear();
  MIXED3.clear();
  UNKNOWNCLASSES.clear();
  MAINCLASS.clear();
  MAINDESTROY = false;
  MAINWHY.clear();
  MAINQUITS.clear();
  DUPLICATEIDS.clear();
  ROUTINEOF.clear();
  RENAMED.clear();
  CALLBACKNAMES.clear();
  REFUSEDIDS.clear();
  REFUSEDCLASHES.clear();
  ROUTINES.clear();
  REFUSEDHANDLERS.clear();
  SIGNALWARNINGS.clear();
  DRIFTS.clear();
  CONFLICTS.clear();
  NEWCALLBACKS.clear();
  HELDCALLBACKS.clear();
  HANDLERS = std::make_unique<REPDATA>();
}

std::string XMLDATA::CALLBACKFOLDER() const {
  return PATH + (!PATH.empty() && PATH.back() == '/' ? "" : "/") +
         ((FLAGS & KELTO_FOLDER) ? "kelto/" : "");
}

void XMLDATA::INIT(const std::string &path, USERINT *ui) {
  UI = ui;
  if (path.empty()) {
    // Start of a window run: the default settings, beside the program or,
    // installed, in the user's settings folder.
    FLAGS &= ~(MAIN_FOUND | XML_VALID);
    NAME.clear();
    EXT.clear();
    XMLFILE.clear();
    PATH = DEFAULTSLASTFOLDER(UI->PROGDIR, UI->STARTDIR);
    UI->FOLDER(DEFAULTSFOLDER(UI->PROGDIR, true));
    READINI(1);
    PATH = LINUXPATH;
    return;
  }

  RESETSCAN();
  // The last "." of the whole path, and the last "/" before it.
  const size_t dot = path.rfind('.');
  size_t slash = std::string::npos;
  if (dot == std::string::npos) slash = path.rfind('/');
  else if (dot > 0) slash = path.rfind('/', dot - 1);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  NAME = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
  EXT = dot == std::string::npos ? std::string() : path.substr(dot);
  XMLFILE = NAME + EXT;
  for (char &c : EXT) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (slash == std::string::npos) PATH.clear();
  else if (slash == 0) PATH = "/"; // a file in the root folder
  else PATH = path.substr(0, slash);
  // A relative folder means the folder the program was started in; kept
  // absolute, so that every later step can come back to it.
  if (!PATH.empty() && !g_path_is_absolute(PATH.c_str()) && !UI->STARTDIR.empty())
    PATH = UI->STARTDIR + "/" + PATH;
  if (PATH.empty() || chdir(PATH.c_str()) != 0) PATH = UI->STARTDIR;

  REFUSED = false;
  UI->RAUSCLR(T("Load / analyse") + "\n\n");
  if (PATH.empty()) {
    // The start folder was removed before the program started: nothing is
    // read from whatever folder happens to be current.
    UI->RAUSERR(T("The folder the program was started in no longer exists") + "!\n");
    REFUSED = true;
  } else {
    UI->FOLDER(PATH);
    // An existing project's layout is what its own files say, wherever the
    // load starts from (a window's defaults, the project loaded before): the
    // window and the terminal read it back alike.
    if (FILEEXISTS("Kestrelgen.ini") || FILEEXISTS(NAME + ".bas")) BUILTINLAYOUT();
    READPROJECTINI();
    if (!REFUSED) READBAS();
    if (!REFUSED && UI->LOADOPTIONS) APPLYOPTIONS(UI->CMD, FLAGS);
    if (!REFUSED) READXML();
  }
  if (REFUSED) {
    FLAGS &= ~XML_VALID;
    UI->FAILED = true;
  }
}
