#!/usr/bin/env bash
# Build the fuzz targets with clang's libFuzzer and run each for SECONDS:
#   tools/fuzz.sh SECONDS [TARGET ...]
# or report the source lines of the program that each target's corpus
# reaches (clang source coverage of the replayed corpus):
#   tools/fuzz.sh coverage [TARGET ...]
# Each target starts from its seeds (tests/fuzz/seeds.txt, its own folder
# tests/fuzz/seeds/<target>/ and its minimised findings), keeps what it
# learns in build-fuzz/fuzz/corpus/<target>/ for the next run, and writes
# any crash, hang or leak to build-fuzz/fuzz/artifacts/<target>/. The script
# fails when a target finds anything.
# Environment: FUZZ_BUILD (build folder), FUZZ_JOBS (build jobs, default 4),
# FUZZ_RUNS (stop each target after this many executions instead),
# FUZZ_WORKERS (parallel fuzzing processes per target, default 1),
# FUZZ_SEED (libFuzzer's random seed; unset, a new one each run) and
# FUZZ_FRESH=1 (start from the seeds alone: the kept corpus is neither read
# nor added to). With a seed, a fresh start and one worker, a run tries the
# same inputs in the same order on every machine, a slower one fewer of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET ...]}
shift
build=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-4}
workers=${FUZZ_WORKERS:-1}

all=$(sed -n 's/^set(KESTRELGEN_FUZZ_TARGETS \(.*\))$/\1/p' "$root/tests/fuzz/targets.cmake")
targets=${*:-$all}

# The modules each target reads with, for the coverage report.
modules() {
  case $1 in
    scan) echo Xml_Scan Xml_Names Xml_Report Xml_Load ;;
    signals) echo Signals_Read ;;
    classes) echo Signals_Classes Signals_Find ;;
    settings) echo Xml_Settings Xml_Version ;;
    readbas) echo Xml_ReadBas ;;
    repdata) echo RepData ;;
    cmdline) echo UI_CommandLine ;;
    licence) echo CodeBas_Licence UI_Loadliz ;;
  esac
}

if [[ $seconds == coverage ]]; then
  cov=$build-coverage
  CC=clang CXX=clang++ cmake -S "$root" -B "$cov" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
  for t in $targets; do
    cmake --build "$cov" -j"$jobs" --target "fuzz_${t}_replay" >/dev/null
    rm -rf "$cov/profile/$t"
    mkdir -p "$cov/profile/$t"
    inputs=()
    for d in "$build/fuzz/corpus/$t" "$build/fuzz/seeds/$t"; do [[ -d $d ]] && inputs+=("$d"); done
    ((${#inputs[@]})) || { echo "== $t: no corpus (run the fuzz targets first)"; continue; }
    LLVM_PROFILE_FILE="$cov/profile/$t/%p.profraw" "$cov/tests/fuzz_${t}_replay" "${inputs[@]}" \
      >/dev/null 2>&1
    llvm-profdata merge -sparse "$cov/profile/$t"/*.profraw -o "$cov/profile/$t.profdata"
    files=()
    for m in $(modules "$t"); do files+=("$root/src/Kestrelgen_$m.cpp"); done
    echo "== $t ($(find "${inputs[@]}" -type f | wc -l) inputs)"
    llvm-cov report "$cov/tests/fuzz_${t}_replay" -instr-profile="$cov/profile/$t.profdata" \
      "${files[@]}" | sed 's/^/   /'
  done
  exit 0
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRELGEN_FUZZ=ON -DKESTRELGEN_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_all >/dev/null

# Input size limits: the catalogues and GUI-XML files are larger than the
# settings, command lines and operation programs. A keyed list program of a
# kilobyte is some hundred operations; longer ones (each checked against the
# plain model) only slow the search down.
maxlen() {
  case $1 in
    scan) echo 24576 ;;
    readbas) echo 8192 ;;
    repdata) echo 1024 ;;
    *) echo 4096 ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in $targets; do
  work=$build/fuzz
  seeds=$work/seeds/$t corpus=$work/corpus/$t artifacts=$work/artifacts/$t
  [[ ${FUZZ_FRESH:-} == 1 ]] && corpus=$work/fresh/$t && rm -rf "$corpus"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$artifacts"
  # The seeds: the patterns of seeds.txt, the target's own folders.
  while read -r target pattern; do
    [[ $target == "$t" ]] || continue
    for f in $root/$pattern; do [[ -f $f ]] && cp "$f" "$seeds/"; done
  done < <(grep -E '^[a-z]' "$root/tests/fuzz/seeds.txt")
  for own in seeds findings; do
    [[ -d $root/tests/fuzz/$own/$t ]] && cp "$root/tests/fuzz/$own/$t"/* "$seeds/" 2>/dev/null || true
  done
  # Catalogues longer than the input limit are cut into pieces of whole
  # definitions (or lines), so every part of them seeds the target.
  python3 - "$seeds" "$(maxlen "$t")" <<'PY'
import os, re, sys
folder, limit = sys.argv[1], int(sys.argv[2])
for name in sorted(os.listdir(folder)):
    path = os.path.join(folder, name)
    data = open(path, 'rb').read()
    if len(data) <= limit or not name.endswith('.def'):
        continue
    units = re.split(rb'(?m)^(?=The ")', data) if b'The "' in data else data.splitlines(True)
    piece, n = b'', 0
    for u in units + [None]:
        if u is None or len(piece) + len(u) > limit:
            if piece:
                open('%s.%03d' % (path, n), 'wb').write(piece[:limit])
                n += 1
            piece = b''
        if u is not None:
            piece += u
    os.remove(path)
PY
  # The dictionary; the scan's also gets the class and signal names of the
  # catalogues.
  dict=()
  if [[ -f $root/tests/fuzz/$t.dict ]]; then
    cp "$root/tests/fuzz/$t.dict" "$work/$t.dict"
    if [[ $t == scan ]]; then
      { sed -n 's/^\([A-Z][A-Za-z0-9]*\) .*/"class=\\"\1\\""/p' "$root"/data/Classes*.def
        sed -n 's/^The "\([a-z0-9-]*\)" signal$/"name=\\"\1\\""/p' "$root"/data/Signals*.def
      } | sort -u >>"$work/$t.dict"
    fi
    dict=(-dict="$work/$t.dict")
  fi
  limit=(-max_total_time="$seconds")
  [[ -n ${FUZZ_RUNS:-} ]] && limit=(-runs="$FUZZ_RUNS")
  parallel=()
  ((workers > 1)) && parallel=(-fork="$workers")
  [[ -n ${FUZZ_SEED:-} ]] && parallel+=(-seed="$FUZZ_SEED")
  if [[ -n ${FUZZ_RUNS:-} ]]; then echo "== fuzz_$t: $FUZZ_RUNS runs"; else echo "== fuzz_$t: $seconds s"; fi
  log=$work/$t.log
  if ! "$build/fuzz/fuzz_$t" "${limit[@]}" "${parallel[@]}" "${dict[@]}" \
       -max_len="$(maxlen "$t")" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$log" 2>&1; then
    status=1
    echo "   FAILED (see $log and $artifacts)"
    grep -E '^(==[0-9]+==ERROR|==== fuzz check|SUMMARY)' "$log" | head -5 || true
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "$log" | tail -3 | sed 's/^/   /' || true
done
exit $status
