// Unit tests of the keyed string list: byte layout and lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "Kestrelgen_RepData.h"

TEST(RepData, EmptyList) {
  REPDATA r;
  EXPECT_EQ(r.AZ(), 0);
  EXPECT_EQ(r.INDEX, std::string("\0\0\0\0\x01", 5));
  EXPECT_EQ(r.PO_("x", 1), "");
  EXPECT_EQ(r.REP("x"), "");
  EXPECT_EQ(r.FIN(0), "");
  int calls = 0;
  r.FOREACH([&](std::string &) { return ++calls, 0; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(r.ADD("", "v", 0), nullptr);
  EXPECT_EQ(r.AZ(), 0);
}

TEST(RepData, ByteLayoutOfTwoEntries) {
  REPDATA r;
  EXPECT_EQ(r.ADD("on_a", "X", 0), nullptr);
  EXPECT_EQ(r.ADD("b", "YZ", 0), nullptr);
  EXPECT_EQ(r.INDEX, std::string("\x02\x00\x00\x00\x01on_a\x02"
                                 "0\x01"
                                 "b\x02"
                                 "2\x01",
                                 16));
  EXPECT_EQ(r.VALUES, std::string("X\0YZ\0", 5));
  EXPECT_EQ(r.PO_("b", 0), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(r.REP("b"), "YZ");
  EXPECT_EQ(r.REP("on_a"), "X");
  EXPECT_EQ(r.AZ(), 2);
  // Keys match exactly.
  EXPECT_EQ(r.PO_("on_", 1), "");
  EXPECT_EQ(r.PO_("n_a", 1), "");
}

TEST(RepData, DuplicatesAndRefusedKeys) {
  REPDATA r;
  r.ADD("k", "first", 0);
  EXPECT_STREQ(r.ADD("k", "second", 0), "allready defined");
  EXPECT_EQ(r.AZ(), 1);
  EXPECT_EQ(r.ADD("k", "second", 1), nullptr);
  EXPECT_EQ(r.AZ(), 2);
  EXPECT_EQ(r.PO_("k", 1).size(), 8u);
  EXPECT_EQ(r.PO_("k", 0).size(), 4u);
  EXPECT_EQ(r.REP("k"), "first");
  std::vector<std::string> seen;
  r.FOREACH([&](std::string &key) { return seen.push_back(key), 0; });
  EXPECT_EQ(seen, (std::vector<std::string>{"k", "k"}));
  for (const char *bad : {"a\x02", "a\x01", "\x01"})
    EXPECT_STREQ(r.ADD(bad, "v", 1), "undefined char (search)");
  EXPECT_STREQ(r.ADD(std::string("a\0b", 3), "v", 1), "undefined char (search)");
  EXPECT_EQ(r.AZ(), 2);
}

TEST(RepData, ValuesWithZeroBytesAndReverseLookup) {
  REPDATA r;
  const std::string v1 = INT4(1) + "gpl.lic", v2 = INT4(2) + "mit.lic";
  r.ADD("GPL", v1, 0);
  r.ADD("MIT", v2, 0);
  r.ADD("short", "ab", 0);
  EXPECT_EQ(r.REP("GPL"), v1);
  EXPECT_EQ(r.FIN(1), "GPL");
  EXPECT_EQ(r.FIN(2), "MIT");
  EXPECT_EQ(r.FIN(3), "");
  int stops = 0;
  r.FOREACH([&](std::string &) { return ++stops; });
  EXPECT_EQ(stops, 1);
}

TEST(RepData, OffsetsInUpperCaseHex) {
  REPDATA r;
  r.ADD("a", std::string(25, 'x'), 0); // VALUES is 26 bytes long now
  r.ADD("b", "y", 0);
  EXPECT_NE(r.INDEX.find(std::string("b\x02" "1A\x01", 5)), std::string::npos);
  EXPECT_EQ(GETINT4(r.PO_("b", 0)), 27);
  EXPECT_EQ(r.REP("b"), "y");
}

// A plain model of the list: the entries in order of addition. Every result
// of the list must be what a straight search of the model gives.
namespace {

struct Model {
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<size_t> offsets; // of each entry's value
  size_t size = 0;             // of all values with their terminators

  void Add(const std::string &k, const std::string &v) {
    entries.emplace_back(k, v);
    offsets.push_back(size);
    size += v.size() + 1;
  }
  size_t OffsetOf(size_t i) const { return offsets[i]; }
  std::string Positions(const std::string &key, bool all) const {
    std::string r;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].first != key) continue;
      r += INT4(static_cast<int32_t>(OffsetOf(i) + 1));
      if (!all) break;
    }
    return r;
  }
  std::string Value(const std::string &key) const {
    for (const auto &e : entries)
      if (e.first == key) return e.second;
    return "";
  }
  std::string KeyOf(int32_t n) const {
    for (const auto &e : entries)
      if (e.second.size() >= 4 && GETINT4(e.second) == n) return e.first;
    return "";
  }
  bool Has(const std::string &key) const { return !Positions(key, false).empty(); }
  // The two strings as the list lays them out.
  std::string Index() const {
    std::string s = INT4(static_cast<int32_t>(entries.size())) + '\x01';
    size_t off = 0;
    for (const auto &e : entries) {
      char hex[32];
      std::snprintf(hex, sizeof hex, "%zX", off);
      s += e.first + '\x02' + hex + '\x01';
      off += e.second.size() + 1;
    }
    return s;
  }
  std::string Values() const {
    std::string s;
    for (const auto &e : entries) s += e.second + '\0';
    return s;
  }
};

void ExpectSame(const REPDATA &r, const Model &m, const std::vector<std::string> &keys,
                std::mt19937 &rng, bool everything) {
  ASSERT_EQ(r.AZ(), static_cast<int32_t>(m.entries.size()));
  std::vector<std::string> probe;
  if (everything) probe = keys;
  else
    for (int i = 0; i < 6; ++i) probe.push_back(keys[rng() % keys.size()]);
  for (const std::string &k : probe) {
    EXPECT_EQ(r.PO_(k, 0), m.Positions(k, false)) << k;
    EXPECT_EQ(r.PO_(k, 1), m.Positions(k, true)) << k;
    EXPECT_EQ(r.REP(k), m.Value(k)) << k;
  }
  for (int32_t n = -1; n < (everything ? 40 : 4); ++n) {
    const int32_t want = everything ? n : static_cast<int32_t>(rng() % 40);
    EXPECT_EQ(r.FIN(want), m.KeyOf(want)) << want;
  }
  if (!everything) return;
  EXPECT_EQ(r.INDEX, m.Index());
  EXPECT_EQ(r.VALUES, m.Values());
  std::vector<std::string> seen, expected;
  for (const auto &e : m.entries) expected.push_back(e.first);
  r.FOREACH([&](std::string &k) {
    seen.push_back(k);
    k = "changed"; // the callback's copy: the list keeps its key
    return 0;
  });
  EXPECT_EQ(seen, expected);
  // A callback that asks to stop after the third key sees exactly three.
  size_t calls = 0;
  r.FOREACH([&](std::string &) { return ++calls == 3 ? 1 : 0; });
  EXPECT_EQ(calls, std::min<size_t>(3, m.entries.size()));
}

} // namespace

