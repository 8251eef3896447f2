// Kestrelgen_RepData.h: the keyed string list REPDATA, an ordered dictionary of
// byte-string keys and values packed into two strings, and the helpers for the
// 4-byte little-endian integers that its values carry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A 32-bit signed integer as 4 bytes, little-endian.
std::string INT4(int32_t n);
// The 4-byte integer at 0-based offset pos of s (0 when s is too short).
int32_t GETINT4(const std::string &s, size_t pos = 0);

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
};
