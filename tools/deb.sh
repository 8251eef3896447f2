#!/usr/bin/env bash
# Build the Debian package from a clean copy of the sources and check it:
#   tools/deb.sh [output folder]        (default: build/deb)
# The files git knows (committed or not, ignored ones left out) are copied
# into a temporary folder, dpkg-buildpackage builds the .deb there (with the
# test suite, unless DEB_BUILD_OPTIONS holds nocheck), lintian checks it, and
# the .deb, .buildinfo and .changes files land in the output folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/deb}
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/kestrelgen-$version
mkdir -p "$src"
(cd "$root" && git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t "$src")
(cd "$src" && dpkg-buildpackage -us -uc -b)
mkdir -p "$out"
cp "$work"/kestrelgen*_"$version"_*.deb "$work"/kestrelgen_"$version"_*.buildinfo \
   "$work"/kestrelgen_"$version"_*.changes "$out"/
echo "lintian:"
lintian --fail-on error "$out"/kestrelgen_"$version"_*.changes
ls -l "$out"/kestrelgen_"$version"_*.deb