TEST(RepData, AgreesWithAPlainModelUnderRandomUse) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // A few keys that begin or end like others (k1, k10, xk1), many plain
    // ones (so that the hash table grows several times), an empty key and
    // keys with the bytes a record is cut apart at.
    std::vector<std::string> keys{"k1", "k10", "xk1", "k", "K1", "", std::string("k\0", 2),
                                  "k\x01", "\x02k", std::string(300, 'z')};
    const size_t plain = seed == 5 ? 3000 : 60;
    for (size_t i = 0; i < plain; ++i) keys.push_back("on_key_" + std::to_string(i));
    auto value = [&]() {
      std::string v;
      switch (rng() % 4) {
      case 0: v = INT4(static_cast<int32_t>(rng() % 40)); break;  // a small integer
      case 1: v = INT4(static_cast<int32_t>(rng() % 40)) + "name.lic"; break;
      case 2: break;                                                // empty
      default:
        for (size_t n = rng() % 12; n > 0; --n) v += static_cast<char>(rng() % 4); // 0x00 ...
      }
      if (rng() % 5 == 0) v += std::string(rng() % 40, 'q'); // offsets of two hex digits
      return v;
    };

    REPDATA r;
    Model m;
    REPDATA kept; // a copy taken half-way, which must not see later additions
    Model keptmodel;
    const int steps = seed == 5 ? 6000 : 1500;
    for (int step = 0; step < steps; ++step) {
      const std::string &k = keys[rng() % keys.size()];
      const std::string v = value();
      const int32_t dup = static_cast<int32_t>(rng() % 3 == 0);
      const char *expected = nullptr;
      if (k.empty()) expected = nullptr;
      else if (k.find_first_of(std::string("\0\x01\x02", 3)) != std::string::npos)
        expected = REPDATA::ERR_UNDEFINED;
      else if (!dup && m.Has(k)) expected = REPDATA::ERR_DEFINED;
      else m.Add(k, v);
      EXPECT_EQ(r.ADD(k, v, dup), expected) << k;
      // The long run grows the hash table many times; it is checked less often.
      if (seed != 5 || step % 20 == 0)
        ExpectSame(r, m, keys, rng, step % (seed == 5 ? 2000 : 500) == 0);
      if (step == steps / 2) {
        kept = r;
        keptmodel = m;
        // Go on with a copy: the side index travels with the strings.
        REPDATA copy(r);
        r = copy;
      }
    }
    ExpectSame(r, m, keys, rng, true);
    ExpectSame(kept, keptmodel, keys, rng, true);
  }
}
