// Kestrelgen_CodeBas_Gui.cpp: the GUI module {NAME}_gui.bas, which carries the
// whole GUI-XML file as a FreeBASIC string expression, so that the finished
// program need not ship the XML file. The expression gives back the file's
// bytes exactly: every line end is " & CHR(10)", control bytes (a CR of a
// CR LF file among them) stand outside the literals as CHR(n). It is cut
// into statements of at most STATEMENTLINES lines ("GUIstr =_" for the
// first, "GUIstr &=_" for the others): fbc folds a constant expression as a
// whole, and its memory grows with the square of the expression's lines.
#include "Kestrelgen.h"

namespace {
const size_t CHUNK = 240; // bytes of a string literal before it is continued
const size_t STATEMENTLINES = 100; // lines of a statement, its head line included

// The expression, whose lines are joined by "& _" at their ends, as
// statements that assign and append to target.
void STATEMENTS(const std::string &target, const std::string &expr) {
  size_t lines = 0; // of the current statement
  CODEBUF += target + " =_\n";
  for (size_t at = 0; at < expr.size();) {
    size_t lf = expr.find('\n', at);
    if (lf == std::string::npos) lf = expr.size();
    if (++lines == STATEMENTLINES - 1 && lf + 1 < expr.size()) {
      // The statement ends here: the join at the line's end is left out.
      size_t end = lf;
      if (end >= 3 && expr.compare(end - 3, 3, "& _") == 0) end -= 3;
      if (end >= 1 && expr[end - 1] == ' ') --end;
      CODEBUF.append(expr, at, end - at);
      CODEBUF += "\n" + target + " &=_\n";
      lines = 0;
    } else {
      CODEBUF.append(expr, at, lf + 1 - at);
    }
    at = lf + 1;
  }
}

// A byte that a FreeBASIC string literal cannot hold on its line: the C0
// controls but TAB, and DEL.
bool CONTROLBYTE(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// The expression of one line of the file (its bytes without the line end):
// string literals for the text and CHR(n) for each control byte, joined by
// " & ". The row always begins with a literal, empty when the line begins
// with a control byte. A piece that follows a module line already holding
// CHUNK bytes or more goes to a new module line.
std::string GUIROW(const std::string &line) {
  std::string row;
  size_t col = 0; // bytes on the row's current module line
  auto append = [&](const std::string &piece) {
    if (!row.empty()) {
      if (col >= CHUNK) {
        row += " & _\n";
        col = 0;
      } else {
        row += " & ";
        col += 3;
      }
    }
    row += piece;
    const size_t lf = piece.rfind('\n');
    col = lf == std::string::npos ? col + piece.size() : piece.size() - lf - 1;
  };
  size_t i = 0;
  do {
    size_t e = i;
    while (e < line.size() && !CONTROLBYTE(static_cast<unsigned char>(line[e]))) ++e;
    if (e > i || i == 0) {
      std::string text = line.substr(i, e - i);
      append("\"" + CODINGGUI(text) + "\"");
    }
    for (; e < line.size() && CONTROLBYTE(static_cast<unsigned char>(line[e])); ++e)
      append("CHR(" + std::to_string(static_cast<unsigned char>(line[e])) + ")");
    i = e;
  } while (i < line.size());
  return row;
}
} // namespace

std::string CODINGGUI(std::string &line) {
  const std::string text = DOUBLEQUOTES(line);
  const size_t size = text.size();
  auto quote = [&](size_t i) { return i < size && text[i] == '"'; };
  auto follow = [&](size_t i) {
    return i < size && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  // The length of the literal that begins at from and may hold room bytes:
  // shorter, so that it never ends on a quote (a doubled quote is never
  // torn apart) and never inside a UTF-8 character.
  auto piece = [&](size_t from, size_t room) {
    size_t n = room;
    while (n >= 1 && (quote(from + n - 1) || follow(from + n))) --n;
    if (n >= 1) return n;
    // No such place (bytes that are no UTF-8 text): keep the quotes whole.
    n = room;
    while (n >= 1 && quote(from + n - 1)) --n;
    // A literal made of quotes only: end it between two pairs.
    return n >= 1 ? n : room - room % 2;
  };
  // The first literal holds up to CHUNK bytes, each later one six fewer: the
  // six characters of the split before it ("& _, the line end and the
  // opening quote) count against it.
  std::string coded;
  size_t from = 0, room = CHUNK;
  for (;;) {
    const size_t n = piece(from, room);
    if (from + n >= size) break;
    coded.append(text, from, n);
    coded += "\"& _\n\"";
    from += n;
    room = CHUNK - 6;
  }
  coded.append(text, from, std::string::npos);
  line = coded;
  return line;
}

void GUICODE(const XMLDATA &project) {
  const XMLDATA &p = project;
  USERINT &ui = APP;
  KELTO_TOP("_gui.bas module", "Modul _gui.bas");
  KELTO_MODUL(p);
  CODEBUF += KELTO_RULE('-');
  CODEBUF += KELTO_ZEILE("'< load GUI-XML-data into memory", "do not edit!");
  CODEBUF += KELTO_ZEILE("'< liest GUI-XML-Daten in den Speicher", "nicht veraendern!");
  CODEBUF += KELTO_RULE('v');
  CODEBUF += "\n";
  const std::string target = (p.TYPENAME.empty() ? "" : p.TYPENAME + ".") + "GUIstr";

  const std::string source = (p.PATH.empty() ? "" : p.PATH + "/") + p.XMLNAME();
  std::string data;
  ui.RAUS(T("File") + " ");
  if (ui.NO(READFILE(source, data) ? 0 : OPENERROR(source), source) == 0) {
    // One row per line; a last line without line end still makes a row, so
    // an empty file gives the one row "".
    const std::string end = ISBUILDER(p) ? "" : " & CHR(0)";
    std::string expr;
    expr.reserve(data.size() + data.size() / 2);
    for (size_t at = 0;;) {
      const size_t lf = data.find('\n', at);
      const bool ended = lf != std::string::npos; // the line has its line end
      expr += GUIROW(data.substr(at, ended ? lf - at : std::string::npos));
      if (ended) expr += " & CHR(10)";
      at = ended ? lf + 1 : data.size();
      if (at >= data.size()) {
        expr += end + "\n";
        break;
      }
      expr += " & _\n";
    }
    STATEMENTS(target, expr);
    ui.RAUS(" >> " + T("Read") + "!\n");
  } else {
    CODEBUF += target + " =_\n";
    ui.FAILED = true;
  }
  WRITE_CODE(p.NAME + "_gui.bas");
}
