#!/usr/bin/env bash
# Rewrite tools/libnames/linux.txt: the symbols that the shared libraries a
# sketched program loads on Linux define (the C library, GLib, GTK 2 and 3,
# GDK, Pango, Cairo, X11, libglade ...), less those that FreeBASIC's binding
# or its keywords take already (tests/freebasic/, compared in lower case):
# a callback never takes one of these names. Run it on a Debian machine
# with tools/packages.txt installed; the list is kept in the repository so
# that every build, on any system, gives callbacks the same names.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fb=$here/../../tests/freebasic
libs=(libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1
      libglib-2.0.so.0 libgobject-2.0.so.0 libgio-2.0.so.0 libgmodule-2.0.so.0 libgthread-2.0.so.0
      libgtk-x11-2.0.so.0 libgdk-x11-2.0.so.0 libgtk-3.so.0 libgdk-3.so.0
      libgdk_pixbuf-2.0.so.0 libatk-1.0.so.0 libpango-1.0.so.0 libpangocairo-1.0.so.0
      libcairo.so.2 libX11.so.6 libglade-2.0.so.0)
dir=$(dirname "$(gcc -print-file-name=libc.so.6)")
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
for l in "${libs[@]}"; do
  nm -D --defined-only "$dir/$l" | awk '$2 ~ /^[TWDBVRi]$/ {sub(/@.*/, "", $3); print $3}'
done | LC_ALL=C sort -u > "$tmp"
{
  echo "# Symbols of the libraries a sketched program loads on Linux that FreeBASIC's"
  echo "# binding does not declare; made by tools/libnames/update.sh, one name a line."
  cat "$fb"/gtk[23]-*.txt "$fb"/keywords.txt | tr 'A-Z' 'a-z' | LC_ALL=C sort -u |
    awk 'NR == FNR { taken[$0] = 1; next } !(tolower($0) in taken)' - "$tmp"
} > "$here/linux.txt"
