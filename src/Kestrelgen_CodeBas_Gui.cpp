// Kestrelgen_CodeBas_Gui.cpp: the GUI module {NAME}_gui.bas, which carries the
// whole GUI-XML file as one FreeBASIC string expression, so that the finished
// program need not ship the XML file.
#include "Kestrelgen.h"

namespace {
const size_t CHUNK = 240; // bytes of a string literal before it is continued

bool QUOTEAT(const std::string &t, size_t p) { // 1-based position
  return p >= 1 && p <= t.size() && t[p - 1] == '"';
}
} // namespace

std::string CODINGGUI(std::string &line) {
  line = DOUBLEQUOTES(line);
  // start: 1-based position of the first byte of the current literal's text.
  size_t start = 1;
  auto place = [&](size_t p) {
    const size_t candidate = p;
    while (p >= start && QUOTEAT(line, p)) --p;
    // A literal made of quotes only (a run of doubled quotes that begins at
    // the start of the literal): split between two pairs instead.
    if (p < start) p = candidate - ((candidate - start + 1) % 2);
    return p;
  };
  size_t p = place(CHUNK);
  while (p < line.size()) {
    line.insert(p, "\"& _\n\"");
    start = p + 7;
    p = place(p + CHUNK);
  }
  return line;
}

void GUICODE(const XMLDATA &project) {
  const XMLDATA &p = project;
  USERINT &ui = APP;
  KELTO_TOP("_gui.bas modul", "Modul _gui.bas");
  KELTO_MODUL(p);
  CODEBUF += KELTO_RULE('-');
  CODEBUF += KELTO_ZEILE("'< load GUI-XML-data into memory", "do not edit!");
  CODEBUF += KELTO_ZEILE("'< liest GUI-XML-Daten in den Speicher", "nicht veraendern!");
  CODEBUF += KELTO_RULE('v');
  CODEBUF += "\n";
  CODEBUF += (p.TYPENAME.empty() ? "" : p.TYPENAME + ".") + "GUIstr =_\n";

  const std::string source = (p.PATH.empty() ? "" : p.PATH + "/") + p.XMLNAME();
  std::string data;
  ui.RAUS(T("File") + " ");
  if (ui.NO(READFILE(source, data) ? 0 : 1, source) == 0) {
    const std::vector<std::string> lines = TEXTLINES(data);
    const std::string end = ISBUILDER(p) ? "" : " & CHR(0)";
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      size_t blanks = line.find_first_not_of(' ');
      line.erase(0, blanks == std::string::npos ? line.size() : blanks);
      std::string text = CODINGGUI(line);
      CODEBUF += "\"" + text + "\"";
      if (text.empty() || text.back() != '>') CODEBUF += " & CHR(10)";
      CODEBUF += (i + 1 < lines.size() ? " & _" : end) + "\n";
    }
    ui.RAUS(" >> " + T("Red") + "!\n");
  } else {
    ui.FAILED = true;
  }
  WRITE_CODE(p.NAME + "_gui.bas");
}
