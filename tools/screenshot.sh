#!/usr/bin/env bash
# Takes the window picture of the README on a virtual display: a private copy
# of the built program (its default settings stay out of the build folder)
# loads the example project through its file chooser, and the window is
# photographed with the analysis on its Outputs page.
#   tools/screenshot.sh [build folder] [picture]
#   (defaults: build, doc/kestrelgen-window.png)
# Needs xvfb-run, xdotool and ImageMagick's import (tools/packages.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/doc/kestrelgen-window.png}
case $out in /*) ;; *) out=$PWD/$out ;; esac

if [ "${3:-}" != --on-display ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$0" "$build" "$out" --on-display
fi

work=$(mktemp -d /tmp/kestrelgen-XXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$build/Kestrelgen" "$work/program"
cp -r "$root/examples/notes" "$work/notes"
mkdir "$work/home"
# A larger window than the first start's, so that more of the report shows.
printf 'LinuxPathName=%s\nWindWidth=720\nWindHeight=620\n' "$work/notes" >"$work/program/Kestrelgen.ini"

# Waits for a visible window of the program whose title matches; prints its id.
window() {
  local w=
  for _ in $(seq 200); do
    w=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "no window '$1' appeared" >&2
  return 1
}

# The file chooser keeps its recent files in the home folder: a private one.
(cd "$work/notes" && HOME=$work/home exec "$work/program/Kestrelgen" 2>/dev/null) &
pid=$!
main=$(window 'Kestrelgen\(3\.0\): New_File')
sleep 0.5
xdotool key --window "$main" ctrl+o 2>/dev/null
chooser=$(window 'Load GUI-XML-file:')
sleep 0.5
xdotool key --window "$chooser" ctrl+l 2>/dev/null
sleep 0.3
xdotool type --window "$chooser" --delay 20 "$work/notes/notes.ui" 2>/dev/null
sleep 0.3
xdotool key --window "$chooser" Return 2>/dev/null
main=$(window 'Kestrelgen\(3\.0\): notes')
sleep 1
mkdir -p "$(dirname "$out")"
import -window "$main" "$out"
xdotool key --window "$main" ctrl+q 2>/dev/null || true
wait "$pid" || true
pid=
echo "Written: $out"
