// Kestrelgen_Xml_Report.cpp: the analysis report that ends a GUI-XML scan:
// the counts found, the refused callback names, and which files a generation
// run would leave alone, write or could clean up (each deprecated one named,
// and linked to the new callback that takes over its object and signal).
#include "Kestrelgen.h"

void XMLDATA::DATADA(const std::string &label, int32_t count, const std::string &note,
                     const std::string &colour) {
  UI->RAUS(label + ": ");
  if (count == 0) {
    UI->RAUS("0\n");
    return;
  }
  if (colour == "b") UI->RAUSBLAU(std::to_string(count));
  else if (colour == "n") UI->RAUS(std::to_string(count)); // nothing wrong
  else UI->RAUSROT(std::to_string(count));
  UI->RAUS(note + "\n");
}

void XMLDATA::FILEDA(const std::string &name, const std::string &suffix,
                     int32_t alwaysnew) {
  const std::string file = name + suffix;
  if (FILEEXISTS(file) && alwaysnew == 0) {
    UI->RAUS(T("    existing: "));
    UI->RAUSBLAU(UI->FILENAME2UTF8(file) + "\n");
  } else {
    // A file to be written is no fault: said plainly.
    UI->RAUS(T("to be written: ") + UI->FILENAME2UTF8(file) + "\n");
  }
}

void XMLDATA::REPORTGTK() {
  // The version the program is written for, and what asks for it.
  const std::string effective = EFFECTIVEGTK();
  std::string line = T(" GTK version") + ": ";
  if (GTK3REFUSED()) {
    line += "2 (" + T("libglade is GTK 2 only; not applied") + ": " +
            GTKVERSSTR(GTKVERSION.empty() ? REQUIRES : GTKVERSION, ".", 2) + ")";
  } else if (effective.empty()) {
    line += T("none") + " (" + T("GTK 2, no version check") + ")";
  } else {
    const bool byfile = !REQUIRES.empty() && GTKVERS(REQUIRES) >= GTKVERS(effective);
    line += GTKVERSSTR(effective, ".", 2) + " (" +
            (!byfile ? T("the settings")
                     : REQUIRESCLASS.empty() ? T("the file's requirement") : SHOWNAME(REQUIRESCLASS)) +
            ")";
  }
  UI->RAUS(line + "\n");
  REPORTMAINGTK();
  if (!MIXED2.empty())
    UI->RAUSROT(T("The design mixes classes only GTK 2 has with classes only GTK 3 has") + " (" +
                SHOWNAME(MIXED2) + ", " + SHOWNAME(MIXED3) + "): " +
                T("no GTK version builds it") + "!\n");
}

