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
# usage: tools/signals/make-signals.sh [OUTDIR]   (default: data/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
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
