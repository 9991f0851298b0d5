#!/usr/bin/env bash
# The web build's proof of life: builds the web libraries (cached, through
# scripts/build-web-deps), builds cube.cpp with em++ against them, serves the
# page on the loopback address, loads it in headless Chromium, and checks the
# program's console lines and the screenshot's pixels.
#   tests/web/cube_test.sh [OUT_DIR]      (default: build/web/cube)
# Leaves the page, the program, console.log and screenshot.png in OUT_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/web/cube}
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

chromium=$(command -v chromium-headless-shell || command -v chromium || true)
[ -n "$chromium" ] || fail "headless Chromium is missing (install the Debian package chromium-headless-shell)"
command -v python3 >/dev/null || fail "python3 is missing"

prefix=$("$root/scripts/build-web-deps") || fail "the web libraries did not build"
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

mkdir -p "$out"
rm -f "$out/screenshot.png"
em++ -std=c++20 -O2 -Wall -Wextra -Werror "$here/cube.cpp" -isystem "$prefix/include/irrlicht" -L"$prefix/lib" \
  -lIrrlicht -lpng16 -ljpeg -lz -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -o "$out/cube.js"
cp "$here/cube.html" "$out/index.html"

# A private server on a free loopback port, which it names on its first line.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$out" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -nE 's/^Serving HTTP on 127\.0\.0\.1 port ([0-9]+).*/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the HTTP server did not start: $(cat "$work/server.log")"

# Chromium's own --screenshot shoots a few frames after the load, before the
# program has drawn its thirtieth; the DevTools driver waits for the line.
python3 "$here/chromium_page.py" --browser "$chromium" --size 640x480 --timeout 120 \
  --until "^cube: 30 frames drawn" --fail "^cube: (could not|no device)" --screenshot "$out/screenshot.png" "http://127.0.0.1:$port/index.html" \
  >"$out/console.log" || { cat "$out/console.log" >&2; fail "the page did not draw its frames"; }
for line in "cube: checker.png [0-9]+ bytes, decoded 64x64" "cube: checker.jpg [0-9]+ bytes, decoded 64x64" \
  "cube: 30 frames drawn by Burning's Video"; do
  grep -qE "^console: $line" "$out/console.log" || fail "the console lacks \"$line\" (log: $out/console.log)"
done
python3 "$here/check_cube_picture.py" "$out/screenshot.png"
echo "web cube: passed ($out/screenshot.png)"
