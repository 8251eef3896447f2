#!/usr/bin/env bash
# The Wine tests' set-up and clean-up (tests/wine.cmake): "setup" unpacks
# build/windows/Kestrelgen-win64.zip into BINARY_DIR/wine and makes a fresh
# Wine prefix there with a server that stays for the whole test run;
# "cleanup" ends that server. Without the zip the tests skip, unless
# KESTRELGEN_REQUIRE_WINDOWS=1 makes that a failure.
set -euo pipefail
what=$1 zip=$2 dir=$3/wine
export WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
case "$what" in
  setup)
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
    rm -rf "$dir"
    if [ ! -f "$zip" ] || ! command -v wine >/dev/null; then
      echo "no Windows build at $zip (tools/windows.sh makes it)"
      [ "${KESTRELGEN_REQUIRE_WINDOWS:-0}" = 1 ] && exit 1
      exit 0
    fi
    mkdir -p "$dir"
    (cd "$dir" && unzip -q "$zip")
    setsid wineserver -p60 </dev/null >/dev/null 2>&1 || true
    wineboot -i >/dev/null 2>&1
    ;;
  cleanup)
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
    ;;
esac
