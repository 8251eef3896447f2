// Kestrelgen_UI_Texts.cpp: the fixed texts of a terminal run: the help text,
// the version line and the time-stamp line.
#include "Kestrelgen.h"
#include "Kestrelgen_Platform.h"

#include <ctime>

// The `extern` is needed for linkage, since a namespace-scope `const` array is otherwise private
// to its own source file. VERSIONLINE appends both arrays as C strings, so each must end in a NUL.
extern const char KESTRELGEN_BUILDDATE[]; // "yyyy-mm-dd", from the build
extern const char KESTRELGEN_BUILDTIME[]; // "hh:mm:ss"

// Builds the whole text anew at each call, asking T for every label. `window` changes only the
// end: SHOWHELP passes true and gets one closing blank line, false gives two.
std::string HELPTEXT(bool window) {
  std::string h;
  h += T("Short help (for details see '") + "Kestrelgen_" + T("ReadMe") + ".txt')\n";
  h += "\n";
  h += T("Synopsis: ") + "Kestrelgen [" + T("-OPTIONS") + "] [" + T("FILE") +
       ".[ui|glade|gtkbuilder]]\n";
  h += T("  Example: ") + "kestrelgen ~/project/MYFILE.ui -n -I -t\n";
  h += T(" Executes: ") + "MYFILE.ui " + T("in folder") + " ~/project/\n";
  // The example's options, one line each, under the first whatever the
  // label's length in the language shown.
  const std::string label = T("  Options: ");
  size_t width = 0;
  // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped.
  // The untranslated label gives 11; an "ä" in a translation (0xC3 0xA4) adds one, where size()
  // would add two and push the lines under it too far right.
  for (char c : label) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  const std::string under(width, ' ');
  h += label + "-n " + T("ask before sketching the .bas files") + "\n";
  h += under + "-I " + T("no I18N support in the main program") + "\n";
  h += under + "-t " + T("use the kelto folder for the generated modules") + "\n";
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
      "Options (each word on its own; one-letter options may be bundled, as -nIt):",
      "-h, --help     help (print this text and end)",
      "-v, --version  version: show version info and end",
      "",
      "-a run the clean-up function, confirm deleting",
      "-A run the clean-up function, delete without confirmation",
      "-C GUI block: do not start GUI on error",
      "-d, --dry-run  show what would be written or deleted, change nothing",
      "-g include GUI-XML-file in code (for final version)",
      "-G do not include GUI-XML-file in code",
      "-i I18N support in main file (*.bas)",
      "-I no I18N support in main file (*.bas)",
      "-n NoAction: analyse file, confirm .bas code sketching",
      "-N NoAction: analyse file, no .bas code sketching at all",
      "-q, --quiet    print only errors and the results",
      "-t kelto folder: generate and use it",
      "-T files in current folder (no use of kelto-folder)",
      "-w, --watch    sketch again at every save of the GUI-XML-file (not with -n, -a)",
      "-x run xgettext to I18N: create .pot file (in current folder)",
      "--color=WHEN   colours: auto (on a terminal, the default), always, never",
      "--window FILE  open the window with FILE loaded",
      "--             every word after it is a file name",
      "Values from the .ini file are used (overridden by -g -G -i -I -t -T).",
      "",
      "To use additional functions => start with the GUI.",
  };
  // An empty entry bypasses T and gives just a line end. Every other entry goes to T whole, so
  // rewording one in the table also changes the text that T is asked for.
  for (const char *s : steps) h += (*s ? T(s) : std::string()) + "\n";
  h += "\n";
  if (!window) h += "\n";
  return h;
}

std::string VERSIONLINE() {
  // The std::string comes first because two char pointers cannot be added. KESTRELGEN_SYSTEM and
  // KESTRELGEN_TOOLCHAIN have no `+` beside them, so they must be macros that expand to string
  // literals.
  return std::string("compiled: ") + KESTRELGEN_BUILDDATE + ", " + KESTRELGEN_BUILDTIME +
         " for " KESTRELGEN_SYSTEM ". (" KESTRELGEN_TOOLCHAIN ")\n";
}

std::string VERSIONTEXT() {
  // As GNU programs give it: name and version, copyright, licence.
  return "Kestrelgen 3.0\n" + VERSIONLINE() +
         "Copyright (C) 2026 The Kestrelgen developers\n" +
         T("License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Gives local time to the minute, as in "2026-03-07, 09:05" and a line end. The watch mode prints
// it after each pass.
std::string TIMESTAMPLINE() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // A four-digit year makes the date 10 characters and the time is 5, each plus a NUL. strftime
  // leaves the buffer's contents unspecified when the result does not fit, so a longer format
  // needs a larger array.
  char date[16], clock[8];
  std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
  now = std::time(nullptr); // the date and the time are read separately
  localtime_r(&now, &tm);
  std::strftime(clock, sizeof clock, "%H:%M", &tm);
  return std::string(date) + ", " + clock + "\n";
}
