// fuzz_cmdline.cpp: fuzz target of the command-line split. The input is the
// argument vector, the arguments separated by zero bytes. What must hold: the
// line is the arguments joined by single blanks; the file name is the line up
// to and including the first ".glade" (or else the first ".ui"), in any case,
// and empty without either; every option is found at its first occurrence
// after the file name, anywhere, and only there; and the run is a window run
// exactly when there is no file name, no "-v" and no "-h".
#include "fuzz_support.h"

namespace {

std::string Lower(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

} // namespace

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

  std::string line;
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  FZ_CHECK(c.LINE == line, fz::Show(c.LINE));

  const std::string low = Lower(line);
  std::string file;
  const size_t glade = low.find(".glade"), ui = low.find(".ui");
  if (glade != std::string::npos) file = line.substr(0, glade + 6);
  else if (ui != std::string::npos) file = line.substr(0, ui + 3);
  FZ_CHECK(c.FILENAME == file, fz::Show(c.FILENAME) + " instead of " + fz::Show(file));
  FZ_CHECK(c.OPTSTART == file.size() + 1, std::to_string(c.OPTSTART));

  const char *options[] = {"-h", "-v", "-a", "-A", "-g", "-G", "-i", "-I",
                           "-n", "-N", "-t", "-T", "-x", "-C"};
  for (const char *o : options) {
    const size_t at = line.find(o, file.size());
    const size_t want = at == std::string::npos ? 0 : at + 1;
    FZ_CHECK(c.POS(o) == want, std::string(o) + " at " + std::to_string(c.POS(o)));
    FZ_CHECK(c.HAS(o) == (want != 0), o);
  }
  FZ_CHECK(c.WINDOWRUN() == (file.empty() && !c.HAS("-v") && !c.HAS("-h")), "run mode");
  return 0;
}
