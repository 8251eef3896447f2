// fuzz_settings.cpp: fuzz target of the settings reader. The input is a
// settings file "Kestrelgen.ini"; it is read in project mode and in defaults
// mode. What must hold: every field is what a plain reading of the lines
// gives (a key counts at the start of a line only, a value runs to the line
// end and is kept as written, a missing key leaves its field alone, a switch
// is set by exactly 1); both modes read a present file alike; and what
// SAVEINI writes from the model reads back to the same fields and, written
// again, to the same bytes.
#include "fuzz_support.h"

namespace {

struct Fields {
  std::string linuxpath, winpath, auth, mail, webs, desc, vers, typename_, gtkversion, lice;
  uint32_t winw = 0, winh = 0, flags = 0, uiflags = 0;
  bool operator==(const Fields &o) const {
    return linuxpath == o.linuxpath && winpath == o.winpath && auth == o.auth && mail == o.mail &&
           webs == o.webs && desc == o.desc && vers == o.vers && typename_ == o.typename_ &&
           gtkversion == o.gtkversion && lice == o.lice && winw == o.winw && winh == o.winh &&
           flags == o.flags && uiflags == o.uiflags;
  }
};

const uint32_t PROJECTBITS = I18N | GUI_IN_CODE | KELTO_FOLDER;
const uint32_t SWITCHBITS = MAKE | README | GEANY | FBIDE | FBEDIT | JELLY | WIN | RC;

std::string Diff(const Fields &a, const Fields &b) {
  std::string d;
  auto str = [&](const char *n, const std::string &x, const std::string &y) {
    if (x != y) d += std::string(n) + ": " + fz::Show(x) + " vs " + fz::Show(y) + "\n";
  };
  auto num = [&](const char *n, uint32_t x, uint32_t y) {
    if (x != y) d += std::string(n) + ": " + std::to_string(x) + " vs " + std::to_string(y) + "\n";
  };
  str("LinuxPathName", a.linuxpath, b.linuxpath), str("WinPathName", a.winpath, b.winpath);
  str("AuthorName", a.auth, b.auth), str("AuthorEmail", a.mail, b.mail);
  str("AuthorWebsite", a.webs, b.webs), str("ProgramSynopsis", a.desc, b.desc);
  str("ProgramVersion", a.vers, b.vers), str("TypeName", a.typename_, b.typename_);
  str("GtkVersion", a.gtkversion, b.gtkversion), str("ProgramLicense", a.lice, b.lice);
  num("WindWidth", a.winw, b.winw), num("WindHeight", a.winh, b.winh);
  num("flags", a.flags, b.flags), num("switches", a.uiflags, b.uiflags);
  return d;
}

Fields From(const USERINT &ui) {
  const XMLDATA &p = ui.PROJECT;
  Fields f;
  f.linuxpath = p.LINUXPATH, f.winpath = p.WINPATH, f.auth = p.AUTH, f.mail = p.MAIL;
  f.webs = p.WEBS, f.desc = p.DESC, f.vers = p.VERS, f.typename_ = p.TYPENAME;
  f.gtkversion = p.GTKVERSION, f.lice = p.LICE;
  f.winw = static_cast<uint32_t>(ui.WINW), f.winh = static_cast<uint32_t>(ui.WINH);
  f.flags = p.FLAGS & PROJECTBITS, f.uiflags = ui.UIFLAGS & SWITCHBITS;
  return f;
}

void Into(const Fields &f, USERINT &ui) {
  XMLDATA &p = ui.PROJECT;
  p.LINUXPATH = f.linuxpath, p.WINPATH = f.winpath, p.AUTH = f.auth, p.MAIL = f.mail;
  p.WEBS = f.webs, p.DESC = f.desc, p.VERS = f.vers, p.TYPENAME = f.typename_;
  p.GTKVERSION = f.gtkversion, p.LICE = f.lice;
  ui.WINW = static_cast<int32_t>(f.winw), ui.WINH = static_cast<int32_t>(f.winh);
  p.FLAGS = (p.FLAGS & ~PROJECTBITS) | f.flags;
  ui.UIFLAGS = (ui.UIFLAGS & ~SWITCHBITS) | f.uiflags;
}

// Fields that no file gives, with all bits set or all clear.
Fields Sentinels(bool bits) {
  Fields f;
  f.linuxpath = "<linux>", f.winpath = "<win>", f.auth = "<auth>", f.mail = "<mail>";
  f.webs = "<webs>", f.desc = "<desc>", f.vers = "<vers>", f.typename_ = "<type>";
  f.gtkversion = "<gtk>", f.lice = "<lice>";
  f.winw = 12345, f.winh = 54321;
  f.flags = bits ? PROJECTBITS : 0, f.uiflags = bits ? SWITCHBITS : 0;
  return f;
}

// The rest of the first line that begins with key; false when none does.
bool Line(const std::vector<std::string> &lines, const std::string &key, std::string &value) {
  for (const std::string &l : lines)
    if (l.compare(0, key.size(), key) == 0) {
      value = l.substr(key.size());
      return true;
    }
  return false;
}

// The integer at the start of a value: blanks and TABs skipped, a sign,
// decimal digits. Its value modulo 2^32, and whether it is exactly 1.
uint32_t Number(const std::string &v, bool &one) {
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  bool minus = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) minus = v[i++] == '-';
  uint32_t n = 0;
  bool big = false;
  size_t digits = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i, ++digits) {
    const uint64_t wide = static_cast<uint64_t>(n) * 10 + static_cast<uint64_t>(v[i] - '0');
    big = big || wide > 0xFFFFFFFFull;
    n = static_cast<uint32_t>(wide);
  }
  one = !minus && !big && n == 1;
  return minus ? 0u - n : n;
}

