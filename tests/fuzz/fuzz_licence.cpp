// fuzz_licence.cpp: fuzz target of the licence and description readers. The
// input is a licence file (*.lic) of the data folder and, once more, the
// description file NAME.desc of the project. What must hold: the licence
// catalogue has the file's first line (a CR before its LF dropped) as its one
// name, unless that line is empty or holds a separator byte; the licence text
// and the description are appended line by line under each prefix the
// writers use, nothing lost and nothing added: a framed comment line per line
// under "'< ", else the prefixed line, an empty line staying empty.
#include "fuzz_support.h"

namespace {

// One line under a prefix, as the writers want it.
std::string Prefixed(const std::string &prefix, const std::string &line) {
  if (prefix == "'< ") return KELTO_ZEILE(prefix + line, "");
  return (line.empty() ? "" : prefix + line) + "\n";
}

// A framed comment line holds its text, then blanks up to column 78 (two
// bytes of a letter counting as one) and " >", or only its text when that
// is too long.
void CheckFramed(const std::string &framed, const std::string &raw) {
  // Control bytes other than TAB become blanks: they would end the comment.
  std::string text = raw;
  for (char &c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = ' ';
  FZ_CHECK(framed.compare(0, text.size(), text) == 0, fz::Show(framed));
  const size_t wide = text.size() - static_cast<size_t>(UMLAZ(text));
  if (wide >= 78) {
    FZ_CHECK(framed == text + "\n", fz::Show(framed));
  } else {
    FZ_CHECK(framed == text + std::string(78 - wide, ' ') + " >\n", fz::Show(framed));
  }
}

// The licence's lines get their blanks filled (year, author, program); the
// description's stay as they are.
std::string Expected(const std::vector<std::string> &lines, size_t from, const std::string &prefix,
                     bool licence) {
  std::string r;
  for (size_t i = from; i < lines.size(); ++i)
    r += Prefixed(prefix, licence ? LICENCEFILL(APP.PROJECT, lines[i]) : lines[i]);
  return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text = fz::Input(data, size);
  const std::vector<std::string> lines = fz::Lines(text);
  const char *prefixes[] = {"'< ", "  ", "# "};

  fz::Begin();
  fz::MkDir("data");
  fz::Put("data/fuzz.lic", text);
  if (chdir("data") != 0) FZ_CHECK(false, "no data folder");
  APP.LOADLIZ();
  std::string log = fz::Log();
  FZ_CHECK(!APP.FAILED, log);
  std::string name = text.substr(0, text.find('\n'));
  if (!name.empty() && name.back() == '\r') name.pop_back();
  const bool listed = !name.empty() && name.find_first_of(std::string("\0\1\2", 3)) == std::string::npos;
  FZ_CHECK(APP.LIZLIST.AZ() == (listed ? 1 : 0), log);
  FZ_CHECK(log == "fuzz.lic >> " + name + "\n" + (listed ? "1" : "0") + " licenses found!\n\n", log);

  if (listed) {
    FZ_CHECK(APP.LIZLIST.REP(name) == INT4(0) + "fuzz.lic", fz::Show(APP.LIZLIST.REP(name)));
    FZ_CHECK(APP.LIZLIST.FIN(0) == name, "FIN");
    APP.PROJECT.LICE = name;
    for (const char *prefix : prefixes) {
      const size_t from = fz::Log().size();
      CODEBUF = "head\n";
      LIZENSECODE(APP.PROJECT, prefix);
      log = fz::Log().substr(from);
      FZ_CHECK(!APP.FAILED, log);
      FZ_CHECK(CODEBUF == "head\n" + Expected(lines, 1, prefix, true),
               std::string("licence under ") + prefix + ":\n" + fz::Show(CODEBUF));
      FZ_CHECK(log == "File " + fz::Work() + "/data/fuzz.lic >> Read!\n", log);
    }
  }

  fz::Put("demo.desc", text);
  APP.PROJECT.PATH = fz::Work();
  APP.PROJECT.NAME = "demo";
  for (const char *prefix : prefixes) {
    const size_t from = fz::Log().size();
    CODEBUF = "head\n";
    DESCRIPTIONCODE(APP.PROJECT, prefix);
    log = fz::Log().substr(from);
    FZ_CHECK(log == "File " + fz::Work() + "/demo.desc >> Read!\n", log);
    FZ_CHECK(!APP.FAILED, log);
    const std::string want = "head\n" + Expected(lines, 0, prefix, false);
    FZ_CHECK(CODEBUF == want, std::string("description under ") + prefix + ":\n" + fz::Show(CODEBUF));
    if (std::string(prefix) == "'< ") {
      size_t at = 5;
      for (const std::string &l : lines) {
        const size_t end = CODEBUF.find('\n', at) + 1;
        CheckFramed(CODEBUF.substr(at, end - at), prefix + l);
        at = end;
      }
    }
  }
  fz::Home();
  return 0;
}
