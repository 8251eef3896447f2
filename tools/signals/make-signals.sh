#!/usr/bin/env bash
# Rebuilds data/Signals2.def, data/Signals3.def and their class files
# (data/Classes2.def, data/Classes3.def) from the GTK reference manuals and
# from the types that the GTK libraries register. The classes that the manuals
# do not show come from tests/signals_probe.c, which this script builds once
# against GTK 2 and once against GTK 3 and runs (it needs no display).
#
# Needs: python3; a C compiler (cc) and pkg-config; the GTK development
# packages libgtk2.0-dev and libgtk-3-dev (for the probe); the manuals of
# libgtk2.0-doc and libgtk-3-doc. All of them are in tools/packages.txt.
# The same manuals and libraries always give the same bytes.
#
# The files depend on the versions of the manuals and of the libraries:
# writing into data/ records them in tools/signals/versions.txt, and
# "--versions" prints those of this host in the same form, so that
# tools/signals/check-data.sh compares only where they are the same.
#
# usage: tools/signals/make-signals.sh [OUTDIR]   (default: data/)
#        tools/signals/make-signals.sh --versions
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

versions() {
  echo "# The manuals and libraries that data/ was built from (tools/signals/make-signals.sh)."
  for p in libgtk2.0-doc libgtk-3-doc; do
    echo "$p $(dpkg-query -W -f='${Version}' "$p" 2>/dev/null || echo missing)"
  done
  for m in gtk+-2.0 gtk+-3.0; do
    echo "$m $(pkg-config --modversion "$m" 2>/dev/null || echo missing)"
  done
}
if [ "${1:-}" = --versions ]; then
  versions
  exit 0
fi
out=${1:-$root/data}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

probe() { # probe VERSION PKG LIBS
  # shellcheck disable=SC2046 # pkg-config's flags are separate words
  cc -std=gnu11 -O1 -Wno-deprecated-declarations -DPROBE_LIBS="\"$3\"" \
    -o "$tmp/probe$1" "$root/tests/signals_probe.c" \
    $(pkg-config --cflags --libs "$2") -ldl
  "$tmp/probe$1" >"$tmp/types$1"
}
probe 2 gtk+-2.0 'libgtk-x11-2.0|libgdk-x11-2.0'
probe 3 gtk+-3.0 'libgtk-3|libgdk-3'

python3 "$root/tools/signals/make-signals.py" --docs /usr/share/gtk-doc/html \
  --types2 "$tmp/types2" --types3 "$tmp/types3" "$out"
if [ "$(cd "$out" && pwd)" = "$root/data" ]; then
  versions >"$root/tools/signals/versions.txt"
fi
