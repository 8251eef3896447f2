// Kestrelgen_UI_Diff.cpp: the unified diff of two texts, as the dry run shows
// what a rewritten module would change: lines compared with their line ends
// (so a missing last line end counts), the shortest edit script (Myers's
// algorithm, on what lies between the common start and end), hunks with
// three lines of context, merged when they are close.
#include "Kestrelgen.h"

#include <algorithm>

namespace {

// The lines of a text, each with its line end (the last one may have none).
std::vector<std::string> LINES(const std::string &text) {
  std::vector<std::string> lines;
  size_t p = 0;
  while (p < text.size()) {
    size_t e = text.find('\n', p);
    e = e == std::string::npos ? text.size() : e + 1;
    lines.push_back(text.substr(p, e - p));
    p = e;
  }
  return lines;
}

enum OP { KEEP, DROP, ADD };

// A shortest edit script from a[lo, ahi) to b[lo, bhi); beyond MAXD
// differences the stretch is dropped and added as a whole (still a correct
// diff, only a longer one).
void SCRIPT(const std::vector<std::string> &a, const std::vector<std::string> &b, size_t lo,
            size_t ahi, size_t bhi, std::vector<OP> &ops) {
  const long n = static_cast<long>(ahi - lo), m = static_cast<long>(bhi - lo);
  const long MAXD = 2000;
  const long max = std::min(n + m, MAXD);
  std::vector<std::vector<long>> trace; // V of each step d, for k = -d .. d
  std::vector<long> v(static_cast<size_t>(2 * max + 3), 0);
  const long off = max + 1;
  long found = -1;
  for (long d = 0; d <= max && found < 0; ++d) {
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1]
                                                                          : v[off + k - 1] + 1;
      long y = x - k;
      while (x < n && y < m && a[lo + x] == b[lo + y]) ++x, ++y;
      v[off + k] = x;
      if (x >= n && y >= m) found = d;
    }
    trace.emplace_back(v.begin() + (off - d), v.begin() + (off + d + 1));
  }
  std::vector<OP> rev;
  if (found < 0) {
    ops.insert(ops.end(), static_cast<size_t>(n), DROP);
    ops.insert(ops.end(), static_cast<size_t>(m), ADD);
    return;
  }
  long x = n, y = m;
  for (long d = found; d > 0; --d) {
    const std::vector<long> &prev = trace[static_cast<size_t>(d - 1)];
    auto at = [&](long k) { return prev[static_cast<size_t>(k + d - 1)]; };
    const long k = x - y;
    const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
    const long pk = down ? k + 1 : k - 1;
    const long px = at(pk), py = px - pk;
    while (x > (down ? px : px + 1) && y > (down ? py + 1 : py)) {
      rev.push_back(KEEP);
      --x, --y;
    }
    rev.push_back(down ? ADD : DROP);
    x = px;
    y = py;
  }
  while (x > 0 && y > 0) {
    rev.push_back(KEEP);
    --x, --y;
  }
  ops.insert(ops.end(), rev.rbegin(), rev.rend());
}

std::string RANGE(size_t start, size_t count) {
  // GNU's form: an empty range names the line before it, one line has no count.
  if (count == 0) return std::to_string(start) + ",0";
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(start + 1) + "," + std::to_string(count);
}

} // namespace

std::vector<DIFFLINE> UNIFIEDDIFF(const std::string &oldtext, const std::string &newtext) {
  const size_t CONTEXT = 3;
  const std::vector<std::string> a = LINES(oldtext), b = LINES(newtext);
  size_t pre = 0;
  while (pre < a.size() && pre < b.size() && a[pre] == b[pre]) ++pre;
  size_t post = 0;
  while (post < a.size() - pre && post < b.size() - pre &&
         a[a.size() - 1 - post] == b[b.size() - 1 - post])
    ++post;
  std::vector<OP> ops(pre, KEEP);
  SCRIPT(a, b, pre, a.size() - post, b.size() - post, ops);
  ops.insert(ops.end(), post, KEEP);

  std::vector<DIFFLINE> out;
  auto line = [&](char kind, const std::string &text) {
    const bool end = !text.empty() && text.back() == '\n';
    out.push_back({kind, end ? text.substr(0, text.size() - 1) : text});
    if (!end) out.push_back({'\\', "No newline at end of file"});
  };
  size_t i = 0;
  while (i < ops.size()) {
    if (ops[i] == KEEP) {
      ++i;
      continue;
    }
    // A hunk: from CONTEXT kept lines before this change to CONTEXT after
    // the last change that follows within 2 * CONTEXT kept lines.
    const size_t from = i >= CONTEXT ? i - CONTEXT : 0;
    size_t to = i, kept = 0;
    for (size_t j = i; j < ops.size(); ++j) {
      if (ops[j] == KEEP) {
        if (++kept > 2 * CONTEXT) break;
      } else {
        kept = 0;
        to = j + 1;
      }
    }
    const size_t end = std::min(ops.size(), to + CONTEXT);
    size_t astart = 0, bstart = 0;
    for (size_t j = 0; j < from; ++j) {
      if (ops[j] != ADD) ++astart;
      if (ops[j] != DROP) ++bstart;
    }
    size_t acount = 0, bcount = 0;
    for (size_t j = from; j < end; ++j) {
      if (ops[j] != ADD) ++acount;
      if (ops[j] != DROP) ++bcount;
    }
    out.push_back({'@', "@@ -" + RANGE(astart, acount) + " +" + RANGE(bstart, bcount) + " @@"});
    size_t ai = astart, bi = bstart;
    for (size_t j = from; j < end; ++j) {
      if (ops[j] == KEEP) {
        line(' ', a[ai++]);
        ++bi;
      } else if (ops[j] == DROP) {
        line('-', a[ai++]);
      } else {
        line('+', b[bi++]);
      }
    }
    i = end;
  }
  return out;
}
