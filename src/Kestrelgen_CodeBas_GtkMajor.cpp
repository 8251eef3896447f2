// Kestrelgen_CodeBas_GtkMajor.cpp: the GTK major version a main program
// includes (its #DEFINE __USE_GTK3__ before #INCLUDE "gtk/gtk.bi") against
// the one the project now needs: the guard of the declarations module that
// stops the compile when they differ, and the report's line naming what to
// change. The main program itself is never rewritten: it is the developer's.
#include "Kestrelgen.h"

#include <cctype>

namespace {

// A line as the compiler reads a directive: leading blanks gone, upper case,
// the comment behind it cut off.
std::string DIRECTIVE(const std::string &line) {
  size_t a = line.find_first_not_of(" \t");
  if (a == std::string::npos || line[a] != '#') return "";
  std::string d;
  for (size_t i = a; i < line.size() && line[i] != '\''; ++i)
    d += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
  while (!d.empty() && (d.back() == ' ' || d.back() == '\t' || d.back() == '\r')) d.pop_back();
  return d;
}

bool WORDAT(const std::string &d, const std::string &head) {
  return d.compare(0, head.size(), head) == 0 &&
         (d.size() == head.size() || d[head.size()] == ' ' || d[head.size()] == '\t');
}

} // namespace

MAINGTK READMAINGTK(const std::string &text) {
  MAINGTK m;
  const std::vector<std::string> lines = XMLDATA::ANYLINES(text);
  for (size_t i = 0; i < lines.size() && !m.INCLUDE; ++i) {
    const std::string d = DIRECTIVE(lines[i]);
    if (d.empty()) continue;
    const int n = static_cast<int>(i) + 1;
    if (WORDAT(d, "#DEFINE __USE_GTK3__")) {
      if (!m.DEFINE) m.DEFINE = n;
    } else if (WORDAT(d, "#DEFINE __QRX_GTK_OLD__")) {
      if (!m.OLD) m.OLD = n;
    } else if (d.compare(0, 8, "#INCLUDE") == 0 && d.find("\"GTK/GTK.BI\"") != std::string::npos) {
      m.INCLUDE = n; // what comes after it no longer chooses the binding
    }
  }
  m.GTK3 = m.DEFINE != 0;
  return m;
}

bool PROJECTGTK3(const XMLDATA &project) {
  const std::string v = project.EFFECTIVEGTK();
  return !v.empty() && XMLDATA::GTKVERS(v) >= XMLDATA::GTKVERS("3.0");
}

namespace {

// The main program's text, "" when there is none (yet).
std::string MAINTEXT(const XMLDATA &p) {
  std::string text;
  const std::string file = (p.PATH.empty() ? "" : p.PATH + "/") + p.NAME + ".bas";
  if (!FILEEXISTS(file) || !READFILE(file, text)) return "";
  return text;
}

std::string AT(const std::string &file, int line) {
  return line ? file + ":" + std::to_string(line) : file;
}

} // namespace

std::string GTKMISMATCH(const XMLDATA &project, const MAINGTK &m) {
  const std::string file = project.NAME + ".bas";
  if (!m.INCLUDE) return ""; // no binding included: not a program of ours to judge
  const bool want3 = PROJECTGTK3(project);
  if (want3 == m.GTK3) return "";
  if (want3) {
    std::string how = T("write #DEFINE __USE_GTK3__ on a line before it");
    if (m.OLD)
      how = T("replace line") + " " + std::to_string(m.OLD) + " (#DEFINE __QRX_GTK_OLD__) " +
            T("with #DEFINE __USE_GTK3__");
    return AT(file, m.INCLUDE) + ": " + T("includes GTK 2; the project now needs GTK 3") + ": " +
           how;
  }
  return AT(file, m.DEFINE) + ": " + T("includes GTK 3; the project now needs GTK 2") + ": " +
         T("delete this line (#DEFINE __USE_GTK3__)");
}

void XMLDATA::REPORTMAINGTK() const {
  const std::string text = MAINTEXT(*this);
  if (text.empty()) return;
  const std::string line = GTKMISMATCH(*this, READMAINGTK(text));
  if (!line.empty()) UI->RAUSROT(line + "\n");
}

void CODINGGTKGUARD(const XMLDATA &project) {
  const XMLDATA &p = project;
  const bool want3 = PROJECTGTK3(p);
  const MAINGTK m = READMAINGTK(MAINTEXT(p));
  const std::string file = p.NAME + ".bas";
  // The binding is chosen where the main program includes it, before this
  // module; a second choice here would be skipped (the headers are included
  // once). So the choice is checked, and a wrong one stops the compile.
  CODEBUF += want3 ? "' GTK 3: the main program defines __USE_GTK3__ before #INCLUDE \"gtk/gtk.bi\"\n"
                   : "' GTK 2: the main program does not define __USE_GTK3__\n";
  CODEBUF += want3 ? "#IFNDEF __USE_GTK3__\n" : "#IFDEF __USE_GTK3__\n";
  std::string how;
  if (want3) {
    how = AT(file, m.INCLUDE) + " includes GTK 2, the project needs GTK 3: ";
    how += m.OLD ? "replace line " + std::to_string(m.OLD) +
                       " (#DEFINE __QRX_GTK_OLD__) with #DEFINE __USE_GTK3__"
                 : "write #DEFINE __USE_GTK3__ on a line before the #INCLUDE of gtk/gtk.bi";
  } else {
    how = AT(file, m.DEFINE) + " includes GTK 3, the project needs GTK 2: delete the line " +
          "#DEFINE __USE_GTK3__";
  }
  CODEBUF += "  #ERROR Kestrelgen: " + how + "\n";
  CODEBUF += "#ENDIF\n";
  CODEBUF += "\n";
}
