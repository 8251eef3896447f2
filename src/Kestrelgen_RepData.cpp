// Kestrelgen_RepData.cpp: the keyed string list REPDATA. INDEX holds the count
// and one record per entry (key, 0x02, hexadecimal offset, 0x01); VALUES holds
// the values, each followed by 0x00. Lookups are linear scans of INDEX.
#include "Kestrelgen_RepData.h"

#include <cstdio>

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

static std::string HEX(size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%zX", n);
  return buf;
}

static size_t UNHEX(const std::string &s, size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from; i < to; ++i) {
    char c = s[i];
    n *= 16;
    if (c >= '0' && c <= '9') n += static_cast<size_t>(c - '0');
    else if (c >= 'A' && c <= 'F') n += static_cast<size_t>(c - 'A' + 10);
  }
  return n;
}

REPDATA::REPDATA() : INDEX(std::string(4, '\0') + '\x01') {}

int32_t REPDATA::AZ() const { return GETINT4(INDEX, 0); }

const char *REPDATA::ADD(const std::string &key, const std::string &value,
                         int32_t dup) {
  if (key.empty()) return nullptr;
  if (key.find_first_of(std::string("\x00\x01\x02", 3)) != std::string::npos)
    return ERR_UNDEFINED;
  if (!dup && INDEX.find('\x01' + key + '\x02', 4) != std::string::npos)
    return ERR_DEFINED;
  INDEX.replace(0, 4, INT4(AZ() + 1));
  INDEX += key;
  INDEX += '\x02';
  INDEX += HEX(VALUES.size());
  INDEX += '\x01';
  VALUES += value;
  VALUES += '\0';
  return nullptr;
}

std::string REPDATA::PO_(const std::string &key, int32_t all) const {
  std::string result;
  const std::string pattern = '\x01' + key + '\x02';
  size_t from = 4;
  for (;;) {
    size_t at = INDEX.find(pattern, from);
    if (at == std::string::npos) break;
    size_t digits = at + pattern.size();
    size_t end = INDEX.find('\x01', digits);
    if (end == std::string::npos) end = INDEX.size();
    result += INT4(static_cast<int32_t>(UNHEX(INDEX, digits, end) + 1));
    if (!all) break;
    from = end;
  }
  return result;
}

// The value of the index record whose offset digits run from digits to end.
static std::string VALUEAT(const std::string &index, const std::string &values,
                           size_t digits, size_t end) {
  size_t offset = UNHEX(index, digits, end);
  size_t next = values.size();
  size_t sep = index.find('\x02', end + 1);
  if (sep != std::string::npos) {
    size_t nend = index.find('\x01', sep);
    if (nend == std::string::npos) nend = index.size();
    next = UNHEX(index, sep + 1, nend);
  }
  if (offset > values.size() || next < offset + 1) return "";
  return values.substr(offset, next - offset - 1);
}

std::string REPDATA::REP(const std::string &key) const {
  const std::string pattern = '\x01' + key + '\x02';
  size_t at = INDEX.find(pattern, 4);
  if (at == std::string::npos) return "";
  size_t digits = at + pattern.size();
  size_t end = INDEX.find('\x01', digits);
  if (end == std::string::npos) end = INDEX.size();
  return VALUEAT(INDEX, VALUES, digits, end);
}

// Hands each index record to f as (key begin, 0x02 position, closing 0x01
// position); stops when f returns true.
template <class F> static void WALK(const std::string &index, F f) {
  size_t p = 5;
  while (p < index.size()) {
    size_t sep = index.find('\x02', p);
    if (sep == std::string::npos) break;
    size_t end = index.find('\x01', sep);
    if (end == std::string::npos) end = index.size();
    if (f(p, sep, end)) return;
    p = end + 1;
  }
}

std::string REPDATA::FIN(const int32_t &n) const {
  const std::string want = INT4(n);
  std::string key;
  WALK(INDEX, [&](size_t p, size_t sep, size_t end) {
    std::string value = VALUEAT(INDEX, VALUES, sep + 1, end);
    if (value.size() < 4 || value.compare(0, 4, want) != 0) return false;
    key = INDEX.substr(p, sep - p);
    return true;
  });
  return key;
}

void REPDATA::FOREACH(const std::function<int32_t(std::string &)> &callback) const {
  WALK(INDEX, [&](size_t p, size_t sep, size_t) {
    std::string key = INDEX.substr(p, sep - p);
    return callback(key) != 0;
  });
}
