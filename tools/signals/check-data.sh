#!/usr/bin/env bash
# Rebuilds the signal definition and class files into a temporary folder and
# compares them byte for byte with those in data/: a difference means that
# data/ was edited by hand or that the converter changed without a rebuild.
# Exit 0 when they are the same, 1 otherwise (with the first differences).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$root/tools/signals/make-signals.sh" "$tmp" >/dev/null
status=0
for f in Signals2.def Signals3.def Classes2.def Classes3.def; do
  if ! cmp -s "$tmp/$f" "$root/data/$f"; then
    echo "data/$f differs from what tools/signals/make-signals.sh writes:"
    diff "$root/data/$f" "$tmp/$f" | head -20 || true
    status=1
  fi
done
exit $status