Fields Expected(const std::string &text, Fields f) {
  // Lines end at LF or CR (a CR LF makes an empty line between, which
  // holds no key).
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n' || c == '\r') lines.emplace_back();
    else lines.back() += c;
  }
  std::string v;
  const struct {
    const char *key;
    std::string *field;
  } strings[] = {{"AuthorName=", &f.auth}, {"AuthorEmail=", &f.mail}, {"AuthorWebsite=", &f.webs},
                 {"ProgramSynopsis=", &f.desc}, {"ProgramVersion=", &f.vers},
                 {"TypeName=", &f.typename_}, {"GtkVersion=", &f.gtkversion},
                 {"ProgramLicense=", &f.lice}, {"LinuxPathName=", &f.linuxpath},
                 {"WinPathName=", &f.winpath}};
  for (const auto &s : strings)
    if (Line(lines, s.key, v)) *s.field = v;
  // The version is brought into normal form, also one the file did not give.
  if (!f.gtkversion.empty()) f.gtkversion = XMLDATA::GTKVERSSTR(f.gtkversion, ".", 0);
  const struct {
    const char *key;
    uint32_t *bits;
    uint32_t bit;
  } switches[] = {{"Kelto=", &f.flags, KELTO_FOLDER}, {"I18N=", &f.flags, I18N},
                  {"Glade=", &f.flags, GUI_IN_CODE}, {"Make=", &f.uiflags, MAKE},
                  {"ReadMe=", &f.uiflags, README}, {"Geany=", &f.uiflags, GEANY},
                  {"FbIde=", &f.uiflags, FBIDE}, {"FbEdit=", &f.uiflags, FBEDIT},
                  {"Jelly=", &f.uiflags, JELLY}, {"Win=", &f.uiflags, WIN}, {"Rc=", &f.uiflags, RC}};
  bool one = false;
  for (const auto &s : switches)
    if (Line(lines, s.key, v)) {
      Number(v, one);
      *s.bits = one ? (*s.bits | s.bit) : (*s.bits & ~s.bit);
    }
  if (Line(lines, "WindWidth=", v)) f.winw = Number(v, one);
  if (Line(lines, "WindHeight=", v)) f.winh = Number(v, one);
  return f;
}

// A second application object with its own model, reading the settings of
// the working folder.
struct Other {
  USERINT ui;
  fz::Sink sink{ui};
  explicit Other(const Fields &start) {
    ui.UIFLAGS = TERMINAL;
    ui.PROJECT.UI = &ui;
    ui.STARTDIR = "/start";
    Into(start, ui);
  }
};

