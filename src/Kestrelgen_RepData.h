// Kestrelgen_RepData.h: the keyed string list REPDATA, an ordered dictionary of
// byte-string keys and values packed into two strings, and the helpers for the
// 4-byte little-endian integers that its values carry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// A 32-bit signed integer as 4 bytes, little-endian.
std::string INT4(int32_t n);
// The 4-byte integer at 0-based offset pos of s (0 when s is too short).
int32_t GETINT4(const std::string &s, size_t pos = 0);

// INDEX and VALUES are the list's content; beside them the list keeps a side
// index (where each record lies, and a hash table from key to its records),
// so that adding, the lookups and the walks cost the same for the ten
// thousandth entry as for the first. Change a list only through ADD (or by
// assigning a whole list), so that the side index stays in step.
class REPDATA {
public:
  std::string INDEX;  // count (4 bytes), 0x01, then key 0x02 hexoffset 0x01 ...
  std::string VALUES; // each value followed by 0x00

  REPDATA();

  int32_t AZ() const;
  const char *ADD(const std::string &key, const std::string &value, int32_t dup);
  std::string PO_(const std::string &key, int32_t all) const;
  std::string REP(const std::string &key) const;
  std::string FIN(const int32_t &n) const;
  void FOREACH(const std::function<int32_t(std::string &)> &callback) const;

  static const char *const ERR_UNDEFINED; // "undefined char (search)"
  static const char *const ERR_DEFINED;   // "allready defined"

private:
  // One index record: its key within INDEX, its value's offset in VALUES and
  // the next record with the same key (record number + 1, 0 for none).
  struct RECORD {
    size_t KEY;
    size_t KEYLEN;
    size_t OFFSET;
    uint32_t NEXT;
    uint32_t LAST; // first record of a key only: the last one with that key
  };
  std::vector<RECORD> RECORDS;
  // Open addressing: each used slot holds the number + 1 of the first record
  // of one key (low half) and the upper half of the key's hash, so that most
  // slots of other keys are passed over without reading their keys. The
  // table is at most half full.
  std::vector<uint64_t> SLOTS;
  // The first record whose value begins with a given 4-byte integer.
  std::unordered_map<int32_t, uint32_t> LEADS;

  // The key's slot, or the free one where it would go.
  size_t SLOTOF(const char *key, size_t len, uint64_t hash) const;
  static uint64_t HASH(const char *key, size_t len);
  long FIRST(const std::string &key) const;         // first record of key, -1 if none
  size_t VALUEEND(size_t record) const;             // offset of the value's terminator
  void GROW();
};
