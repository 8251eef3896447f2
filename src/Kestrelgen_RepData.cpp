// Kestrelgen_RepData.cpp: the keyed string list REPDATA. INDEX holds the count
// and one record per entry (key, 0x02, hexadecimal offset, 0x01); VALUES holds
// the values, each followed by 0x00. A side index finds the records: where
// each one lies, a hash table from each key to its first record with a chain
// through the records of the same key, and the first record for each 4-byte
// integer that values begin with.
#include "Kestrelgen_RepData.h"

#include <cstring>
#include <string_view>

const char *const REPDATA::ERR_UNDEFINED = "undefined char (search)";
const char *const REPDATA::ERR_DEFINED = "allready defined";

std::string INT4(int32_t n) {
  uint32_t u = static_cast<uint32_t>(n);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return s;
}

int32_t GETINT4(const std::string &s, size_t pos) {
  if (s.size() < pos + 4) return 0;
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<uint32_t>(static_cast<unsigned char>(s[pos + i])) << (8 * i);
  return static_cast<int32_t>(u);
}

// Append n in upper-case hexadecimal digits, without leading zeros.
static void APPENDHEX(std::string &s, size_t n) {
  char buf[2 * sizeof n];
  size_t k = sizeof buf;
  do {
    buf[--k] = "0123456789ABCDEF"[n & 15];
    n >>= 4;
  } while (n);
  s.append(buf + k, sizeof buf - k);
}

REPDATA::REPDATA() : INDEX(std::string(4, '\0') + '\x01'), SLOTS(16, 0) {}

int32_t REPDATA::AZ() const { return GETINT4(INDEX, 0); }

uint64_t REPDATA::HASH(const char *key, size_t len) {
  return std::hash<std::string_view>()(std::string_view(key, len));
}

size_t REPDATA::SLOTOF(const char *key, size_t len, uint64_t hash) const {
  const size_t mask = SLOTS.size() - 1;
  const uint64_t tag = hash & 0xFFFFFFFF00000000u;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint64_t s = SLOTS[slot];
    if (s == 0) return slot;
    if ((s & 0xFFFFFFFF00000000u) != tag) continue;
    const RECORD &rec = RECORDS[(s & 0xFFFFFFFFu) - 1];
    if (rec.KEYLEN == len && std::memcmp(INDEX.data() + rec.KEY, key, len) == 0) return slot;
  }
}

long REPDATA::FIRST(const std::string &key) const {
  const uint64_t s = SLOTS[SLOTOF(key.data(), key.size(), HASH(key.data(), key.size()))];
  return s == 0 ? -1 : static_cast<long>(s & 0xFFFFFFFFu) - 1;
}

void REPDATA::GROW() {
  std::vector<uint64_t> old;
  old.swap(SLOTS);
  SLOTS.assign(old.size() * 2, 0);
  for (uint64_t s : old) {
    if (s == 0) continue;
    const RECORD &rec = RECORDS[(s & 0xFFFFFFFFu) - 1];
    const uint64_t hash = HASH(INDEX.data() + rec.KEY, rec.KEYLEN);
    SLOTS[SLOTOF(INDEX.data() + rec.KEY, rec.KEYLEN, hash)] = s;
  }
}

size_t REPDATA::VALUEEND(size_t record) const {
  return record + 1 < RECORDS.size() ? RECORDS[record + 1].OFFSET - 1 : VALUES.size() - 1;
}

const char *REPDATA::ADD(const std::string &key, const std::string &value,
                         int32_t dup) {
  if (key.empty()) return nullptr;
  for (char c : key)
    if (static_cast<unsigned char>(c) <= 2) return ERR_UNDEFINED; // 0x00, 0x01, 0x02
  const uint64_t hash = HASH(key.data(), key.size());
  size_t slot = SLOTOF(key.data(), key.size(), hash);
  if (!dup && SLOTS[slot] != 0) return ERR_DEFINED;

  const uint32_t number = static_cast<uint32_t>(RECORDS.size()); // of the new record
  const std::string count = INT4(AZ() + 1);
  std::memcpy(&INDEX[0], count.data(), 4);
  RECORDS.push_back({INDEX.size(), key.size(), VALUES.size(), 0, number});
  INDEX += key;
  INDEX += '\x02';
  APPENDHEX(INDEX, VALUES.size());
  INDEX += '\x01';
  VALUES += value;
  VALUES += '\0';

  if (SLOTS[slot] == 0) {
    SLOTS[slot] = (hash & 0xFFFFFFFF00000000u) | (number + 1);
    if (2 * (RECORDS.size() + 1) > SLOTS.size()) GROW();
  } else {
    RECORD &first = RECORDS[(SLOTS[slot] & 0xFFFFFFFFu) - 1];
    RECORDS[first.LAST].NEXT = number + 1;
    first.LAST = number;
  }
  if (value.size() >= 4) LEADS.emplace(GETINT4(value), number); // keeps the first
  return nullptr;
}

std::string REPDATA::PO_(const std::string &key, int32_t all) const {
  std::string result;
  for (long r = FIRST(key); r >= 0; r = static_cast<long>(RECORDS[r].NEXT) - 1) {
    result += INT4(static_cast<int32_t>(RECORDS[r].OFFSET + 1));
    if (!all) break;
  }
  return result;
}

std::string REPDATA::REP(const std::string &key) const {
  const long r = FIRST(key);
  if (r < 0) return "";
  const size_t offset = RECORDS[r].OFFSET;
  return VALUES.substr(offset, VALUEEND(static_cast<size_t>(r)) - offset);
}

std::string REPDATA::FIN(const int32_t &n) const {
  auto it = LEADS.find(n);
  if (it == LEADS.end()) return "";
  const RECORD &rec = RECORDS[it->second];
  return INDEX.substr(rec.KEY, rec.KEYLEN);
}

void REPDATA::FOREACH(const std::function<int32_t(std::string &)> &callback) const {
  // Each callback gets a copy of the key, which it may change.
  for (size_t r = 0; r < RECORDS.size(); ++r) {
    std::string key = INDEX.substr(RECORDS[r].KEY, RECORDS[r].KEYLEN);
    if (callback(key) != 0) return;
  }
}
