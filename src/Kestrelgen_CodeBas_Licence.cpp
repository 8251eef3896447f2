// Kestrelgen_CodeBas_Licence.cpp: the licence text of the project (from its
// licence file in the data folder) and its long description (from NAME.desc
// in the project folder), appended to CODEBUF line by line under a prefix.
#include "Kestrelgen.h"

namespace {

USERINT &UIOF(const XMLDATA &project) { return project.UI ? *project.UI : APP; }

// One text line under the prefix: a framed comment line when the prefix is a
// FreeBASIC comment, else the prefixed line (an empty line stays empty).
void PREFIXED(const std::string &prefix, const std::string &line) {
  const size_t lead = prefix.find_first_not_of(' ');
  if (lead != std::string::npos && prefix[lead] == '\'') {
    CODEBUF += KELTO_ZEILE(prefix + line, "");
    return;
  }
  if (!line.empty()) CODEBUF += prefix + line;
  CODEBUF += "\n";
}

} // namespace

void LIZENSECODE(const XMLDATA &project, const std::string &prefix) {
  USERINT &ui = UIOF(project);
  if (project.LICE.empty()) {
    CODEBUF += prefix + "Put your license here/Lizenz hier einfuegen.\n";
    return;
  }
  const std::string entry = ui.LIZLIST.REP(project.LICE);
  if (entry.size() <= 4) {
    // No licence file of this name (removed since it was chosen).
    ui.RAUSERR(T("License") + " " + project.LICE + " >> " + T("Unknown license") + "!\n");
    ui.FAILED = true;
    return;
  }
  const std::string path = DATAFOLDER(ui.PROGDIR) + "/" + entry.substr(4);
  ui.RAUS(T("File") + " ");
  std::string data;
  if (ui.NO(READFILE(path, data) ? 0 : OPENERROR(path), path) != 0) {
    ui.FAILED = true;
    return;
  }
  if (data.empty()) {
    ui.RAUSROT("\n" + T("Empty file") + ": " + path + "\n");
  } else {
    const std::vector<std::string> lines = TEXTLINES(data);
    for (size_t i = 1; i < lines.size(); ++i) PREFIXED(prefix, lines[i]);
  }
  ui.RAUS(" >> " + T("Read") + "!\n");
}

void DESCRIPTIONCODE(const XMLDATA &project, const std::string &prefix) {
  USERINT &ui = UIOF(project);
  const std::string path =
      (project.PATH.empty() ? "" : project.PATH + "/") + project.NAME + ".desc";
  if (!FILEEXISTS(path)) return;
  ui.RAUS(T("File") + " ");
  std::string data;
  if (ui.NO(READFILE(path, data) ? 0 : 1, path) != 0) {
    ui.FAILED = true;
    return;
  }
  for (const std::string &line : TEXTLINES(data)) PREFIXED(prefix, line);
  ui.RAUS(" >> " + T("Read") + "!\n");
}
