#!/usr/bin/env bash
# Set up, build, and sketch the bundled example project in a fresh folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh" "$root/build"
out="$root/example-output"
rm -rf "$out"
cp -r "$root/examples/notes" "$out"
echo "Sketching $out/notes.ui:"
"$root/build/Kestrelgen/Kestrelgen" "$out/notes.ui" -x
echo
echo "Files in $out:"
(cd "$out" && find . -type f | sort)
