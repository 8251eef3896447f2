// Kestrelgen_Xml_Settings.cpp: the settings file "Kestrelgen.ini" of the
// program folder (defaults) and of each project folder: reading it into the
// model, writing it (complete or not at all) and finding one key's value.
#include "Kestrelgen.h"

#include <cerrno>

namespace {

const char *const INIFILE = "Kestrelgen.ini";

// The position just after key at the start of a line of text, npos when
// there is none.
size_t LINEKEY(const std::string &text, const std::string &key) {
  const size_t p = XMLDATA::LINESTART(text, key);
  return p == std::string::npos ? p : p + key.size();
}

// The integer at position p (blanks skipped, an optional sign, digits), as
// an unsigned 32-bit value; 0 when there are no digits.
uint32_t LEADINGUINT(const std::string &text, size_t p) {
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  uint32_t v = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
    v = v * 10u + static_cast<uint32_t>(text[p] - '0');
  return negative ? 0u - v : v;
}

// Whether the integer at position p (as LEADINGUINT reads it) is exactly 1,
// not merely 1 in 32 bits (as 4294967297 and -4294967295 are).
bool ISONE(const std::string &text, size_t p) {
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  if (p < text.size() && text[p] == '-') return false;
  if (p < text.size() && text[p] == '+') ++p;
  while (p < text.size() && text[p] == '0') ++p;
  return p < text.size() && text[p] == '1' &&
         (p + 1 == text.size() || text[p + 1] < '0' || text[p + 1] > '9');
}

// A switch: set when its key is followed by exactly the integer 1, cleared
// for any other value, unchanged when the key is missing.
void FINDSWITCH(const std::string &text, const std::string &key, uint32_t &bits,
                uint32_t bit) {
  const size_t p = LINEKEY(text, key);
  if (p == std::string::npos) return;
  if (ISONE(text, p)) bits |= bit;
  else bits &= ~bit;
}

std::string BIT(uint32_t bits, uint32_t bit) { return (bits & bit) ? "1" : "0"; }

} // namespace

std::string XMLDATA::TEXTFAULT(const std::string &text) {
  size_t line = 1, start = 0;
  for (size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '\0') return T("not a text file: NUL byte in line") + " " + std::to_string(line);
    if (c == '\n' || c == '\r') {
      if (c == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ++p;
      ++line;
      start = p + 1;
    } else if (p - start >= MAXTEXTLINE) {
      return T("line") + " " + std::to_string(line) + " " + T("too long (more than 65536 bytes)");
    }
  }
  return std::string();
}

size_t XMLDATA::LINESTART(const std::string &text, const std::string &key) {
  if (key.empty()) return std::string::npos;
  for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + 1))
    if (p == 0 || text[p - 1] == '\n' || text[p - 1] == '\r') return p;
  return std::string::npos;
}

std::vector<std::string> XMLDATA::ANYLINES(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t e = text.find_first_of("\r\n", start);
    if (e == std::string::npos) e = text.size();
    lines.push_back(text.substr(start, e - start));
    if (e + 1 < text.size() && text[e] == '\r' && text[e + 1] == '\n') ++e;
    start = e + 1;
  }
  return lines;
}

