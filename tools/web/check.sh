#!/usr/bin/env bash
# The web build's checks:  tools/web/check.sh NATIVE_DIGDROP WEB_BUILD_DIR
#  - the GoogleTest suites under node (those that need a window, a device or fork skip themselves);
#  - --validate-levels under node, line by line the same as the native run, for the shipped levels
#    and for the proofs of generated levels 12-40; generated scene files byte for byte;
#  - the page in headless Chromium (tools/web/browser_check.js).
set -euo pipefail
native="$(realpath "$1")"
web="$(realpath "$2")"
cd "$(dirname "$0")/../.."
out="$web/check"
mkdir -p "$out"

echo "web: the page's scripts under node"
node --test tools/web/page_options_test.js

echo "web: GoogleTest suites under node"
ctest --test-dir "$web" --output-on-failure -j "${JOBS:-$(nproc)}"

echo "web: level validation under node against the native run"
validate=(--headless --validate-levels --report --seed 1)
"$native" "${validate[@]}" >"$out/validate-native.txt" 2>"$out/validate-native.err"
node "$web/digdrop-node.js" "${validate[@]}" >"$out/validate-web.txt" 2>"$out/validate-web.err"
if ! diff -u "$out/validate-native.txt" "$out/validate-web.txt"; then
  echo "web: --validate-levels under node differs from the native run (above)" >&2
  exit 1
fi
echo "web: validation the same ($(wc -l <"$out/validate-web.txt") report lines)"

# Generated levels: the same scene files for the same levels and candidates, and the same plays
# of the bot, so the same candidates chosen (the trigonometry is the program's own, bit for bit).
echo "web: generated levels 12-40 proven as natively, play for play"
proofs=(--headless --validate-levels --levels-from 12 --count 29)
"$native" "${proofs[@]}" >"$out/proofs-native.txt" 2>"$out/proofs-native.err" &
native_proofs=$!
node "$web/digdrop-node.js" "${proofs[@]}" >"$out/proofs-web.txt" 2>"$out/proofs-web.err" || true
wait "$native_proofs" || true
if ! diff -u "$out/proofs-native.txt" "$out/proofs-web.txt"; then
  echo "web: the proofs of generated levels under node differ from the native ones (above)" >&2
  exit 1
fi
echo "web: generated levels 12-21 made as natively"
rm -rf "$out/gen-native" "$out/gen-web"
mkdir -p "$out/gen-native" "$out/gen-web"
cp -r content "$out/gen-native/content"
cp -r content "$out/gen-web/content"
"$native" levels make 12..21 --content "$out/gen-native/content" >/dev/null 2>&1 || true
node "$web/digdrop-node.js" levels make 12..21 --content "$out/gen-web/content" >/dev/null 2>&1 || true
if ! diff -r "$out/gen-native/content/scenes" "$out/gen-web/content/scenes" >/dev/null; then
  echo "web: the generated levels' scene files differ from the native ones" >&2
  exit 1
fi

echo "web: the page in headless Chromium"
rm -rf "$out/native-data"
"$native" --screenshot "$out/native-menu.png" --size 1080x1920 --seed 1 --ads nofill --frames 360 --data-dir "$out/native-data" \
  >/dev/null
# The menu the welcome gift uncovers once claimed, at the moment the page is compared too.
rm -rf "$out/native-data"
printf 'wait 6\npress CLAIM\nwait 3\n' >"$out/claim.script"
"$native" --screenshot "$out/native-menu-claimed.png" --size 1080x1920 --seed 1 --ads nofill --script "$out/claim.script" \
  --data-dir "$out/native-data" >/dev/null
node tools/web/browser_check.js "$web" "$out/native-menu.png" "$out/native-menu-claimed.png" "$out"
echo "web: all checks passed"