void XMLDATA::REPORT(int32_t existing, int32_t unwritable, bool mainfound) {
  const int32_t callbacks = HANDLERS->AZ();
  UI->RAUS(" >> " + T("Read") + "!\n");
  UI->LOUD = true; // the results lines, which "-q" keeps
  UI->RAUS("\n" + T("RESULTS") + ":\n");
  REPORTGTK();
  UI->RAUS(T(" main window") + ": ");
  if (mainfound)
    UI->RAUS(SHOWNAME(MAINWINDOWID) + " (" + SHOWNAME(MAINCLASS) + "; " + MAINWHY + ")\n");
  else if (!MAINCLASS.empty())
    UI->RAUS(T("none") + " (" + SHOWNAME(MAINCLASS) + ": " +
             T("its id cannot be declared: the program shows nothing") + ")\n");
  else
    UI->RAUS(T("none") + " (" +
             T("the design has no window with an id: the program shows nothing") + ")\n");
  if (OLDCONNECT)
    UI->RAUS(T(" connection ") + ": " + SHOWNAME(OLDCONNECTCALL) + " -> kelto_connect(" +
             SHOWNAME(OLDCONNECTDATA()) + ") (" +
             T("write it so in the main program; until then the declarations module connects the signals itself") +
             ")\n");
  if (!UNKNOWNCLASSES.empty()) {
    // GtkBuilder stops the whole load at the first of them.
    std::string list;
    for (const std::string &cls : UNKNOWNCLASSES) list += (list.empty() ? "" : ", ") + SHOWNAME(cls);
    UI->RAUS(T(" unknown classes") + ": " + list + " (" +
             T("GTK registers none of them: the design loads only once the program does") + ")\n");
  }
  UI->RAUS(T("nam. Widgets") + ": " +
           std::to_string(IDCOUNT(WIDGETS) + (mainfound ? 1 : 0)) + "\n");
  UI->RAUS(T("Callbacks   ") + ": " + std::to_string(callbacks) + "\n");
  UI->LOUD = false;
  if (!RENAMED.empty()) {
    // Each handler is connected by its own spelling; its callback's name
    // and file are made of it.
    UI->RAUS("\n" + T("Callbacks named other than their handler") + ":\n");
    for (const std::string &handler : RENAMED) {
      UI->RAUS("  " + SHOWNAME(handler) + " -> ");
      UI->RAUSBLAU(ROUTINE(handler));
      UI->RAUS(" (" + UI->FILENAME2UTF8(CALLBACKFILE(handler)) + ")");
      // A file of the handler's own name, from an earlier version: it stays
      // (the clean-up leaves it), but the program no longer includes it.
      // (Unless it is the file of another handler's callback.)
      if (!HANDLERISPATH(handler) && !CALLBACKNAMES.count(handler) &&
          FILEEXISTS(CALLBACKFOLDER() + handler + ".bas")) {
        UI->RAUS("; ");
        UI->RAUSROT(UI->FILENAME2UTF8(SHOWNAME(handler) + ".bas"));
        UI->RAUS(" " + T("stays as it is: move your code into the new file"));
      }
      UI->RAUS("\n");
    }
  }
  // Names the generated program cannot use: callback names (those with
  // bytes fbc refuses, shown with the bytes in red, then keywords and names
  // equal to an earlier one but for case) and ids.
  if (!CODEBUF.empty() || !REFUSEDCLASHES.empty()) {
    UI->RAUSROT("\n" + T("These handler names cannot be used in fbc / gas") + ":");
    std::string refused = CODEBUF;
    if (!refused.empty()) CHECKHANDLERNAME(refused, 0);
    else UI->RAUS("\n");
    for (const std::string &name : REFUSEDCLASHES) {
      UI->RAUS("  ");
      UI->RAUSROT(SHOWNAME(name));
      UI->RAUS("\n");
    }
  }
  if (!REFUSEDIDS.empty()) {
    UI->RAUSROT("\n" + T("These ids cannot be declared in FreeBASIC code") + ":\n");
    for (const std::string &id : REFUSEDIDS) {
      UI->RAUS("  ");
      UI->RAUSROT(SHOWNAME(id));
      UI->RAUS("\n");
    }
  }
  for (const DUPLICATEID &d : DUPLICATEIDS) {
    // GtkBuilder refuses the whole file; the sketch is still written.
    const std::string file = UI->FILENAME2UTF8(XMLNAME());
    UI->RAUSERR(file + ":" + std::to_string(d.LINE) + ":" + std::to_string(d.COLUMN) + ": " +
                T("duplicate object id") + " '" + SHOWNAME(d.ID) + "' (" + T("first at") + " " + file +
                ":" + std::to_string(d.FIRSTLINE) + ":" + std::to_string(d.FIRSTCOLUMN) + ")\n");
    UI->FAILED = true;
  }
  const bool refused = !CODEBUF.empty() || !REFUSEDCLASHES.empty() || !REFUSEDIDS.empty();
  if (refused) UI->RAUSROT(T("Rename properly before further operation!") + "\n\n");
  REPORTSIGNALS(!refused);

  const uint32_t f = UI->UIFLAGS;
  // A kelto folder that is not there yet is made by the generation run.
  if ((FLAGS & KELTO_FOLDER) && !FOLDEREXISTS(CALLBACKFOLDER()))
    UI->RAUS(T("Folder") + " " + CALLBACKFOLDER() + " >> " + T("not there yet (new)") + "\n");
  else UI->FOLDER(CALLBACKFOLDER());
  DATADA(T("    existing"), existing, " (" + T("staying unchanged") + ")", "b");
  DATADA(T("     changed"), static_cast<int32_t>(DRIFTS.size()),
         " (" + T("head differs from the signal's") + ")", "r");
  DATADA(T("         new"), callbacks - existing - unwritable, " (" + T("to be written") + ")",
         "n");
  REPORTDEPRECATED();
  REPORTDRIFT();
  FILEDA(NAME, "_kelto.bas", 1);
  if (FLAGS & GUI_IN_CODE) FILEDA(NAME, "_gui.bas", 1);
  if ((FLAGS & KELTO_FOLDER) && FOLDEREXISTS(CALLBACKFOLDER())) UI->FOLDER(PATH);
  FILEDA(NAME, ".bas", 0);
  if (f & MAKE) FILEDA("makefile", "", 0);
  if (f & README) FILEDA("readme", ".txt", 0);
  if (f & GEANY) FILEDA(NAME, ".geany", 0);
  if (f & FBIDE) FILEDA(NAME, ".fbide.fbp", 0);
  if (f & FBEDIT) FILEDA(NAME, ".fbp", 0);
  if (f & JELLY) FILEDA(NAME, ".jfp", 0);
  if (f & WIN) FILEDA(NAME, ".rc", 0);
  UI->RAUS(T("Done") + "!\n");
}

