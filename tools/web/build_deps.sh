#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_ttf over freetype, SDL2_mixer, SDL2_image,
# SQLite, Box2D, GoogleTest) with Emscripten, from Debian's source packages, once.
#   tools/web/build_deps.sh PREFIX
# Sources come through a private apt setup under PREFIX/apt with deb-src lines made from the
# machine's own deb lines, so the machine's apt configuration is never changed. Each library is
# built into PREFIX and marked done; a second run only checks the marks.
set -euo pipefail
PREFIX="$(mkdir -p "$1" && cd "$1" && pwd)"
JOBS="${JOBS:-6}"
SRC="$PREFIX/src"
APT="$PREFIX/apt"
mkdir -p "$SRC" "$APT/lists/partial" "$APT/archives/partial" "$PREFIX/stamps"

log() { echo "web-deps: $*"; }
# ONLY="a b" limits a run to those libraries (two runs may then build side by side).
done_mark() { [ -f "$PREFIX/stamps/$1" ] || { [ -n "${ONLY:-}" ] && [[ " $ONLY " != *" $1 "* ]]; }; }
mark() { touch "$PREFIX/stamps/$1"; }

# deb-src twins of the machine's enabled deb sources (one-line and deb822 forms).
private_sources() {
  : >"$APT/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$APT/sources.list"
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$APT/sources.list"
  done
  : >"$APT/deb822.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >>"$APT/deb822.sources"
    echo >>"$APT/deb822.sources"
  done
  mkdir -p "$APT/sources.list.d"
  cp "$APT/deb822.sources" "$APT/sources.list.d/machine.sources"
}

APT_OPTS=()
apt_private() {
  APT_OPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
            -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT" -o "Dir::Cache::archives=$APT/archives"
            -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
}

# fetch PACKAGE: unpacks Debian's source of PACKAGE under $SRC/PACKAGE-*/ once; prints the dir.
fetch() {
  local pkg="$1" dir
  dir="$(find "$SRC" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)"
  if [ -z "$dir" ]; then
    (cd "$SRC" && apt-get "${APT_OPTS[@]}" source --only-source "$pkg" >"$SRC/$pkg.fetch.log" 2>&1) || {
      cat "$SRC/$pkg.fetch.log" >&2
      return 1
    }
    dir="$(find "$SRC" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)"
  fi
  echo "$dir"
}

EMCMAKE_ARGS=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
              -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
              -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
cmake_lib() {  # NAME SOURCEDIR [cmake args...]
  local name="$1" dir="$2"
  shift 2
  log "building $name"
  emcmake cmake -S "$dir" -B "$PREFIX/obj/$name" "${EMCMAKE_ARGS[@]}" "$@" >"$PREFIX/obj-$name.log" 2>&1 &&
    cmake --build "$PREFIX/obj/$name" -j "$JOBS" >>"$PREFIX/obj-$name.log" 2>&1 &&
    cmake --install "$PREFIX/obj/$name" >>"$PREFIX/obj-$name.log" 2>&1 || {
    tail -n 40 "$PREFIX/obj-$name.log" >&2
    return 1
  }
}

need_fetch=0
for s in sdl2 freetype sdl2_ttf sdl2_mixer sdl2_image sqlite box2d gtest headers; do
  done_mark "$s" || need_fetch=1
done
[ "$need_fetch" = 0 ] && exit 0
command -v emcmake >/dev/null || { echo "web-deps: emcmake not found (apt: emscripten)" >&2; exit 1; }

private_sources
apt_private
if [ ! -f "$APT/updated" ]; then
  log "reading the source package lists"
  apt-get "${APT_OPTS[@]}" update >"$APT/update.log" 2>&1 || { cat "$APT/update.log" >&2; exit 1; }
  touch "$APT/updated"
fi

if ! done_mark sdl2; then
  d="$(fetch libsdl2)"
  cmake_lib sdl2 "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  mark sdl2
fi
if ! done_mark freetype; then
  d="$(fetch freetype)"
  cmake_lib freetype "$d" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi
if ! done_mark sdl2_ttf; then
  d="$(fetch libsdl2-ttf)"
  cmake_lib sdl2_ttf "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  mark sdl2_ttf
fi
if ! done_mark sdl2_mixer; then
  d="$(fetch libsdl2-mixer)"
  cmake_lib sdl2_mixer "$d" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
  mark sdl2_mixer
fi
if ! done_mark sdl2_image; then
  d="$(fetch libsdl2-image)"
  # PNG and JPEG through the bundled stb_image; PNG saving through the bundled miniz.
  cmake_lib sdl2_image "$d" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_DEPS_SHARED=OFF
  mark sdl2_image
fi
if ! done_mark sqlite; then
  d="$(fetch sqlite3)"
  log "building sqlite"
  if [ ! -f "$d/sqlite3.c" ]; then
    # The amalgamation is generated by the source tree's own build (needs tclsh).
    (cd "$d" && ./configure >"$PREFIX/obj-sqlite.log" 2>&1 && make sqlite3.c >>"$PREFIX/obj-sqlite.log" 2>&1) || {
      tail -n 40 "$PREFIX/obj-sqlite.log" >&2
      exit 1
    }
  fi
  mkdir -p "$PREFIX/obj/sqlite" "$PREFIX/lib" "$PREFIX/include"
  emcc -O2 -c "$d/sqlite3.c" -o "$PREFIX/obj/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$PREFIX/lib/libsqlite3.a" "$PREFIX/obj/sqlite/sqlite3.o"
  cp "$d/sqlite3.h" "$PREFIX/include/"
  mark sqlite
fi
if ! done_mark box2d; then
  d="$(fetch box2d)"
  cmake_lib box2d "$d" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
  mark box2d
fi
if ! done_mark gtest; then
  d="$(fetch googletest)"
  cmake_lib gtest "$d" -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
  mark gtest
fi
if ! done_mark headers; then
  # Header-only libraries: the same versions the native build uses.
  for h in glm nlohmann; do
    [ -d "/usr/include/$h" ] || { echo "web-deps: /usr/include/$h missing (apt: libglm-dev nlohmann-json3-dev)" >&2; exit 1; }
    rm -rf "$PREFIX/include/$h"
    cp -r "/usr/include/$h" "$PREFIX/include/$h"
  done
  mark headers
fi
log "all built in $PREFIX"
