// fuzz_signals.cpp: fuzz target of the signal-definition reader. The input is
// a definition file; it is read into a catalogue as start-up reads
// Signals2.def. What must hold: the count is the number of entries and never
// more than the headings of the file; keys are never empty and hold no "-"
// and no separator byte; every value is a return type in FreeBASIC form, a
// TAB and a list of type/name pairs made only of identifier characters,
// blanks and " PTR"; the count line reports the count; a lookup of every key
// finds one of its own definitions; and the same file with CR LF line ends
// gives the same catalogue (unless a name itself spans a line end).
#include <map>

#include "fuzz_support.h"

namespace {

bool Ident(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A type in FreeBASIC form: words of identifier characters joined by single
// blanks (the return type has only one word), then " PTR" for each star. A
// parameter whose star comes before its words starts with a blank.
bool TypeOk(std::string t, bool oneword) {
  while (t.size() >= 4 && t.compare(t.size() - 4, 4, " PTR") == 0) t.erase(t.size() - 4);
  if (!oneword && !t.empty() && t.front() == ' ') t.erase(0, 1);
  if (t.empty()) return true;
  if (t.front() == ' ' || t.back() == ' ' || t.find("  ") != std::string::npos) return false;
  for (char c : t)
    if (!Ident(c) && !(c == ' ' && !oneword)) return false;
  return true;
}

std::vector<std::string> Split(const std::string &s, char sep) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (c == sep) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

std::string Crlf(const std::string &s) {
  std::string r;
  for (char c : s) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text = fz::Input(data, size);
  fz::Begin();
  fz::Put("Signals9.def", text);
  SIGDATA sig(APP, "Signals9.def");
  const std::string log = fz::Log();
  FZ_CHECK(!APP.FAILED, log);
  FZ_CHECK(sig.CLASSES.empty(), "a class file was read");

  const std::vector<std::string> keys = fz::Keys(sig);
  FZ_CHECK(static_cast<int32_t>(keys.size()) == sig.AZ(), "count and walk differ");
  FZ_CHECK(keys.size() <= fz::Count(text, "The \""), "more entries than headings");
  const std::string count = " >> " + std::to_string(keys.size()) + " definitions found!\n";
  FZ_CHECK(log.size() >= count.size() && log.compare(log.size() - count.size(), count.size(), count) == 0,
           log);

  bool multiline = false;
  std::map<std::string, size_t> nth; // entries of each key met so far
  for (const std::string &k : keys) {
    FZ_CHECK(!k.empty() && k.find('-') == std::string::npos, fz::Show(k));
    FZ_CHECK(k.find_first_of(std::string("\0\1\2", 3)) == std::string::npos, fz::Show(k));
    multiline = multiline || k.find('\n') != std::string::npos;
    // The n-th entry of a key is its n-th position.
    const size_t n = nth[k]++;
    const std::string po = sig.PO_(k, 1);
    FZ_CHECK(po.size() >= 4 * (n + 1), "positions of " + fz::Show(k));
    const std::string def = sig.DEFINITION(GETINT4(po, 4 * n));
    const std::vector<std::string> fields = Split(def, '\t');
    FZ_CHECK(fields.size() >= 2, "no TAB in " + fz::Show(def));
    FZ_CHECK(TypeOk(fields[0], true), "return type " + fz::Show(def));
    if (fields.size() == 2) {
      FZ_CHECK(fields[1].empty(), "unpaired parameter in " + fz::Show(def));
    } else {
      FZ_CHECK(fields.size() % 2 == 1, "unpaired parameter in " + fz::Show(def));
      for (size_t i = 1; i + 1 < fields.size(); i += 2) {
        FZ_CHECK(TypeOk(fields[i], false), "parameter type " + fz::Show(def));
        for (char c : fields[i + 1]) FZ_CHECK(Ident(c), "parameter name " + fz::Show(def));
      }
    }
    if (n > 0) continue;
    // A lookup of the key finds one of its own definitions, the only one
    // when there is one.
    const std::string ref = sig.FIND("GtkWidget", k);
    FZ_CHECK(ref.size() == 4, fz::Show(ref));
    bool own = false;
    for (size_t i = 0; i + 4 <= po.size(); i += 4) own = own || po.compare(i, 4, ref) == 0;
    FZ_CHECK(GETINT4(ref) == 0 || own, "foreign definition for " + fz::Show(k));
    if (po.size() == 4) FZ_CHECK(ref == po, "the only definition of " + fz::Show(k) + " not taken");
  }

  // Line ends do not matter (a CR inside a quoted name would).
  if (!multiline) {
    fz::Put("Signals9.def", Crlf(text));
    SIGDATA crlf(APP, "Signals9.def");
    FZ_CHECK(crlf.INDEX == sig.INDEX && crlf.VALUES == sig.VALUES,
             "CR LF differs:\n" + fz::Show(sig.VALUES) + "\n" + fz::Show(crlf.VALUES));
  }
  fz::Home();
  return 0;
}
