// fuzz_repdata.cpp: fuzz target of the keyed string list. The input bytes are
// a program of operations (ADD with or without duplicates, PO_, REP, FIN,
// FOREACH with an early stop, AZ, copy and assignment) on one list, run side
// by side with a plain model (a vector of key/value pairs). After every step
// the results agree with the model, and INDEX and VALUES hold exactly the
// layout the model gives: the count, the records key 0x02 offset 0x01 with
// upper-case hexadecimal offsets, the values each followed by 0x00.
#include <cstdio>

#include "fuzz_support.h"

namespace {

struct Model {
  std::vector<std::pair<std::string, std::string>> entries;

  int32_t Position(size_t n) const { // 1-based position of entry n's value
    size_t offset = 0;
    for (size_t i = 0; i < n; ++i) offset += entries[i].second.size() + 1;
    return static_cast<int32_t>(offset + 1);
  }
  std::string Index() const {
    std::string s = INT4(static_cast<int32_t>(entries.size())) + '\x01';
    for (size_t i = 0; i < entries.size(); ++i) {
      char hex[24];
      std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(Position(i) - 1));
      s += entries[i].first + '\x02' + hex + '\x01';
    }
    return s;
  }
  std::string Values() const {
    std::string s;
    for (const auto &e : entries) s += e.second + '\0';
    return s;
  }
};

// Reads the input a byte at a time; zeros once it is used up.
struct Reader {
  const uint8_t *p, *end;
  bool more() const { return p < end; }
  uint8_t byte() { return p < end ? *p++ : 0; }
  std::string bytes(size_t n) {
    std::string s;
    while (n-- && p < end) s += static_cast<char>(*p++);
    return s;
  }
};

bool Separator(const std::string &key) {
  return key.find_first_of(std::string("\1\2", 2)) != std::string::npos;
}

void Same(const REPDATA &list, const Model &m) {
  FZ_CHECK(list.AZ() == static_cast<int32_t>(m.entries.size()), "count");
  FZ_CHECK(list.INDEX == m.Index(), "INDEX " + fz::Show(list.INDEX) + "\nwanted " + fz::Show(m.Index()));
  FZ_CHECK(list.VALUES == m.Values(), "VALUES " + fz::Show(list.VALUES));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Reader in{data, data + size};
  REPDATA list;
  Model m;
  Same(list, m);
  while (in.more()) {
    const uint8_t op = in.byte();
    // The key: one of the keys added so far, or new bytes.
    std::string key;
    if ((op & 0x80) && !m.entries.empty()) key = m.entries[in.byte() % m.entries.size()].first;
    else key = in.bytes(in.byte() % 12);
    switch (op & 7) {
    case 0:
    case 1: { // ADD
      const std::string value = in.bytes(in.byte() % 40);
      const int32_t dup = op & 1;
      const char *got = list.ADD(key, value, dup);
      const char *want = nullptr;
      bool exists = false;
      for (const auto &e : m.entries) exists = exists || e.first == key;
      if (key.empty()) want = nullptr;
      else if (key.find_first_of(std::string("\0\1\2", 3)) != std::string::npos) want = REPDATA::ERR_UNDEFINED;
      else if (exists && !dup) want = REPDATA::ERR_DEFINED;
      else m.entries.emplace_back(key, value);
      FZ_CHECK(got == want || (got && want && std::string(got) == want),
               "ADD " + fz::Show(key) + " gave " + (got ? got : "null"));
      break;
    }
    case 2: { // PO_
      const int32_t all = (op >> 3) & 1;
      const std::string got = list.PO_(key, all);
      FZ_CHECK(got.size() % 4 == 0, "PO_ length");
      if (Separator(key)) break; // not settled for such keys
      std::string want;
      for (size_t i = 0; i < m.entries.size(); ++i)
        if (m.entries[i].first == key && (all || want.empty())) want += INT4(m.Position(i));
      FZ_CHECK(got == want, "PO_ " + fz::Show(key) + " gave " + fz::Show(got));
      break;
    }
    case 3: { // REP
      const std::string got = list.REP(key);
      if (Separator(key)) break;
      std::string want;
      for (const auto &e : m.entries)
        if (e.first == key) {
          want = e.second;
          break;
        }
      FZ_CHECK(got == want, "REP " + fz::Show(key) + " gave " + fz::Show(got));
      break;
    }
    case 4: { // FIN, with a value's own first bytes or with any number
      std::string four = (op & 8) && !m.entries.empty()
                             ? m.entries[in.byte() % m.entries.size()].second.substr(0, 4)
                             : in.bytes(4);
      four.resize(4, '\0');
      const int32_t n = GETINT4(four);
      std::string want;
      for (const auto &e : m.entries)
        if (e.second.size() >= 4 && e.second.compare(0, 4, INT4(n)) == 0) {
          want = e.first;
          break;
        }
      FZ_CHECK(list.FIN(n) == want, "FIN " + std::to_string(n));
      break;
    }
    case 5: { // FOREACH, stopped by a non-zero result at the k-th key
      const size_t stop = in.byte();
      std::vector<std::string> seen;
      list.FOREACH([&](std::string &k) {
        seen.push_back(k);
        k = "changed"; // the list hands out copies
        return seen.size() == stop + 1 ? 1 : 0;
      });
      std::vector<std::string> want;
      for (size_t i = 0; i < m.entries.size() && i <= stop; ++i) want.push_back(m.entries[i].first);
      FZ_CHECK(seen == want, "FOREACH saw " + std::to_string(seen.size()));
      break;
    }
    case 6: { // copies and assignment are equal, independent lists
      REPDATA copy(list);
      Same(copy, m);
      REPDATA assigned;
      assigned.ADD("x", "y", 0);
      assigned = copy;
      Same(assigned, m);
      copy.ADD("\x7F", "z", 1);
      list = assigned;
      break;
    }
    default: // an empty list starts over
      if ((op & 0x78) == 0x78) {
        list = REPDATA();
        m.entries.clear();
      }
      break;
    }
    Same(list, m);
  }
  return 0;
}
