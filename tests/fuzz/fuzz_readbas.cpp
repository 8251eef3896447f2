// fuzz_readbas.cpp: fuzz target of the read-back of an existing main program.
// The input serves twice. As the main program NAME.bas itself: the read-back
// must find it, take each value only from its own constant line (a missing
// one leaves the field alone, a value never spans a line end), set the
// translation option by the head's textdomain line alone, never clear the
// kelto option, and take the type name from the release line. And as the
// values of a project: the main program that the writer makes of them must
// read back to the same values and options.
#include <cctype>

#include "fuzz_support.h"

namespace {

const std::string HEADEND = "' " + std::string(77, 'v');
const char *const KEYS[] = {"CONST PROJ_AUTH = \"", "CONST PROJ_MAIL = \"",
                            "CONST PROJ_WEBS = \"", "CONST PROJ_DESC = \"",
                            "CONST PROJ_VERS = \"", "CONST PROJ_YEAR = \"",
                            "CONST PROJ_LICE = \""};

std::string *Field(XMLDATA &p, int i) {
  std::string *f[] = {&p.AUTH, &p.MAIL, &p.WEBS, &p.DESC, &p.VERS, &p.YEAR, &p.LICE};
  return f[i];
}

bool Starts(const std::string &s, const std::string &head) { return s.compare(0, head.size(), head) == 0; }

// The value of a constant line: up to the closing quote, a doubled quote
// standing for one; a lone CR ends it as a line end would.
std::string Value(const std::string &rest) {
  std::string v;
  for (size_t i = 0; i < rest.size() && rest[i] != '\r'; ++i) {
    if (rest[i] == '"') {
      if (i + 1 < rest.size() && rest[i + 1] == '"') {
        v += '"';
        ++i;
        continue;
      }
      break;
    }
    v += rest[i];
  }
  return v;
}

// The lines of a text: LF, CR LF and a lone CR each end one.
std::vector<std::string> AnyLines(const std::string &text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') {
      line += text[i];
      continue;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// No text of a person's: a NUL byte, or a line longer than 65536 bytes.
bool Damaged(const std::string &text) {
  if (text.find('\0') != std::string::npos) return true;
  for (const std::string &l : AnyLines(text))
    if (l.size() > 65536) return true;
  return false;
}

// The main program as the model reads it, into p.
void Plain(const std::string &text, XMLDATA &p) {
  const std::vector<std::string> lines = AnyLines(text);
  size_t i = 0;
  std::vector<std::string> head;
  for (; i < lines.size() && lines[i] != HEADEND; ++i) head.push_back(lines[i]);
  for (int k = 0; k < 7; ++k)
    for (const std::string &l : head)
      if (Starts(l, KEYS[k])) {
        *Field(p, k) = Value(l.substr(std::string(KEYS[k]).size()));
        break;
      }
  bool i18n = false;
  for (const std::string &l : head) i18n = i18n || Starts(l, "    textdomain(PROJ_NAME)");
  p.FLAGS = i18n ? (p.FLAGS | I18N) : (p.FLAGS & ~I18N);
  const std::string kelto = p.NAME + "_kelto.bas";
  for (++i; i < lines.size(); ++i) {
    const std::string &l = lines[i];
    if (Starts(l, "    #INCLUDE \"") && l.find(kelto, 13) != std::string::npos) {
      if (l.compare(14, 6, "kelto/") == 0) p.FLAGS |= KELTO_FOLDER;
      else p.FLAGS &= ~KELTO_FOLDER; // the include beside the main program: flat
      break;
    }
  }
  for (++i; i < lines.size(); ++i) {
    const std::string &l = lines[i];
    if (!Starts(l, "    g_object_unref(")) continue;
    const size_t close = l.find(')', 19);
    const std::string obj = l.substr(19, close == std::string::npos ? std::string::npos : close - 19);
    const size_t dot = obj.find('.');
    p.TYPENAME = dot == std::string::npos ? "" : obj.substr(0, dot);
    break;
  }
  p.FLAGS |= MAIN_FOUND;
}

struct Values {
  std::string v[8];
  uint32_t flags;
  bool operator==(const Values &o) const {
    for (int i = 0; i < 8; ++i)
      if (v[i] != o.v[i]) return false;
    return flags == o.flags;
  }
};

Values Of(XMLDATA &p) {
  Values r;
  for (int i = 0; i < 7; ++i) r.v[i] = *Field(p, i);
  r.v[7] = p.TYPENAME;
  r.flags = p.FLAGS & (MAIN_FOUND | I18N | KELTO_FOLDER);
  return r;
}

std::string Describe(const Values &v) {
  std::string s;
  for (const std::string &f : v.v) s += fz::Show(f) + " ";
  return s + std::to_string(v.flags);
}

void Sentinels(XMLDATA &p, const std::string &name, uint32_t flags) {
  fz::ResetProject(p);
  p.UI = &APP;
  p.NAME = name;
  p.PATH = fz::Work();
  for (int i = 0; i < 7; ++i) *Field(p, i) = "<" + std::to_string(i) + ">";
  p.TYPENAME = "<type>";
  p.FLAGS = flags;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text = fz::Input(data, size);
  XMLDATA &p = APP.PROJECT;

  // The input as the main program.
  const uint32_t before = size % 2 ? KELTO_FOLDER | I18N : 0;
  fz::Begin();
  fz::Put("demo.bas", text);
  Sentinels(p, "demo", before);
  APP.FAILED = false;
  p.REFUSED = false;
  p.READBAS();
  const std::string log = fz::Log();
  const Values got = Of(p);
  XMLDATA model;
  Sentinels(model, "demo", before);
  if (Damaged(text)) {
    // Refused: said in red, nothing taken, and never written over.
    FZ_CHECK(APP.FAILED && p.REFUSED, log);
    // The name ends its line, the error line stands whole after it.
    FZ_CHECK(log.find("demo.bas\ndemo.bas >> ") == 0 && log.find(" line ") != std::string::npos, log);
    model.FLAGS |= MAIN_FOUND;
    FZ_CHECK(got == Of(model), "refused file changed " + Describe(got));
  } else {
    FZ_CHECK(!APP.FAILED && !p.REFUSED, log);
    Plain(text, model);
    const Values want = Of(model);
    FZ_CHECK(got == want, "read " + Describe(got) + "\nwanted " + Describe(want));
    for (int i = 0; i < 7; ++i)
      FZ_CHECK(log.find(std::string(KEYS[i]) + *Field(p, i) + "\"\n") != std::string::npos, log);
  }

  // The input as the values of a project: written, then read back.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '\n' && parts.size() < 10) parts.emplace_back();
    else if (c != '\n' && c != '\r') parts.back() += c;
  }
  parts.resize(10);
  std::string type, name;
  for (char c : parts[7])
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') type += c;
  // A file name the generation run takes: no folder, no quote, no control byte.
  for (char c : parts[8].substr(0, 60))
    if (c != '/' && c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name += c;
  if (name.empty() || name == "." || name == "..") name = "demo";
  const unsigned opts = parts[9].empty() ? 0u : static_cast<unsigned char>(parts[9][0]);

  fz::Begin();
  Sentinels(p, name, 0);
  for (int i = 0; i < 7; ++i) *Field(p, i) = parts[i];
  p.TYPENAME = type;
  p.FLAGS = (opts & 1 ? uint32_t(I18N) : 0u) | (opts & 2 ? uint32_t(KELTO_FOLDER) : 0u);
  p.FORMAT = opts & 4 ? XMLFORMAT::LIBGLADE : XMLFORMAT::BUILDER;
  p.GTKVERSION = opts & 8 ? "3.0" : opts & 16 ? "2.12" : "";
  p.MAINWINDOW = opts & 32 ? "" : "win";
  Values written = Of(p);
  // A comment line (the constants are written as such) turns control bytes
  // other than TAB into blanks, so a value never ends its line early.
  for (int i = 0; i < 7; ++i)
    for (char &c : written.v[i])
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = ' ';
  BASCODE(p);
  const std::string wlog = fz::Log();
  FZ_CHECK(wlog.find(" >> Written!") != std::string::npos, wlog);
  const std::string program = fz::Get(name + ".bas");
  Sentinels(p, name, 0);
  APP.FAILED = false;
  p.REFUSED = false;
  p.READBAS();
  Values back = Of(p);
  FZ_CHECK(back.flags & MAIN_FOUND, fz::Log());
  if (Damaged(program)) {
    // A value of more than 64 KiB makes a line that the read-back refuses.
    FZ_CHECK(p.REFUSED && APP.FAILED, fz::Log());
    fz::Home();
    return 0;
  }
  back.flags &= ~MAIN_FOUND;
  FZ_CHECK(back == written,
           "wrote " + Describe(written) + "\nread " + Describe(back) + "\n" + program);
  fz::Home();
  return 0;
}
