// Kestrelgen_UI_CommandLine.cpp: splitting the command line into the GUI-XML
// file name and the options. The arguments are joined by single blanks; the
// first ".glade" (else ".gtkbuilder", else ".ui"), in any case, ends the file
// name, and each option is found anywhere in the rest of the line, also inside
// longer words. Also the options' effect on the project model, and the
// combinations refused.
#include "Kestrelgen.h"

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
  } else if ((at = lower.find(".gtkbuilder")) != std::string::npos) {
    c.OPTSTART = at + 1 + 11; // a GtkBuilder file under its other name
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

std::string CMDLINE::REFUSAL() const {
  if (!HAS("-w")) return "";
  if (HAS("-n"))
    return T("The watch mode (-w) asks no questions: -n (confirm sketching) cannot be used with it");
  if (HAS("-a"))
    return T("The watch mode (-w) asks no questions: -a (confirm deleting) cannot be used with it; "
             "-A deletes without asking");
  return "";
}

void APPLYOPTIONS(const CMDLINE &cmd, uint32_t &flags) {
  if (cmd.HAS("-g")) flags |= GUI_IN_CODE;
  if (cmd.HAS("-G")) flags &= ~GUI_IN_CODE;
  if (cmd.HAS("-i")) flags |= I18N;
  if (cmd.HAS("-I")) flags &= ~I18N;
  if (cmd.HAS("-t")) flags |= KELTO_FOLDER;
  if (cmd.HAS("-T")) flags &= ~KELTO_FOLDER;
}
