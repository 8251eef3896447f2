#!/usr/bin/env bash
# Cross-build the terminal program for 64-bit Windows and pack it.
#
#   tools/windows.sh [all|deps|build|zip]      (default: all)
#
# 1. installs the Debian packages of tools/windows-packages.txt;
# 2. builds zlib, libffi, pcre2, libintl (gettext-runtime) and GLib from
#    Debian's source packages into build/windows/prefix (kept: a second run
#    reuses it while the versions of the source packages are the same);
# 3. cross-builds Kestrelgen with cmake/mingw-w64.cmake into build/windows/kg;
# 4. packs build/windows/Kestrelgen-win64.zip: the program, its DLLs and
#    GLib's spawn helpers, data/, locale/, the guide and the licence texts.
#
# The deb-src entries are made at run time from the machine's own apt
# sources, in a private apt state under build/windows/apt: the system's apt
# configuration is not changed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
out="$here/build/windows"
prefix="$out/prefix"
host=x86_64-w64-mingw32
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$out"

log() { printf '== %s\n' "$*"; }

install_packages() {
  mapfile -t wanted < <(grep -v '^\s*#' "$here/tools/windows-packages.txt" | sed '/^\s*$/d')
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A private apt state whose only entries are the deb-src twins of the
# machine's own deb entries (deb822 .sources files and one-line .list files).
apt_opts=()
setup_apt_sources() {
  local a="$out/apt"
  mkdir -p "$a/lists/partial" "$a/parts"
  : > "$a/parts/src.sources"
  : > "$a/parts/src.list"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q '^Types:.*\bdeb\b' "$f" || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$a/parts/src.sources"
    echo >> "$a/parts/src.sources"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$a/parts/src.list"
  done
  apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$a/parts"
            -o "Dir::State::Lists=$a/lists" -o "APT::Sandbox::User=root")
  apt-get "${apt_opts[@]}" update -qq
}

sources=(zlib libffi pcre2 gettext glib2.0)

# The versions apt would fetch now: the cache key of the prefix.
source_versions() {
  local p
  for p in "${sources[@]}"; do
    apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null |
      awk -v p="$p" '$1=="Package:"{ok=($2==p)} ok&&$1=="Version:"{print p" "$2; exit}'
  done
}

cross_env() {
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
  export PKG_CONFIG_PATH=
  export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
  export WINDRES=$host-windres RC=$host-windres STRIP=$host-strip
  export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
}

write_cross_file() {
  cat > "$out/meson-cross.ini" <<EOF
[binaries]
c = '$host-gcc-posix'
cpp = '$host-g++-posix'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'

[properties]
pkg_config_libdir = '$prefix/lib/pkgconfig'

[built-in options]
c_args = ['-I$prefix/include']
c_link_args = ['-L$prefix/lib']
cpp_args = ['-I$prefix/include']
cpp_link_args = ['-L$prefix/lib']

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
}

build_zlib() {
  local s; s=$(ls -d zlib-*/ | head -1); s=${s%/}
  # Debian's source leaves out win32/; the CMake build wants its resource file.
  mkdir -p "$s/win32"
  [ -f "$s/win32/zlib1.rc" ] || cat > "$s/win32/zlib1.rc" <<'EOF'
1 VERSIONINFO
FILEVERSION 1,2,13,0
BEGIN
END
EOF
  cmake -S "$s" -B zlib-build -G Ninja -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_C_COMPILER=$CC -DCMAKE_RC_COMPILER=$WINDRES \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DINSTALL_PKGCONFIG_DIR="$prefix/lib/pkgconfig" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build zlib-build -j "$jobs" >/dev/null
  cmake --install zlib-build >/dev/null
  # zlib.pc asks for -lz: give the linker libz.dll.a as well.
  cp -f "$prefix/lib/libzlib.dll.a" "$prefix/lib/libz.dll.a"
  rm -f "$prefix/lib/libzlibstatic.a"
}

build_autotools() {   # dir, configure arguments...
  local s=$1; shift
  mkdir -p "$s-build"
  (cd "$s-build" && "../$s/configure" --host=$host --prefix="$prefix" "$@" >/dev/null &&
   make -j "$jobs" >/dev/null && make install >/dev/null)
}

build_libintl() {
  local s; s=$(ls -d gettext-*/ | head -1); s=${s%/}
  mkdir -p intl-build
  (cd intl-build && "../$s/gettext-runtime/configure" --host=$host --prefix="$prefix" \
     --enable-shared --disable-static --disable-java --disable-csharp --disable-libasprintf \
     --disable-openmp --disable-curses --without-libiconv-prefix --enable-threads=windows \
     am_cv_func_iconv=no >/dev/null &&
   make -C intl -j "$jobs" >/dev/null &&
   make -C intl install >/dev/null)
}

build_glib() {
  local s; s=$(ls -d glib2.0-*/ | head -1); s=${s%/}
  meson setup glib-build "$s" --cross-file "$out/meson-cross.ini" --prefix="$prefix" \
    --buildtype=release --wrap-mode=nodownload -Ddefault_library=shared \
    -Dtests=false -Dinstalled_tests=false -Dnls=enabled -Dman=false -Dgtk_doc=false \
    -Ddtrace=false -Dsystemtap=false -Dsysprof=disabled -Dlibelf=disabled \
    -Dselinux=disabled -Dlibmount=disabled -Dxattr=false >/dev/null
  ninja -C glib-build -j "$jobs" >/dev/null
  ninja -C glib-build install >/dev/null
}

