#!/usr/bin/env bash
# Dig Drop developer entry point: setup | build [preset] | test | play [args] | bench [args] | fuzz [seconds] | web
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core libsdl2-image-dev
  libgl-dev libegl-dev libgl1-mesa-dri libglm-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3
  clang-14 libclang-rt-14-dev clang-format-14
)
# Only for the web build and its checks (setup_web adds them).
WEB_PACKAGES=(emscripten chromium-headless-shell dpkg-dev tcl)
EXTRA_PACKAGES=()

setup() {
  local missing=()
  for p in "${PACKAGES[@]}" "${EXTRA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "digdrop: setup needs root or sudo to install: ${missing[*]}" >&2
      exit 1
    fi
    sudo="sudo"
    sudo -v || { echo "digdrop: sudo was refused; install as root: ${missing[*]}" >&2; exit 1; }
  fi
  echo "digdrop: installing ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# The presets need CMake 3.25 or newer; say so plainly instead of CMake's own preset error.
check_cmake() {
  local found
  found=$(cmake --version 2>/dev/null | head -n 1 | grep -oE '[0-9]+\.[0-9]+(\.[0-9]+)?' || true)
  local major=${found%%.*} rest=${found#*.}
  local minor=${rest%%.*}
  if [ -z "$found" ] || [ "$major" -lt 3 ] || { [ "$major" -eq 3 ] && [ "$minor" -lt 25 ]; }; then
    echo "digdrop: CMake 3.25 or newer is needed; found ${found:-none}" >&2
    exit 1
  fi
}

# build PRESET [TARGET...]: everything, or just the targets named.
build() {
  local preset="${1:-release}"
  shift || true
  [ "$preset" = web ] && { build_web --target "${@:-all}"; return; }
  setup
  check_cmake
  # Warnings are errors in CI and in the developers' preset, not in a newcomer's first build.
  local werror=()
  [ -n "${CI:-}" ] && werror=(-DDD_WERROR=ON)
  if [ ! -f "build/$preset/build.ninja" ] || [ ${#werror[@]} -gt 0 ]; then
    cmake --preset "$preset" "${werror[@]}" >/dev/null
  fi
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}" --target "$@"
  else
    cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}"
  fi
}

setup_web() {
  EXTRA_PACKAGES=("${WEB_PACKAGES[@]}")
  # node and npm may come from elsewhere than Debian (whose npm then conflicts): only when missing.
  command -v node >/dev/null || EXTRA_PACKAGES+=(nodejs)
  command -v npm >/dev/null || EXTRA_PACKAGES+=(npm)
  setup
  # The browser test's driver; the browser itself is Debian's, never a download.
  if [ ! -d tools/web/node_modules/playwright-core ]; then
    (cd tools/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# The page (build/web/index.html, digdrop.{js,wasm,data}), digdrop-node.js and the tests for node.
build_web() {
  setup_web
  JOBS="${JOBS:-$(nproc)}" tools/web/build_deps.sh build/web-deps
  [ -f build/web/build.ninja ] || cmake --preset web >/dev/null
  cmake --build --preset web -j "${JOBS:-$(nproc)}" "$@"
}

# fuzz SECONDS: every libFuzzer target for its share of SECONDS, from the seed corpus (the
# shipped content) and the regression corpus (fuzz/regression/<target>); what it learns stays in
# build/fuzz/corpus. A crash stops it with the input's file: add that to fuzz/regression/<target>.
fuzz() {
  local total="$1" targets=(scene prefab settings prefs)
  build fuzz scene_fuzz prefab_fuzz settings_fuzz prefs_fuzz
  local each=$(( total / ${#targets[@]} ))
  [ "$each" -lt 1 ] && each=1
  declare -A seeds=(
    [scene]="content/scenes" [prefab]="content/prefabs"
    [settings]="content/settings content/skins content/materials content/scenes/build.json"
    [prefs]="fuzz/seeds/prefs"
  )
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  for t in "${targets[@]}"; do
    local work="build/fuzz/corpus/$t" found="build/fuzz/artifacts/$t" seed="build/fuzz/seeds/$t"
    rm -rf "$seed"
    mkdir -p "$work" "$found" "$seed"
    # shellcheck disable=SC2086 # the seed list is words on purpose
    for s in ${seeds[$t]}; do
      if [ -d "$s" ]; then find "$s" -type f -exec cp {} "$seed/" \; ; else cp "$s" "$seed/"; fi
    done
    echo "digdrop: fuzzing $t for ${each}s"
    if ! "build/fuzz/fuzz/${t}_fuzz" -max_total_time="$each" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$found/" "$work" "$seed" "fuzz/regression/$t" \
        2> "build/fuzz/$t.log"; then
      tail -n 40 "build/fuzz/$t.log" >&2
      echo "digdrop: $t found a failure; the input is in $found/ (add it to fuzz/regression/$t/)" >&2
      return 1
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units' "build/fuzz/$t.log" | sed "s/^/  $t: /"
  done
}

cmd="${1:-play}"
shift || true
case "$cmd" in
  setup) setup ;;
  build) build "${@:-release}" ;;
  test)
    build asan
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ctest --test-dir build/asan --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
    build_web
    tools/web/check.sh build/asan/digdrop build/web
    ;;
  web)
    build_web
    exec node tools/web/serve.js build/web "${PORT:-8080}"
    ;;
  play)
    build release digdrop
    exec build/release/digdrop "$@"
    ;;
  bench)
    # Every bench/*_bench.cpp, built now: never a leftover program of an older tree.
    build release benches digdrop-terrain
    failed=()
    for src in bench/*_bench.cpp; do
      b="build/release/bench/$(basename "$src" .cpp)"
      "$b" "$@" || failed+=("$b")
    done
    [ ${#failed[@]} -eq 0 ] || { echo "digdrop: failed: ${failed[*]}" >&2; exit 1; }
    ;;
  fuzz) fuzz "${1:-600}" ;;
  *) echo "usage: $0 setup | build [dev|asan|release|fuzz|web] | test | play [digdrop args] | bench | fuzz [seconds] | web" >&2; exit 2 ;;
esac
