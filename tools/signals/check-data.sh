#!/usr/bin/env bash
# Rebuilds the signal definition and class files into a temporary folder and
# compares them byte for byte with those in data/: a difference means that
# data/ was edited by hand or that the converter changed without a rebuild.
# Exit 0 when they are the same, 1 otherwise (with the first differences).
# The files depend on the versions of the GTK manuals and libraries; those
# that data/ was built from are in tools/signals/versions.txt. On a host with
# other versions the rebuild cannot be compared: that is said, with what is
# needed, and the exit status is 77 (the suite counts the test as skipped).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
want=$(grep -v '^#' "$root/tools/signals/versions.txt")
have=$("$root/tools/signals/make-signals.sh" --versions | grep -v '^#')
if [ "$want" != "$have" ]; then
  echo "data/ was built from other GTK manuals or libraries than this host has; the rebuild"
  echo "is compared only with these (tools/signals/versions.txt):"
  echo "$want" | sed 's/^/  needs /'
  echo "$have" | sed 's/^/  found /'
  exit 77
fi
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
