// Kestrelgen_CodeBas_Licence.cpp: the licence text of the project (from its
// licence file in the data folder, its blanks for year, author and program
// filled from the project) and its long description (from NAME.desc in the
// project folder), appended to CODEBUF line by line under a prefix.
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

std::string LICENCEFILL(const XMLDATA &project, const std::string &line) {
  const XMLDATA &p = project;
  // Without an author or year the blank stays, saying what is missing.
  const std::string author =
      p.AUTH.empty() ? "<author: the project names none yet>" : p.AUTH;
  const std::string year = p.YEAR.empty() ? "<year: the project names none yet>" : p.YEAR;
  const std::string what =
      p.NAME + (p.DESC.empty() ? " <a brief idea of what it does: the project has no synopsis yet>"
                               : " - " + p.DESC);
  static const struct {
    const char *blank;
    int field; // 0 year, 1 author, 2 name and synopsis
  } blanks[] = {
      {"<year>", 0},
      {"[yyyy]", 0},
      {"<copyright holders>", 1},
      {"<owner>", 1},
      {"<name of author>", 1},
      {"[name of copyright owner]", 1},
      {"<one line to give the program's name and a brief idea of what it does.>", 2},
      {"<one line to give the library's name and a brief idea of what it does.>", 2},
  };
  std::string out = line;
  for (const auto &b : blanks) {
    const std::string blank = b.blank;
    const std::string &value = b.field == 0 ? year : b.field == 1 ? author : what;
    for (size_t at = out.find(blank); at != std::string::npos;
         at = out.find(blank, at + value.size()))
      out.replace(at, blank.size(), value);
  }
  return out;
}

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
    for (size_t i = 1; i < lines.size(); ++i) PREFIXED(prefix, LICENCEFILL(project, lines[i]));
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
