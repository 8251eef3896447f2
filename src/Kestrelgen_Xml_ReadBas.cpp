// Kestrelgen_Xml_ReadBas.cpp: the read-back of an existing main program
// NAME.bas: the project constants of its head, the translation setup, the
// kelto folder of its include line (and from the declarations module it
// names, whether the GUI is carried in the code) and the type name of its
// release line.
#include "Kestrelgen.h"

#include <vector>

namespace {

const std::string HEADEND = "' " + std::string(77, 'v');
const std::string INCLUDELINE = "    #INCLUDE \"";  // 14 characters
const std::string RELEASELINE = "    g_object_unref("; // 19 characters

bool STARTSWITH(const std::string &s, const std::string &head) {
  return s.compare(0, head.size(), head) == 0;
}

} // namespace

void XMLDATA::FINDBAS(const std::string &text, const std::string &key,
                      std::string &field) {
  size_t p = LINESTART(text, key);
  if (p == std::string::npos) return;
  // Up to the next double quote; a doubled quote stands for one quote (as
  // the main program writes it). A string constant never spans lines.
  std::string v;
  for (p += key.size(); p < text.size(); ++p) {
    const char c = text[p];
    if (c == '"') {
      if (p + 1 < text.size() && text[p + 1] == '"') {
        v += '"';
        ++p;
        continue;
      }
      break;
    }
    if (c == '\n' || c == '\r') break;
    v += c;
  }
  field = v;
}

std::string XMLDATA::OLDCONNECTDATA() const {
  const std::string head = "gtk_builder_connect_signals(";
  const size_t at = OLDCONNECTCALL.find(head);
  if (at == std::string::npos) return "0";
  // The second argument: after the first comma outside parentheses and
  // string literals, up to the call's closing parenthesis.
  int depth = 0;
  bool quoted = false;
  size_t comma = std::string::npos;
  for (size_t i = at + head.size(); i < OLDCONNECTCALL.size(); ++i) {
    const char c = OLDCONNECTCALL[i];
    if (c == '"') quoted = !quoted;
    if (quoted || c == '"') continue;
    if (c == '(') ++depth;
    if (c == ',' && depth == 0 && comma == std::string::npos) comma = i;
    if (c != ')') continue;
    if (depth-- > 0) continue;
    if (comma == std::string::npos) break;
    const size_t b = OLDCONNECTCALL.find_first_not_of(" \t", comma + 1);
    const size_t e = OLDCONNECTCALL.find_last_not_of(" \t", i - 1);
    return b < i && e != std::string::npos && e >= b ? OLDCONNECTCALL.substr(b, e - b + 1) : "0";
  }
  return "0";
}