build_deps() {
  setup_apt_sources
  local want; want=$(source_versions)
  if [ -f "$prefix/.versions" ] && [ "$(cat "$prefix/.versions")" = "$want" ] &&
     [ -f "$prefix/bin/libglib-2.0-0.dll" ]; then
    log "dependencies up to date in $prefix"
    return 0
  fi
  log "building the dependencies from Debian's source packages:"
  echo "$want"
  rm -rf "$prefix" "$out/src"
  mkdir -p "$out/src" "$prefix"
  cross_env
  write_cross_file
  (
    cd "$out/src"
    apt-get "${apt_opts[@]}" source -qq "${sources[@]}" >/dev/null 2>&1 ||
      apt-get "${apt_opts[@]}" source -qq "${sources[@]}"
    mkdir -p "$prefix/share/licences"
    local d
    for d in */; do
      d=${d%/}
      [ -f "$d/debian/copyright" ] && cp "$d/debian/copyright" "$prefix/share/licences/${d%%-[0-9]*}.txt"
    done
    log zlib; build_zlib
    log libffi; build_autotools "$(ls -d libffi-*/ | head -1 | tr -d /)" \
      --enable-shared --disable-static --disable-docs --disable-multi-os-directory
    log pcre2; build_autotools "$(ls -d pcre2-*/ | head -1 | tr -d /)" \
      --enable-shared --disable-static --enable-pcre2-8 --disable-pcre2-16 \
      --disable-pcre2-32 --enable-unicode
    log libintl; build_libintl
    log glib; build_glib
  )
  echo "$want" > "$prefix/.versions"
  rm -rf "$out/src"
}

build_kestrelgen() {
  cross_env
  log "cross-building Kestrelgen"
  cmake -S "$here" -B "$out/kg" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
    -DKESTRELGEN_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out/kg" -j "$jobs"
}

# The DLLs the program needs, found by following the import tables from the
# program down, in the prefix and in the cross compiler's runtime folders.
dll_closure() {
  local dirs=("$prefix/bin")
  local d
  for d in /usr/lib/gcc/$host/*-posix /usr/$host/lib; do [ -d "$d" ] && dirs+=("$d"); done
  local todo=("$@") seen=" " f dll
  while [ ${#todo[@]} -gt 0 ]; do
    f=${todo[0]}; todo=("${todo[@]:1}")
    for dll in $($host-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'); do
      case "$seen" in *" ${dll,,} "*) continue ;; esac
      seen+="${dll,,} "
      for d in "${dirs[@]}"; do
        if [ -f "$d/$dll" ]; then echo "$d/$dll"; todo+=("$d/$dll"); break; fi
      done
    done
  done
}

pack_zip() {
  local stage="$out/stage/Kestrelgen"
  log "packing $out/Kestrelgen-win64.zip"
  rm -rf "$out/stage"
  mkdir -p "$stage/licences" "$stage/locale"
  cp "$out/kg/Kestrelgen/Kestrelgen.exe" "$stage/"
  cp "$prefix"/bin/gspawn-win64-helper.exe "$prefix"/bin/gspawn-win64-helper-console.exe "$stage/"
  dll_closure "$stage/Kestrelgen.exe" "$stage/gspawn-win64-helper.exe" | sort -u |
    while read -r f; do cp "$f" "$stage/"; done
  $host-strip "$stage"/*.exe "$stage"/*.dll
  cp -r "$here/data" "$stage/data"
  local mo
  for mo in "$out"/kg/Kestrelgen/locale/*/LC_MESSAGES/Kestrelgen.mo; do
    [ -f "$mo" ] || continue
    local lang=${mo#"$out/kg/Kestrelgen/locale/"}; lang=${lang%%/*}
    mkdir -p "$stage/locale/$lang/LC_MESSAGES"
    cp "$mo" "$stage/locale/$lang/LC_MESSAGES/"
  done
  # GLib's own German texts, for its error messages.
  [ -f "$prefix/share/locale/de/LC_MESSAGES/glib20.mo" ] &&
    cp "$prefix/share/locale/de/LC_MESSAGES/glib20.mo" "$stage/locale/de/LC_MESSAGES/"
  [ -d "$here/doc" ] && cp -r "$here/doc" "$stage/doc"
  cp "$here/Kestrelgen_ReadMe.txt" "$here/README.md" "$stage/"
  cp "$here/COPYING" "$stage/licences/Kestrelgen-COPYING.txt"
  licence_texts "$stage/licences" "$stage"
  rm -f "$out/Kestrelgen-win64.zip"
  (cd "$out/stage" && zip -qr9 "$out/Kestrelgen-win64.zip" Kestrelgen)
  ls -l "$out/Kestrelgen-win64.zip"
}

# The licences of what the zip ships: each dependency whose DLL is in it, and
# the compiler's runtime (libstdc++ and libgcc linked in, winpthreads).
licence_texts() {
  local to=$1 stage=$2 pair dll src d
  for pair in libglib-2.0-0.dll:glib2.0 libintl-8.dll:gettext libpcre2-8-0.dll:pcre2 \
              libffi-8.dll:libffi libzlib.dll:zlib; do
    dll=${pair%%:*} src=${pair#*:}
    [ -f "$stage/$dll" ] && cp "$prefix/share/licences/$src.txt" "$to/"
  done
  for d in gcc-mingw-w64-base mingw-w64-common; do
    [ -f "/usr/share/doc/$d/copyright" ] && cp "/usr/share/doc/$d/copyright" "$to/$d.txt"
  done
  return 0
}

case "$what" in
  all) install_packages; build_deps; build_kestrelgen; pack_zip ;;
  deps) install_packages; build_deps ;;
  build) build_kestrelgen ;;
  zip) pack_zip ;;
  *) echo "usage: tools/windows.sh [all|deps|build|zip]" >&2; exit 2 ;;
esac