void XMLDATA::FINDSTR(const std::string &text, const std::string &key,
                      std::string &field) {
  const size_t p = LINEKEY(text, key);
  if (p == std::string::npos) return;
  const size_t e = text.find_first_of("\r\n", p);
  field = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

void XMLDATA::FINDUIN(const std::string &text, const std::string &key,
                      uint32_t &field) {
  const size_t p = LINEKEY(text, key);
  if (p != std::string::npos) field = LEADINGUINT(text, p);
}

void XMLDATA::READINI(int32_t mode, const std::string &file) {
  const std::string name = file.empty() ? std::string(INIFILE) : file;
  std::string text;
  const bool present = FILEEXISTS(name);
  const bool red = READFILE(name, text);
  if (!red && !present) UI->NOTYET(name); // a new project has none yet
  else UI->NO(red ? 0 : OPENERROR(name), name);
  // A settings file holds short lines of text: anything else is damage, and
  // none of it is taken.
  const std::string fault = red ? TEXTFAULT(text) : std::string();
  if (!fault.empty()) {
    UI->RAUS("\n");
    UI->RAUSERR(UI->FILENAME2UTF8(INIFILE) + " >> " + fault + "!\n");
    UI->FAILED = true;
    if (mode < 1) REFUSED = true;
  }
  if (!red || !fault.empty()) {
    if (!red && present) UI->FAILED = true; // there, but it cannot be read
    if (mode < 1) return;
    UI->RAUS(T("Setting default values") + "!\n");
    LINUXPATH = UI->STARTDIR;
    AUTH.clear();
    MAIL.clear();
    WEBS.clear();
    DESC.clear();
    // The values a terminal run starts a new project from, so that both
    // kinds of run sketch a new project alike.
    VERS.clear();
    TYPENAME.clear();
    GTKVERSION.clear();
    LICE.clear();
    BUILTINLAYOUT();
    UI->UIFLAGS &= ~(MAKE | README | GEANY | FBIDE | FBEDIT | JELLY | WIN | RC);
    // An unreadable or damaged file is the user's: it is not replaced.
    if (!present) SAVEINI();
    return;
  }

  FINDSTR(text, "AuthorName=", AUTH);
  FINDSTR(text, "AuthorEmail=", MAIL);
  FINDSTR(text, "AuthorWebsite=", WEBS);
  FINDSTR(text, "ProgramSynopsis=", DESC);
  FINDSTR(text, "ProgramVersion=", VERS);
  FINDSTR(text, "TypeName=", TYPENAME);
  FINDSTR(text, "GtkVersion=", GTKVERSION);
  if (!GTKVERSION.empty()) GTKVERSION = GTKVERSSTR(GTKVERSION, ".", 0);
  FINDSTR(text, "ProgramLicense=", LICE);
  FINDSWITCH(text, "Kelto=", FLAGS, KELTO_FOLDER);
  FINDSWITCH(text, "I18N=", FLAGS, I18N);
  FINDSWITCH(text, "Glade=", FLAGS, GUI_IN_CODE);
  FINDSWITCH(text, "Make=", UI->UIFLAGS, MAKE);
  FINDSWITCH(text, "ReadMe=", UI->UIFLAGS, README);
  FINDSWITCH(text, "Geany=", UI->UIFLAGS, GEANY);
  FINDSWITCH(text, "FbIde=", UI->UIFLAGS, FBIDE);
  FINDSWITCH(text, "FbEdit=", UI->UIFLAGS, FBEDIT);
  FINDSWITCH(text, "Jelly=", UI->UIFLAGS, JELLY);
  FINDSWITCH(text, "Win=", UI->UIFLAGS, WIN);
  FINDSWITCH(text, "Rc=", UI->UIFLAGS, RC);
  uint32_t w = static_cast<uint32_t>(UI->WINW), h = static_cast<uint32_t>(UI->WINH);
  FINDUIN(text, "WindWidth=", w);
  FINDUIN(text, "WindHeight=", h);
  UI->WINW = static_cast<int32_t>(w);
  UI->WINH = static_cast<int32_t>(h);
  FINDSTR(text, "LinuxPathName=", LINUXPATH);
  FINDSTR(text, "WinPathName=", WINPATH);
  UI->RAUS(" >> " + T("Read") + "!\n");
}

void XMLDATA::BUILTINLAYOUT() { FLAGS &= ~(KELTO_FOLDER | I18N | GUI_IN_CODE); }

void XMLDATA::READPROJECTINI() {
  if (!(UI->UIFLAGS & TERMINAL) || FILEEXISTS(INIFILE) || FILEEXISTS(NAME + ".bas")) {
    READINI(0);
    return;
  }
  // A window run has the defaults in the window already; a terminal run
  // takes them from the same file, and says which file it was.
  const std::string defaults = DEFAULTSFOLDER(UI->PROGDIR, false) + "/" + INIFILE;
  if (!FILEEXISTS(defaults)) {
    READINI(0);
    return;
  }
  UI->RAUS(T("New project: the defaults are taken from") + " ");
  READINI(1, defaults);
}

bool XMLDATA::SAVEINI() {
  const uint32_t f = UI->UIFLAGS;
  std::string t;
  t += "LinuxPathName=" + PATH + "\n";
  t += "WinPathName=" + WINPATH + "\n";
  t += "WindWidth=" + std::to_string(static_cast<uint32_t>(UI->WINW)) + "\n";
  t += "WindHeight=" + std::to_string(static_cast<uint32_t>(UI->WINH)) + "\n";
  t += "AuthorName=" + AUTH + "\n";
  t += "AuthorEmail=" + MAIL + "\n";
  t += "AuthorWebsite=" + WEBS + "\n";
  t += "ProgramSynopsis=" + DESC + "\n";
  t += "ProgramVersion=" + VERS + "\n";
  t += "TypeName=" + TYPENAME + "\n";
  t += "GtkVersion=" + GTKVERSION + "\n";
  t += "I18N=" + BIT(FLAGS, I18N) + "\n";
  t += "ProgramLicense=" + LICE + "\n";
  t += "Glade=" + BIT(FLAGS, GUI_IN_CODE) + "\n";
  t += "Kelto=" + BIT(FLAGS, KELTO_FOLDER) + "\n";
  t += "Make=" + BIT(f, MAKE) + "\n";
  t += "ReadMe=" + BIT(f, README) + "\n";
  t += "Geany=" + BIT(f, GEANY) + "\n";
  t += "FbIde=" + BIT(f, FBIDE) + "\n";
  t += "FbEdit=" + BIT(f, FBEDIT) + "\n";
  t += "Jelly=" + BIT(f, JELLY) + "\n";
  t += "Win=" + BIT(f, WIN) + "\n";
  t += "Rc=" + BIT(f, RC) + "\n";
  errno = 0;
  if (!WRITEFILE(INIFILE, t)) {
    UI->NO(errno ? errno : 1, INIFILE); // with the reason where one is known
    UI->FAILED = true;
    return false;
  }
  LINUXPATH = PATH;
  UI->NO(0, INIFILE);
  UI->RAUS(" >> " + T("Written") + "!\n");
  return true;
}
