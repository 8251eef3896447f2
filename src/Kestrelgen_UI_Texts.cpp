// Kestrelgen_UI_Texts.cpp: the fixed texts of a terminal run: the help text,
// the version line and the time-stamp line.
#include "Kestrelgen.h"

#include <ctime>

extern const char KESTRELGEN_BUILDDATE[]; // "yyyy-mm-dd", from the build
extern const char KESTRELGEN_BUILDTIME[]; // "hh:mm:ss"

std::string HELPTEXT(bool window) {
  std::string h;
  h += T("Short help (for details see '") + "Kestrelgen_" + T("ReadMe") + ".txt')\n";
  h += "\n";
  h += T("Synopsis: ") + "Kestrelgen >/" + T("FILE") + "<.[ui|glade] " + T("-OPTIONS") + "\n";
  h += T("  Example: ") + "/home/user/Kestrelgen/Kestrelgen ~/project/MYFILE.ui -n -I -p -t\n";
  h += T(" Executes: ") + "MYFILE.ui " + T("in folder") + " ~/project/\n";
  h += T("  Options: ") + T("confirm sketching, external GUI-file,") + "\n";
  h += T("           create .pot file, use kelto folder") + "\n";
  h += "\n";
  h += "Kestrelgen " + T("runs through the steps") + "\n";
  static const char *const steps[] = {
      "1.) load GUI-XML-file and analyse",
      "2.) write .bas sources (switched by -n or -N)",
      "3.) create .pot file (switched by -x)",
      "4.) delete deprecated files (switched by -a or -A)",
      "",
      "If no regular file is specified the GUI will start.",
      "",
      "Options (use minus all times, separated by space):",
      "-h help (print this text and end)",
      "-v version: show version info and end",
      "",
      "-a run clean-up funktion, confirm deleting",
      "-A run clean-up funktion, delete without confirmation",
      "-C GUI block: do not start GUI on error",
      "-g include GUI-XML-file in code (for final version)",
      "-G do not include GUI-XML-file in code",
      "-i I18N support in main file (*.bas)",
      "-I no I18N support in main file (*.bas)",
      "-n NoAction: analyse file, confirm .bas code sketching",
      "-N NoAction: analyse file, no .bas code sketching at all",
      "-t kelto folder: generate and use it",
      "-T files in current folder (no use of kelto-folder)",
      "-x run xgettext to I18N: create .pot file (in current folder)",
      "Values form .ini-file are used (overwrite by -g-G-i-I-t-T).",
      "",
      "To use aditional functions => start with GUI.",
  };
  for (const char *s : steps) h += (*s ? T(s) : std::string()) + "\n";
  h += "\n";                // line 36
  if (!window) h += "\n";   // line 37
  // Lines added after these, so that theirs keep their numbers.
  h += T("-d dry run: show what would be written or deleted, change nothing") + "\n";
  h += T("-w watch: sketch again at every save of the GUI-XML-file (not with -n, -a)") + "\n";
  h += "\n";
  return h;
}

std::string VERSIONLINE() {
  return std::string("compiled: ") + KESTRELGEN_BUILDDATE + ", " + KESTRELGEN_BUILDTIME +
         " for LINUX. (" KESTRELGEN_TOOLCHAIN ")\n";
}

std::string TIMESTAMPLINE() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[16], clock[8];
  std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
  now = std::time(nullptr); // the date and the time are read separately
  localtime_r(&now, &tm);
  std::strftime(clock, sizeof clock, "%H:%M", &tm);
  return std::string(date) + ", " + clock + "\n";
}