namespace {

// Glade's name for a handler of signal on object id: on_<id>_<signal>, with
// every "-" written "_".
std::string DESIGNERNAME(const std::string &id, const std::string &signal) {
  std::string name = "on_" + id + "_" + signal;
  for (char &c : name)
    if (c == '-') c = '_';
  return name;
}

} // namespace

void XMLDATA::REPORTDEPRECATED() {
  std::vector<std::string> files;
  DATADA(T("  deprecated"), CLEARHANDLER(0, &files), " (" + T("may be cleaned up") + ")", "r");
  std::string folder = PATH.empty() ? "." : PATH; // as the clean-up has it
  if (FLAGS & KELTO_FOLDER) folder += "/kelto";
  for (const std::string &file : files) {
    UI->RAUS("    ");
    UI->RAUSBLAU(UI->FILENAME2UTF8(file));
    // The old callback of an object and signal that another callback serves
    // now: the user's code is in the old file, a new one starts empty. Once
    // an earlier run has written the new one, the link stays, so that a
    // later clean-up is not the first to meet the old file.
    std::string old = file.substr(0, file.size() - 4);
    for (char &c : old)
      if (c == '-') c = '_';
    auto serving = [&old](const std::vector<std::pair<std::string, SIGNALUSE>> &callbacks) {
      for (const auto &item : callbacks)
        if (!item.second.ID.empty() && DESIGNERNAME(item.second.ID, item.second.SIGNAL) == old)
          return &item;
      return static_cast<const std::pair<std::string, SIGNALUSE> *>(nullptr);
    };
    const auto *fresh = serving(NEWCALLBACKS);
    if (const auto *item = fresh ? fresh : serving(HELDCALLBACKS)) {
      const SIGNALUSE &use = item->second;
      UI->RAUS(" -> ");
      UI->RAUSBLAU(UI->FILENAME2UTF8(CALLBACKFILE(item->first)));
      // Said as the clean-up will treat the old file: an untouched sketch may
      // go to the trash without a question, any other file stays.
      const std::string state = UNTOUCHED(folder, file) > 0 ? T("the old file is an untouched sketch")
                                : fresh ? T("your code stays in the old file")
                                        : T("the old file may still hold your code");
      UI->RAUS(": " + T("same") + " " + SHOWNAME(use.ID) + " \"" + SHOWNAME(use.SIGNAL) + "\"; " + state);
    }
    UI->RAUS("\n");
  }
  for (const std::string &name : UNREADABLE)
    UI->RAUSROT("    " + UI->FILENAME2UTF8(name) + " (" + T("the file cannot be read") + ")\n");
}
