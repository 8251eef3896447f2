// Unit tests of the unified diff that the dry run prints: exact hunks for the
// usual changes (GNU's layout: ranges, context, merged hunks, a missing last
// line end), and for many random pairs of texts that the diff turns the old
// text into the new one with as few changed lines as possible.
#include <gtest/gtest.h>

#include <random>

#include "Kestrelgen.h"

namespace {

std::string Show(const std::vector<DIFFLINE> &d) {
  std::string s;
  for (const DIFFLINE &l : d) {
    if (l.KIND == '@') s += l.TEXT + "\n";
    else if (l.KIND == '\\') s += "\\ " + l.TEXT + "\n";
    else s += std::string(1, l.KIND) + l.TEXT + "\n";
  }
  return s;
}

std::vector<std::string> Lines(const std::string &t) {
  std::vector<std::string> v;
  for (size_t p = 0; p < t.size();) {
    size_t e = t.find('\n', p);
    e = e == std::string::npos ? t.size() : e + 1;
    v.push_back(t.substr(p, e - p));
    p = e;
  }
  return v;
}

// Apply a diff to old, as patch would; "" and false when it does not fit.
bool Apply(const std::string &old, const std::vector<DIFFLINE> &diff, std::string &out) {
  const std::vector<std::string> a = Lines(old);
  size_t ai = 0;
  out.clear();
  for (size_t i = 0; i < diff.size(); ++i) {
    const DIFFLINE &d = diff[i];
    if (d.KIND == '@') {
      unsigned long start = 0, count = 1;
      const char *p = d.TEXT.c_str() + 4;
      start = std::strtoul(p, const_cast<char **>(&p), 10);
      if (*p == ',') count = std::strtoul(p + 1, nullptr, 10);
      const size_t first = count == 0 ? start : start - 1; // 0-based line of the hunk
      if (first < ai || first > a.size()) return false;
      while (ai < first) out += a[ai++];
      continue;
    }
    if (d.KIND == '\\') {
      // The line before lacks its line end: an old line (compared below)
      // or a line of the new text.
      if (i == 0 || diff[i - 1].KIND == '-') continue;
      if (out.empty() || out.back() != '\n') return false;
      out.pop_back();
      continue;
    }
    const std::string line = d.TEXT + "\n";
    if (d.KIND == ' ' || d.KIND == '-') {
      if (ai >= a.size()) return false;
      const bool last = i + 1 < diff.size() && diff[i + 1].KIND == '\\';
      if (a[ai] != (last ? d.TEXT : line)) return false;
      ++ai;
    }
    if (d.KIND == ' ' || d.KIND == '+') out += line;
  }
  while (ai < a.size()) out += a[ai++];
  return true;
}

size_t Changed(const std::vector<DIFFLINE> &d) {
  size_t n = 0;
  for (const DIFFLINE &l : d) n += l.KIND == '-' || l.KIND == '+';
  return n;
}

// The fewest lines to drop and add: both sizes less twice the longest
// common subsequence.
size_t Fewest(const std::string &x, const std::string &y) {
  const std::vector<std::string> a = Lines(x), b = Lines(y);
  std::vector<std::vector<size_t>> l(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      l[i][j] = a[i] == b[j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
  return a.size() + b.size() - 2 * l[0][0];
}

} // namespace

TEST(DryRunDiff, UsualChangesExactly) {
  const std::string ten = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
  const struct {
    const char *what;
    std::string oldtext, newtext, want;
  } cases[] = {
      {"equal", ten, ten, ""},
      {"both empty", "", "", ""},
      {"a line changed", ten, "1\n2\n3\n4\nfive\n6\n7\n8\n9\n10\n",
       "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
      {"a line added at the start", "a\nb\n", "new\na\nb\n", "@@ -1,2 +1,3 @@\n+new\n a\n b\n"},
      {"a line dropped at the end", "a\nb\nc\n", "a\nb\n", "@@ -1,3 +1,2 @@\n a\n b\n-c\n"},
      {"one line in, one out", "x\n", "y\n", "@@ -1 +1 @@\n-x\n+y\n"},
      {"a new file", "", "x\ny\n", "@@ -0,0 +1,2 @@\n+x\n+y\n"},
      {"emptied", "x\ny\n", "", "@@ -1,2 +0,0 @@\n-x\n-y\n"},
      {"the last line end lost", "a\nb\n", "a\nb",
       "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
      {"the last line end gained", "a\nb", "a\nb\n",
       "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      {"close changes in one hunk", ten, "one\n2\n3\n4\n5\n6\n7\neight\n9\n10\n",
       "@@ -1,10 +1,10 @@\n-1\n+one\n 2\n 3\n 4\n 5\n 6\n 7\n-8\n+eight\n 9\n 10\n"},
      {"far changes in two hunks", ten + ten, "one\n" + ten.substr(2) + ten.substr(0, 18) + "ten\n",
       "@@ -1,4 +1,4 @@\n-1\n+one\n 2\n 3\n 4\n@@ -17,4 +17,4 @@\n 7\n 8\n 9\n-10\n+ten\n"},
      {"CR LF lines are lines of their own", "a\r\nb\r\n", "a\r\nc\r\n", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+c\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DIFFLINE> d = UNIFIEDDIFF(c.oldtext, c.newtext);
    EXPECT_EQ(Show(d), c.want);
    std::string applied;
    EXPECT_TRUE(Apply(c.oldtext, d, applied));
    EXPECT_EQ(applied, c.newtext);
  }
}

TEST(DryRunDiff, RandomTextsAreTurnedIntoEachOtherWithTheFewestChanges) {
  std::mt19937 rng(20261223);
  auto text = [&](size_t lines) {
    std::string t;
    for (size_t i = 0; i < lines; ++i) t += std::string(1, static_cast<char>('a' + rng() % 4)) + "\n";
    if (!t.empty() && rng() % 4 == 0) t.pop_back(); // now and then no last line end
    return t;
  };
  for (int round = 0; round < 400; ++round) {
    const std::string a = text(rng() % 30), b = text(rng() % 30);
    SCOPED_TRACE(a + "|\n" + b);
    const std::vector<DIFFLINE> d = UNIFIEDDIFF(a, b);
    std::string applied;
    ASSERT_TRUE(Apply(a, d, applied)) << Show(d);
    ASSERT_EQ(applied, b) << Show(d);
    ASSERT_EQ(Changed(d), Fewest(a, b)) << Show(d);
  }
  // Large texts that differ everywhere stay correct (the edit script is
  // then no longer the shortest, only correct).
  std::string big1, big2;
  for (int i = 0; i < 5000; ++i) {
    big1 += "old " + std::to_string(i) + "\n";
    big2 += "new " + std::to_string(i) + "\n";
  }
  std::string applied;
  const std::vector<DIFFLINE> d = UNIFIEDDIFF(big1, big2);
  ASSERT_TRUE(Apply(big1, d, applied));
  EXPECT_EQ(applied, big2);
}
