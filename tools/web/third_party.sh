#!/usr/bin/env bash
# The C libraries of the browser build, compiled with Debian's emscripten
# from Debian's own source packages, once, into a cache outside the checkout:
#   tools/web/third_party.sh            prints the prefix (include/, lib/), building it when missing
#   tools/web/third_party.sh --where    prints the prefix without building
# The sources come through `apt-get source` with a source list of this
# script's own (nothing on the system changes, and nothing is downloaded
# from anywhere but Debian's archive). The cache folder is named after the
# emscripten version and a digest of this recipe, so a change here builds
# afresh; VERSIONS in it names the source packages it was built from.
# Environment: KB_WEB_CACHE (default ~/.cache/kerbside/web), KB_DEBIAN_MIRROR
# (default http://deb.debian.org/debian), KB_DEBIAN_SUITE (default bookworm).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${KB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kerbside/web}"
mirror="${KB_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
suite="${KB_DEBIAN_SUITE:-bookworm}"
jobs="${JOBS:-$(nproc)}"

# The source packages and what each gives.
packages=(zlib sqlite3 libmd freetype libsdl2 libsdl2-ttf libsdl2-image)

emscripten_version="$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')"
[ -n "$emscripten_version" ] || { echo "third_party.sh: emcc is not installed (apt-get install emscripten)" >&2; exit 1; }
recipe="$(sha256sum "$here/third_party.sh" | cut -c1-12)"
prefix="$cache_root/emscripten-$emscripten_version-$recipe"

if [ "${1:-}" = "--where" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/DONE" ]; then echo "$prefix"; exit 0; fi

# One build at a time: a second checkout asking meanwhile waits, then finds it done.
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/DONE" ]; then echo "$prefix"; exit 0; fi

# Emscripten's own tools run on node and find their modules in Debian's tree.
export NODE_PATH=/usr/share/nodejs
work="$cache_root/work-$emscripten_version-$recipe"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$prefix/include" "$prefix/lib"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" >"$work/apt/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
             -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")

log() { echo "third_party.sh: $*" >&2; }
log "fetching the sources of ${packages[*]} from $mirror $suite"
apt-get "${apt_options[@]}" -qq update >&2
(cd "$work/src" && apt-get "${apt_options[@]}" -qq source "${packages[@]}" >"$work/fetch.log" 2>&1) ||
  { cat "$work/fetch.log" >&2; exit 1; }
for p in "${packages[@]}"; do
  dsc="$(ls "$work/src/${p}_"*.dsc)"
  echo "$p $(sed -n 's/^Version: //p' "$dsc")"
done >"$prefix/VERSIONS"
source_dir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
# Their licences go out with the page that is built from them.
mkdir -p "$prefix/licenses"
for p in "${packages[@]}"; do cp "$(source_dir "$p")/debian/copyright" "$prefix/licenses/$p.txt"; done

cflags=(-O2 -fPIC)
# One static archive from C files compiled with emcc.
archive() {
  local name="$1"; shift
  local objects=() dir="$work/obj/$name"
  mkdir -p "$dir"
  local file
  for file in "${sources[@]}"; do
    local object="$dir/$(basename "${file%.c}").o"
    emcc "${cflags[@]}" "$@" -c "$file" -o "$object"
    objects+=("$object")
  done
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

log "zlib"
zlib="$(source_dir zlib)"
sources=("$zlib"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c)
archive z -DHAVE_UNISTD_H -DHAVE_STDARG_H
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"

log "SQLite (the amalgamation is generated natively, then compiled with emcc)"
sqlite="$(source_dir sqlite3)"
mkdir -p "$work/sqlite-build"
(cd "$work/sqlite-build" && "$sqlite/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null 2>&1) ||
  { log "cannot generate sqlite3.c (needs gcc and tclsh: apt-get install tcl)"; exit 1; }
sources=("$work/sqlite-build/sqlite3.c")
# No threads, no loadable extensions: the page is single-threaded and static.
archive sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0
cp "$work/sqlite-build/sqlite3.h" "$sqlite/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/sqlite-build/sqlite3.h" "$prefix/include/"

log "libmd (MD5)"
libmd="$(source_dir libmd)"
mkdir -p "$work/libmd-config" && : >"$work/libmd-config/config.h"
sources=("$libmd/src/md5.c")
archive md -I"$work/libmd-config" -I"$libmd/include"
cp "$libmd/include/md5.h" "$prefix/include/"

log "FreeType (with the zlib above, not a copy of its own)"
freetype="$(source_dir freetype)"
emcmake cmake -S "$freetype" -B "$work/freetype-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$work/freetype.log" 2>&1 ||
  { cat "$work/freetype.log" >&2; exit 1; }
cmake --build "$work/freetype-build" -j "$jobs" --target install >>"$work/freetype.log" 2>&1 ||
  { tail -30 "$work/freetype.log" >&2; exit 1; }

log "SDL2 (no threads: the page runs on the browser's main loop)"
sdl="$(source_dir libsdl2)"
emcmake cmake -S "$sdl" -B "$work/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$work/sdl.log" 2>&1 ||
  { cat "$work/sdl.log" >&2; exit 1; }
cmake --build "$work/sdl-build" -j "$jobs" --target install >>"$work/sdl.log" 2>&1 ||
  { tail -30 "$work/sdl.log" >&2; exit 1; }

log "SDL2_ttf"
ttf="$(source_dir libsdl2-ttf)"
sources=("$ttf/SDL_ttf.c")
archive SDL2_ttf -I"$prefix/include/SDL2" -I"$prefix/include/freetype2"
cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"

log "SDL2_image (PNG and BMP through its own stb_image)"
image="$(source_dir libsdl2-image)"
# Every format's file, so that the loaders left out are there as stubs.
sources=("$image"/IMG.c "$image"/IMG_[a-z]*.c)
archive SDL2_image -I"$prefix/include/SDL2" -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_BMP
cp "$image/SDL_image.h" "$prefix/include/SDL2/"

rm -rf "$work"
touch "$prefix/DONE"
log "built in $prefix"
echo "$prefix"
