// Unit tests of the keyed string list: byte layout and lookups.
#include <gtest/gtest.h>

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