// Once per process: without a file, defaults mode sets the defaults and
// writes them, and the file it writes reads back to them.
void MissingFile() {
  static bool done = false;
  if (done) return;
  done = true;
  fz::Begin();
  Other d(Sentinels(true));
  d.ui.PROJECT.PATH = fz::Work();
  d.ui.PROJECT.READINI(1);
  Fields want = Sentinels(true);
  want.linuxpath = fz::Work(); // the save records the project folder
  want.auth = want.mail = want.webs = want.desc = want.typename_ = want.gtkversion = want.lice = "";
  want.vers = ""; // the values a terminal run starts a new project from
  want.flags = 0;
  want.uiflags = 0;
  FZ_CHECK(From(d.ui) == want, Diff(From(d.ui), want) + d.sink.Text());
  Other back(Sentinels(false));
  back.ui.PROJECT.READINI(0);
  FZ_CHECK(From(back.ui) == want, "the default file reads back differently");
  fz::Home();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  MissingFile();
  const std::string text = fz::Input(data, size);
  const Fields start = Sentinels(size % 2 == 1);
  fz::Begin();
  fz::Put("Kestrelgen.ini", text);

  // A NUL byte or a line longer than 65536 bytes: the file is refused in
  // red; project mode takes nothing of it, defaults mode sets the defaults
  // and leaves the file as it is.
  bool damaged = text.find('\0') != std::string::npos;
  for (size_t from = 0; !damaged && from <= text.size();) {
    size_t to = text.find_first_of("\r\n", from);
    if (to == std::string::npos) to = text.size();
    damaged = to - from > 65536;
    from = to + 1;
  }
  if (damaged) {
    Other a(start);
    a.ui.PROJECT.READINI(0);
    FZ_CHECK(a.ui.FAILED && a.ui.PROJECT.REFUSED, a.sink.Text());
    FZ_CHECK(a.sink.Text().find("Kestrelgen.ini >> ") != std::string::npos, a.sink.Text());
    FZ_CHECK(From(a.ui) == start, "refused file changed:\n" + Diff(From(a.ui), start));
    Other b(start);
    b.ui.PROJECT.READINI(1);
    Fields want = start;
    want.linuxpath = "/start";
    want.auth = want.mail = want.webs = want.desc = want.typename_ = want.gtkversion = want.lice = "";
    want.vers = "";
    want.flags = start.flags & ~(I18N | KELTO_FOLDER | GUI_IN_CODE);
    want.uiflags = start.uiflags & ~(MAKE | README | GEANY | FBIDE | FBEDIT | JELLY | WIN | RC);
    FZ_CHECK(b.ui.FAILED && From(b.ui) == want, "defaults mode:\n" + Diff(From(b.ui), want));
    FZ_CHECK(fz::Get("Kestrelgen.ini") == text, "the refused file was written over");
    fz::Home();
    return 0;
  }

  Other a(start);
  a.ui.PROJECT.READINI(0);
  const Fields read = From(a.ui);
  const std::string log = a.sink.Text();
  FZ_CHECK(!a.ui.FAILED, log);
  FZ_CHECK(log == "Kestrelgen.ini >> Read!\n", log);
  const Fields want = Expected(text, start);
  FZ_CHECK(read == want, "read vs plain reading:\n" + Diff(read, want));

  Other b(start);
  b.ui.PROJECT.READINI(1);
  FZ_CHECK(From(b.ui) == read, "defaults mode vs project mode:\n" + Diff(From(b.ui), read));

  // Saved and read back: the same fields; saved again: the same bytes.
  a.ui.PROJECT.PATH = fz::Work();
  FZ_CHECK(a.ui.PROJECT.SAVEINI(), a.sink.Text());
  const std::string saved = fz::Get("Kestrelgen.ini");
  FZ_CHECK(fz::List() == std::vector<std::string>{"Kestrelgen.ini"}, "a file left behind");
  Other c(Sentinels(size % 2 == 0));
  c.ui.PROJECT.READINI(0);
  Fields again = read;
  again.linuxpath = fz::Work();
  FZ_CHECK(From(c.ui) == again, "read back vs saved:\n" + Diff(From(c.ui), again) + fz::Show(saved));
  c.ui.PROJECT.PATH = fz::Work();
  FZ_CHECK(c.ui.PROJECT.SAVEINI(), c.sink.Text());
  FZ_CHECK(fz::Get("Kestrelgen.ini") == saved, "saved again differently");
  fz::Home();
  return 0;
}
