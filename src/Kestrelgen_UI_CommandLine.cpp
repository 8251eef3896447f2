// Kestrelgen_UI_CommandLine.cpp: splitting the command line into the GUI-XML
// file name and the options. The arguments are joined by single blanks; the
// first ".glade" (else ".ui"), in any case, ends the file name, and each option
// is found anywhere in the rest of the line, also inside longer words.
#include "Kestrelgen_UI.h"

#include <cctype>

CMDLINE SPLITCMDLINE(const std::vector<std::string> &args) {
  CMDLINE c;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) c.LINE += ' ';
    c.LINE += args[i];
  }
  std::string lower = c.LINE;
  for (char &ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  size_t at = lower.find(".glade");
  if (at != std::string::npos) {
    c.OPTSTART = at + 1 + 6;
  } else if ((at = lower.find(".ui")) != std::string::npos) {
    c.OPTSTART = at + 1 + 3;
  } else {
    c.OPTSTART = 1;
  }
  c.FILENAME = c.LINE.substr(0, c.OPTSTART - 1);
  return c;
}

size_t CMDLINE::POS(const char *option) const {
  if (OPTSTART - 1 > LINE.size()) return 0;
  size_t at = LINE.find(option, OPTSTART - 1);
  return at == std::string::npos ? 0 : at + 1;
}
