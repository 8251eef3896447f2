#!/usr/bin/env bash
# bench.sh: the speed and memory benchmark of Kestrelgen. It measures, in one
# run and with hyperfine (medians), the built program on a large real GUI-XML
# file of the corpus, on a generated file of about 600 KB and on generated
# files of 10^3, 10^4 and 10^5 buttons (each with a handler of its own), and
# prints each measured ratio beside its target:
#   - a terminal run (rewriting the declarations module, every callback file
#     present) against `xmllint --noout` of the same file (the target is for
#     the real file; the generated one is shown for comparison);
#   - the same run with a display (Xvfb) against the run without one;
#   - the cost of ten times the objects and handlers above the start-up floor
#     (the -h run), for analysis (-N), the rewriting run and the first run
#     (every callback file new), and the time to analyse 10^5 objects;
#   - peak memory (/usr/bin/time) against 4 times the file's size + 30 MB.
#
#   tools/bench.sh [build folder]       (default: build)
#
# The measurements are taken in BENCH_ROUNDS rounds (default 3), each with
# every command, so that a change in the machine's load meets all of them
# alike; a median is taken over the runs of all rounds. BENCH_RUNS (default
# 12) is the number of runs of each command over all rounds (the file of
# 10^5 buttons gets one run per round). BENCH_KEEP=1 keeps the scratch folder.
# It runs nothing as a test and changes nothing in the checkout.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
exe=$(cd "$build" && pwd)/Kestrelgen/Kestrelgen
rounds=${BENCH_ROUNDS:-3}
runs=$(( (${BENCH_RUNS:-12} + rounds - 1) / rounds )) # per round
real=$root/tests/corpus/firewall-config__firewall-config.glade

for tool in hyperfine xmllint Xvfb /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "bench.sh: $tool is missing (tools/packages.txt)" >&2; exit 2; }
done
[ -x "$exe" ] || { echo "bench.sh: no program at $exe (build it first: tools/build.sh)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelgen-bench.XXXXXX")
xpid=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  [ "${BENCH_KEEP:-0}" = 1 ] && echo "scratch folder kept: $work" || rm -rf "$work"
}
trap cleanup EXIT

# Every run below is a terminal run without a display unless it says so.
unset DISPLAY

# A display of our own for the runs with one.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xpid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "bench.sh: Xvfb did not start" >&2; exit 2; }
display=:$(head -n1 "$work/display")

# The inputs, each in a project folder of its own: one where a first run has
# written every callback file (for the analysis and rewriting runs), one that
# is emptied before every first run.
setup() { # name, GUI-XML file to copy (its file name inside: name.ui / .glade)
  local name=$1 src=$2 ext=${2##*.}
  mkdir -p "$work/$name/done" "$work/$name/fresh"
  cp "$src" "$work/$name/done/$name.$ext"
  cp "$src" "$work/$name/fresh/$name.$ext"
  (cd "$work/$name/done" && "$exe" "$name.$ext" >/dev/null)
  echo "$name.$ext"
}
echo "Preparing the inputs in $work ..." >&2
python3 "$root/tools/genbuttons.py" 1000 "$work/b1000.ui"
python3 "$root/tools/genbuttons.py" 10000 "$work/b10000.ui"
python3 "$root/tools/genbuttons.py" 100000 "$work/b100000.ui"
realfile=$(setup real "$real")
for n in 1000 10000 100000; do setup "b$n" "$work/b$n.ui" >/dev/null; done

# hyperfine with its JSON export (one file per round); the report below takes
# the medians over the runs of all rounds.
bench() { # json name, runs, then hyperfine's arguments
  local out=$1 r=$2
  shift 2
  hyperfine -N --style basic --warmup "${warmup:-1}" --runs "$r" \
    --export-json "$work/$out.r$round.json" "$@" >&2
}
peak() { # folder, arguments: the peak resident size of one run in KB
  (cd "$1" && shift && /usr/bin/time -f %M "$exe" "$@" 2>&1 >/dev/null | tail -n1)
}

for round in $(seq "$rounds"); do
  echo "Round $round of $rounds" >&2
  bench floor "$runs" "'$exe' -h"

  # The large real file and the generated one of about 600 KB.
  for case in real:$realfile b1000:b1000.ui; do
    name=${case%%:*} file=${case#*:}
    (cd "$work/$name/done" &&
      bench "$name-xmllint" "$runs" "'$exe' $file" "xmllint --noout $file" &&
      bench "$name-display" "$runs" "env DISPLAY=$display '$exe' $file" "env -u DISPLAY '$exe' $file")
  done

  # Scaling: analysis, rewriting run, first run.
  for n in 1000 10000 100000; do
    # The largest file: one run per round, and no warm-up for its first run.
    case $n in 100000) r=1 w=0 ;; *) r=$runs w=1 ;; esac
    (cd "$work/b$n/done" &&
      bench "b$n-analysis" "$r" "'$exe' b$n.ui -N" &&
      bench "b$n-rewrite" "$r" "'$exe' b$n.ui")
    (cd "$work/b$n/fresh" &&
      warmup=$w bench "b$n-first" "$r" --prepare "find . -name '*.bas' -delete" "'$exe' b$n.ui")
  done
