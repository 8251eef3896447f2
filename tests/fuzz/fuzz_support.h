// fuzz_support.h: what the fuzz targets share: the check that stops a run
// with its reason, a private working folder (in memory where possible), the
// application object made ready for a terminal run with its log caught, the
// two signal catalogues read once, and small text helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Kestrelgen.h"

namespace fz {

// Ends the run with a message; libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char *file, int line, const std::string &what);

#define FZ_CHECK(cond, what)                                                   \
  do {                                                                         \
    if (!(cond)) fz::Fail(__FILE__, __LINE__, std::string(#cond) + "\n" + (what)); \
  } while (0)

// The input of one run as a byte string.
inline std::string Input(const uint8_t *data, size_t size) {
  return std::string(reinterpret_cast<const char *>(data), size);
}

// The working folder of this process (absolute, without a closing "/").
const std::string &Work();
// Empties the working folder and makes it the current folder.
void Clean();
// Writes a file below the working folder (name relative to it).
void Put(const std::string &name, const std::string &data);
// Creates a folder below the working folder.
void MkDir(const std::string &name);
// Reads a file below the working folder ("" when missing).
std::string Get(const std::string &name);
// The sorted names in a folder below the working folder ("" = itself).
std::vector<std::string> List(const std::string &folder = "");
// Back to the folder the process started in.
void Home();

// The application object APP ready for a terminal run on the working
// folder: no colours, flags and failure cleared, the project model reset,
// both signal catalogues in place (read from the data folder once), and the
// log caught in memory until the next Begin.
void Begin();
// What the log holds since Begin.
std::string Log();
// A fresh project model as a load starts from it.
void ResetProject(XMLDATA &p);
// The log sink of another application object (for a second model).
class Sink {
public:
  explicit Sink(USERINT &ui);
  ~Sink();
  Sink(const Sink &) = delete;
  Sink &operator=(const Sink &) = delete;
  std::string Text();

private:
  USERINT &ui_;
  FILE *out_ = nullptr;
  char *buf_ = nullptr;
  size_t len_ = 0;
};

// Path of a file in the source tree.
std::string Source(const std::string &relative);

// Number of (possibly overlapping) occurrences of what in text.
size_t Count(const std::string &text, const std::string &what);
// A byte string shown with its unprintable bytes escaped, for messages.
std::string Show(const std::string &s);
// The lines of a text as its readers take them: split at LF, one CR before
// the LF dropped, no line after a closing LF.
std::vector<std::string> Lines(const std::string &text);
// The keys of a keyed string list, in order.
std::vector<std::string> Keys(const REPDATA &list);
// The entries of a packed id list, in order.
std::vector<std::string> Ids(const std::string &packed);

} // namespace fz