void XMLDATA::READBAS() {
  const std::string fname = NAME + ".bas";
  std::string text;
  const bool present = FILEEXISTS(fname);
  const bool red = READFILE(fname, text);
  OLDCONNECT = false;
  OLDCONNECTCALL.clear();
  if (!red && !present) {
    UI->NOTYET(fname); // the generation run writes it
    FLAGS &= ~MAIN_FOUND;
    return;
  }
  if (UI->NO(red ? 0 : OPENERROR(fname), fname) != 0) {
    if (present) UI->FAILED = true; // there, but it cannot be read
    FLAGS &= ~MAIN_FOUND;
    return;
  }
  // A NUL byte or a line of megabytes: damage, or no program of this
  // project. Nothing is taken from it, and it stays as it is.
  const std::string fault = TEXTFAULT(text);
  if (!fault.empty()) {
    UI->RAUS("\n");
    UI->RAUSERR(UI->FILENAME2UTF8(fname) + " >> " + fault + "!\n");
    UI->FAILED = true;
    FLAGS |= MAIN_FOUND; // it is there: never written over
    REFUSED = true;
    return;
  }
  // Lines as the user's editor ends them: LF, CR LF or CR alone.
  const std::vector<std::string> lines = ANYLINES(text);
  size_t i = 0;
  std::string head;
  for (; i < lines.size() && lines[i] != HEADEND; ++i) head += lines[i] + "\n";
  if (i < lines.size()) ++i; // behind the head-end line
  FLAGS |= MAIN_FOUND;

  FINDBAS(head, "CONST PROJ_AUTH = \"", AUTH);
  FINDBAS(head, "CONST PROJ_MAIL = \"", MAIL);
  FINDBAS(head, "CONST PROJ_WEBS = \"", WEBS);
  FINDBAS(head, "CONST PROJ_DESC = \"", DESC);
  FINDBAS(head, "CONST PROJ_VERS = \"", VERS);
  FINDBAS(head, "CONST PROJ_YEAR = \"", YEAR);
  if (LINESTART(head, "    textdomain(PROJ_NAME)") != std::string::npos) FLAGS |= I18N;
  else FLAGS &= ~I18N;
  FINDBAS(head, "CONST PROJ_LICE = \"", LICE);

  // The include line of the declarations module, then the release line.
  const std::string kelto = NAME + "_kelto.bas";
  for (; i < lines.size(); ++i) {
    const std::string &l = lines[i];
    if (STARTSWITH(l, INCLUDELINE) && l.find(kelto, 13) != std::string::npos) {
      // The kelto folder, not a project whose name begins with "kelto".
      if (l.compare(14, 6, "kelto/") == 0) FLAGS |= KELTO_FOLDER;
      else FLAGS &= ~KELTO_FOLDER; // beside it: a flat project
      ++i;
      break;
    }
  }
  // The GUI carried in the code: the declarations module that this include
  // names includes the GUI module. A module that is missing or cannot be
  // read says nothing.
  std::string declarations;
  if (READFILE(((FLAGS & KELTO_FOLDER) ? "kelto/" : "") + kelto, declarations)) {
    // The include line, indented or not (a large module is searched, not
    // split into lines).
    bool gui = false;
    const std::string include = "#INCLUDE \"" + NAME + "_gui.bas\"";
    for (size_t p = declarations.find(include); p != std::string::npos && !gui;
         p = declarations.find(include, p + 1)) {
      size_t b = p;
      while (b > 0 && declarations[b - 1] == ' ') --b;
      gui = b == 0 || declarations[b - 1] == '\n' || declarations[b - 1] == '\r';
    }
    if (gui) FLAGS |= GUI_IN_CODE;
    else FLAGS &= ~GUI_IN_CODE;
  }
  // The signal connection: the loader's own call (a main program of an
  // earlier version) or the declarations module's, in a line of code.
  bool table = false;
  OLDCONNECT = false;
  OLDCONNECTCALL.clear();
  for (size_t j = i; j < lines.size(); ++j) {
    const std::string &l = lines[j];
    const size_t code = l.find_first_not_of(" \t");
    if (code == std::string::npos || l[code] == '\'') continue;
    const size_t quote = l.find('\'', code);
    const std::string c = l.substr(code, quote == std::string::npos ? std::string::npos : quote - code);
    if (c.find("kelto_connect(") != std::string::npos) table = true;
    for (const char *call : {"gtk_builder_connect_signals(", "glade_xml_signal_autoconnect("})
      if (OLDCONNECTCALL.empty() && c.find(call) != std::string::npos) {
        OLDCONNECTCALL = c;
        while (!OLDCONNECTCALL.empty() && (OLDCONNECTCALL.back() == ' ' || OLDCONNECTCALL.back() == '\t'))
          OLDCONNECTCALL.pop_back();
      }
  }
  OLDCONNECT = !table && !OLDCONNECTCALL.empty();
  if (!OLDCONNECT) OLDCONNECTCALL.clear();
  for (; i < lines.size(); ++i) {
    const std::string &l = lines[i];
    if (!STARTSWITH(l, RELEASELINE)) continue;
    const size_t close = l.find(')', 18);
    const std::string obj =
        l.substr(19, close == std::string::npos ? std::string::npos : close - 19);
    const size_t dot = obj.find('.');
    TYPENAME = dot == std::string::npos ? std::string() : obj.substr(0, dot);
    break;
  }
  UI->RAUS(" >> " + T("Read") + "!\n");

  if (!(UI->UIFLAGS & TERMINAL)) return;
  const struct {
    const char *key;
    const std::string &value;
  } consts[] = {{"CONST PROJ_YEAR = \"", YEAR}, {"CONST PROJ_AUTH = \"", AUTH},
                {"CONST PROJ_MAIL = \"", MAIL}, {"CONST PROJ_WEBS = \"", WEBS},
                {"CONST PROJ_DESC = \"", DESC}, {"CONST PROJ_VERS = \"", VERS},
                {"CONST PROJ_LICE = \"", LICE}};
  for (const auto &c : consts) {
    UI->RAUS(c.key);
    UI->RAUSBLAU(c.value);
    UI->RAUS("\"\n");
  }
  UI->RAUS(T("      TYPE name") + " = ");
  UI->RAUSBLAU(TYPENAME + "\n");
  UI->RAUS(T("   GTK-Version") + " >= ");
  UI->RAUSBLAU(GTKVERSION + "\n");
  UI->RAUS(T("     I18N support") + " ");
  UI->RAUSBLAU(((FLAGS & I18N) ? T("on") : T("off")) + "\n");
}