done
for n in 1000 10000 100000; do
  peak "$work/b$n/fresh" "b$n.ui" >"$work/b$n-peak-first"
  peak "$work/b$n/done" "b$n.ui" >"$work/b$n-peak-rewrite"
done
peak "$work/real/done" "$realfile" >"$work/real-peak-rewrite"
find "$work/real/fresh" -name '*.bas' -delete
peak "$work/real/fresh" "$realfile" >"$work/real-peak-first"

python3 - "$work" "$realfile" "$(basename "$real")" <<'EOF'
import glob, json, os, statistics, sys

work, realfile, realname = sys.argv[1:4]

def med(name, i=0):
    """The median over the runs of all rounds of command i of a measurement."""
    times = []
    for path in glob.glob(os.path.join(work, name + ".r*.json")):
        with open(path) as f:
            times += json.load(f)["results"][i]["times"]
    return statistics.median(times)

def peak_kb(name):
    return max(int(open(os.path.join(work, f"{name}-peak-{k}")).read().split()[-1])
               for k in ("first", "rewrite"))

def size(name, file):
    return os.path.getsize(os.path.join(work, name, "done", file))

rows = []
def row(what, value, target, ok):
    rows.append((what, value, target, "-" if ok is None else "yes" if ok else "**no**"))

floor = med("floor")
for name, file, label in (("real", realfile, f"{realname}"),
                          ("b1000", "b1000.ui", "generated, 1000 buttons")):
    kb = size(name, file) / 1024
    r = med(f"{name}-xmllint", 0) / med(f"{name}-xmllint", 1)
    if name == "real":
        row(f"terminal run / xmllint --noout, {label} ({kb:.0f} KB)", f"{r:.2f}x", "<= 1.0x", r <= 1.0)
    else:
        # Not a real file: its run also reads and compares 1000 callback
        # files, which xmllint has no counterpart for. Shown for comparison.
        row(f"terminal run / xmllint --noout, {label} ({kb:.0f} KB, 1000 callback files)",
            f"{r:.2f}x", "(none)", None)
    d = med(f"{name}-display", 0) / med(f"{name}-display", 1)
    row(f"with a display / without, {label}", f"{d:.2f}x", "<= 1.15x", d <= 1.15)

scale = []
for n in (1000, 10000, 100000):
    scale.append({k: med(f"b{n}-{k}") for k in ("analysis", "rewrite", "first")})
for k, label in (("analysis", "analysis (-N)"), ("rewrite", "rewriting run"),
                 ("first", "first run")):
    for i, (a, b) in enumerate(((1000, 10000), (10000, 100000))):
        r = (scale[i + 1][k] - floor) / (scale[i][k] - floor)
        row(f"{label}, 10^{len(str(b)) - 1} / 10^{len(str(a)) - 1} objects, above the floor",
            f"{r:.1f}x", "<= 12x", r <= 12)
t = scale[2]["analysis"]
row("analysis of 10^5 objects", f"{t:.2f} s", "< 2 s", t < 2)
for name, file, label in (("real", realfile, realname), ("b1000", "b1000.ui", "10^3 buttons"),
                          ("b10000", "b10000.ui", "10^4 buttons"),
                          ("b100000", "b100000.ui", "10^5 buttons")):
    mb = peak_kb(name) / 1024
    limit = 4 * size(name, file) / 1048576 + 30
    row(f"peak memory, {label}", f"{mb:.1f} MB", f"<= {limit:.1f} MB", mb <= limit)

print()
print(f"Machine: {os.cpu_count()} cores, Linux {os.uname().release}; "
      f"start-up floor (-h run): {floor * 1000:.1f} ms")
print()
print("| N | file | analysis (-N) | rewriting run | first run |")
print("|---|---|---|---|---|")
for n, s in zip((1000, 10000, 100000), scale):
    kb = size(f"b{n}", f"b{n}.ui") / 1024
    print(f"| {n} | {kb:.0f} KB | {s['analysis']:.3f} s | {s['rewrite']:.3f} s | {s['first']:.3f} s |")
print()
print("| measurement | measured | target | met |")
print("|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
EOF
