// fuzz_cmdline.cpp: fuzz target of the command-line split. The input is the
// argument vector, the arguments separated by zero bytes. What must hold:
// either the line is refused (a message, and nothing else set), or the file
// name is the one word that is no option (or any word after "--"), whole;
// the options are one-letter options of the help, each once; and the run is
// a window run exactly when there is no file name (or "--window"), no "-v"
// and no "-h".
#include "fuzz_support.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text = fz::Input(data, size);
  std::vector<std::string> args;
  if (!text.empty()) {
    args.emplace_back();
    for (char c : text) {
      if (c == '\0') args.emplace_back();
      else args.back() += c;
    }
  }
  const CMDLINE c = SPLITCMDLINE(args);
  if (!c.ERROR.empty()) {
    FZ_CHECK(c.FILENAME.empty() && c.OPTIONS.empty() && !c.WINDOWOPT, fz::Show(c.ERROR));
    FZ_CHECK(!c.WINDOWRUN(), "a refused line runs nothing");
    return 0;
  }
  std::vector<std::string> files;
  bool options = true;
  for (const std::string &a : args) {
    if (options && a == "--") options = false;
    else if (!options || a.size() < 2 || a[0] != '-') files.push_back(a);
  }
  FZ_CHECK(files.size() <= 1, "more than one file accepted");
  if (!files.empty()) FZ_CHECK(c.FILENAME == files[0], fz::Show(c.FILENAME));
  else FZ_CHECK(c.FILENAME.empty() || c.WINDOWOPT, fz::Show(c.FILENAME));
  for (size_t i = 0; i < c.OPTIONS.size(); ++i) {
    FZ_CHECK(c.OPTIONS[i] && std::strchr("hvaACgGiInNtTxdwq", c.OPTIONS[i]), fz::Show(c.OPTIONS));
    FZ_CHECK(c.OPTIONS.find(c.OPTIONS[i]) == i, "an option twice: " + fz::Show(c.OPTIONS));
  }
  FZ_CHECK(c.WINDOWRUN() == ((c.FILENAME.empty() || c.WINDOWOPT) && !c.HAS("-v") && !c.HAS("-h")),
           "run mode");
  return 0;
}
