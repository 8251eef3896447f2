// Kestrelgen_Xml_Report.cpp: the analysis report that ends a GUI-XML scan:
// the counts found, the refused callback names, and which files a generation
// run would leave alone, write or could clean up.
#include "Kestrelgen.h"

void XMLDATA::DATADA(const std::string &label, int32_t count, const std::string &note,
                     const std::string &colour) {
  UI->RAUS(label + ": ");
  if (count == 0) {
    UI->RAUS("0\n");
    return;
  }
  if (colour == "b") UI->RAUSBLAU(std::to_string(count));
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
    UI->RAUS(T("to be writen: "));
    UI->RAUSROT(UI->FILENAME2UTF8(file) + "\n");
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
  if (!MIXED2.empty())
    UI->RAUSROT(T("The design mixes classes only GTK 2 has with classes only GTK 3 has") + " (" +
                SHOWNAME(MIXED2) + ", " + SHOWNAME(MIXED3) + "): " +
                T("no GTK version builds it") + "!\n");
}

void XMLDATA::REPORT(int32_t existing, int32_t unwritable, bool mainfound) {
  const int32_t callbacks = HANDLERS->AZ();
  UI->RAUS(" >> " + T("Red") + "!\n");
  UI->RAUS("\n" + T("RESULTS") + ":\n");
  REPORTGTK();
  UI->RAUS(T(" main window") + ": ");
  if (mainfound)
    UI->RAUS(SHOWNAME(MAINWINDOWID) + " (" + SHOWNAME(MAINCLASS) + ")\n");
  else if (!MAINCLASS.empty())
    UI->RAUS(T("none") + " (" + SHOWNAME(MAINCLASS) + ": " +
             T("its id cannot be declared: the program shows nothing") + ")\n");
  else
    UI->RAUS(T("none") + " (" +
             T("the design has no window with an id: the program shows nothing") + ")\n");
  UI->RAUS(T("nam. Widgets") + ": " +
           std::to_string(IDCOUNT(WIDGETS) + (mainfound ? 1 : 0)) + "\n");
  UI->RAUS(T("Callbacks   ") + ": " + std::to_string(callbacks) + "\n");
  // Names the generated program cannot use: callback names (those with
  // bytes fbc refuses, shown with the bytes in red, then keywords and names
  // equal to an earlier one but for case) and ids.
  if (!CODEBUF.empty() || !REFUSEDCLASHES.empty()) {
    UI->RAUSROT("\n" + T("This handler names cannot be used in fbc / gas") + ":");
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
    UI->RAUSROT("\n" + T("This ids cannot be declared in FreeBASIC code") + ":\n");
    for (const std::string &id : REFUSEDIDS) {
      UI->RAUS("  ");
      UI->RAUSROT(SHOWNAME(id));
      UI->RAUS("\n");
    }
  }
  const bool refused = !CODEBUF.empty() || !REFUSEDCLASHES.empty() || !REFUSEDIDS.empty();
  if (refused) UI->RAUSROT(T("Rename properly before further operation!") + "\n\n");
  REPORTSIGNALS(!refused);

  const uint32_t f = UI->UIFLAGS;
  UI->FOLDER(CALLBACKFOLDER());
  DATADA(T("    existing"), existing, " (" + T("staying unchanged") + ")", "b");
  DATADA(T("     changed"), static_cast<int32_t>(DRIFTS.size()),
         " (" + T("head differs from the signal's") + ")", "r");
  DATADA(T("         new"), callbacks - existing - unwritable, " (" + T("to be written") + ")",
         "r");
  DATADA(T("  deprecated"), CLEARHANDLER(0), " (" + T("may be cleaned up") + ")", "r");
  for (const std::string &name : UNREADABLE)
    UI->RAUSROT("    " + UI->FILENAME2UTF8(name) + " (" + T("the file cannot be read") + ")\n");
  REPORTDRIFT();
  FILEDA(NAME, "_kelto.bas", 1);
  if (FLAGS & GUI_IN_CODE) FILEDA(NAME, "_gui.bas", 1);
  if (FLAGS & KELTO_FOLDER) UI->FOLDER(PATH);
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
