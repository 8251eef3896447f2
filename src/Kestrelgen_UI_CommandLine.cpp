// Kestrelgen_UI_CommandLine.cpp: reading the command line as shell tools do.
// Each word is an option or the GUI-XML file name, whole: the one-letter
// options (also bundled, "-nIt"), the long options ("--watch", "--color=
// never", unique abbreviations too) and one file name anywhere among them;
// after "--" every word is a file name. Unknown options, a second file name
// and bad values are refused with a message in the manner of GNU tools. Also
// the options' effect on the project model, and the combinations refused.
#include "Kestrelgen.h"

#include <cstring>

namespace {

// The one-letter options, as the help lists them.
const char LETTERS[] = "hvaACgGiInNtTxdwq";

// The long options: the one-letter option each stands for ('\0': none),
// and whether it takes a value after "=".
struct LONGOPTION {
  const char *NAME;
  char LETTER;
  bool VALUE;
};
const LONGOPTION LONGOPTIONS[] = {
    {"help", 'h', false},   {"version", 'v', false}, {"dry-run", 'd', false},
    {"watch", 'w', false},  {"quiet", 'q', false},   {"color", '\0', true},
    {"window", '\0', true},
};

std::string QUOTED(const std::string &s) { return "'" + s + "'"; }

// The long option that word (without its "--" and "=value") names: itself or
// its only abbreviation; null with the message when none or several.
const LONGOPTION *FINDLONG(const std::string &name, const std::string &word,
                           std::string &error) {
  std::vector<const LONGOPTION *> found;
  for (const LONGOPTION &o : LONGOPTIONS) {
    if (name == o.NAME) return &o;
    if (!name.empty() && std::strncmp(o.NAME, name.c_str(), name.size()) == 0)
      found.push_back(&o);
  }
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    error = T("unrecognized option") + " " + QUOTED(word);
  } else {
    error = T("option") + " " + QUOTED(word) + " " + T("is ambiguous; possibilities:");
    for (const LONGOPTION *o : found) error += " " + QUOTED(std::string("--") + o->NAME);
  }
  return nullptr;
}

} // namespace

void CMDLINE::TAKEFILE(const std::string &word) {
  if (word.empty()) ERROR = T("an empty file name");
  else if (FILENAME.empty()) FILENAME = word;
  else
    ERROR = T("one GUI-XML file at a time, a second file name") + ": " + QUOTED(word);
}

void CMDLINE::TAKELONG(const std::string &word) {
  const size_t eq = word.find('=');
  const std::string name = word.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
  const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
  std::string error;
  const LONGOPTION *o = FINDLONG(name, word.substr(0, eq), error);
  if (!o) {
    ERROR = error;
    return;
  }
  const std::string full = std::string("--") + o->NAME;
  if (eq != std::string::npos && !o->VALUE) {
    ERROR = T("option") + " " + QUOTED(full) + " " + T("doesn't allow an argument");
  } else if (o->LETTER) {
    if (OPTIONS.find(o->LETTER) == std::string::npos) OPTIONS += o->LETTER;
  } else if (full == "--window") {
    WINDOWOPT = true;
    if (eq != std::string::npos) TAKEFILE(value);
  } else if (eq == std::string::npos || value == "always") {
    COLOR = COLOR_ALWAYS; // "--color" alone, as ls takes it
  } else if (value == "never") {
    COLOR = COLOR_NEVER;
  } else if (value == "auto") {
    COLOR = COLOR_AUTO;
  } else {
    ERROR = T("invalid argument") + " " + QUOTED(value) + " " + T("for") + " " + QUOTED(full) +
            "\n" + T("Valid arguments are: 'auto', 'always', 'never'");
  }
}

CMDLINE SPLITCMDLINE(const std::vector<std::string> &args) {
  CMDLINE c;
  bool options = true; // until "--"
  for (const std::string &word : args) {
    if (!c.ERROR.empty()) break;
    if (options && word == "--") {
      options = false;
    } else if (!options || word.size() < 2 || word[0] != '-') {
      c.TAKEFILE(word); // "-" alone too: a name like any other
    } else if (word[1] == '-') {
      c.TAKELONG(word);
    } else {
      for (size_t i = 1; i < word.size() && c.ERROR.empty(); ++i) {
        const char l = word[i];
        if (l == '\0' || !std::strchr(LETTERS, l))
          c.ERROR = T("invalid option") + " -- " + QUOTED(std::string(1, l));
        else if (c.OPTIONS.find(l) == std::string::npos)
          c.OPTIONS += l;
      }
    }
  }
  if (!c.ERROR.empty()) {
    // Nothing of a refused command line is used.
    const std::string error = c.ERROR;
    c = CMDLINE();
    c.ERROR = error;
  }
  return c;
}

bool CMDLINE::HAS(const char *option) const {
  return option[0] == '-' && option[1] != '\0' && option[2] == '\0' &&
         OPTIONS.find(option[1]) != std::string::npos;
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
