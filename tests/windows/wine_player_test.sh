#!/usr/bin/env bash
# Publishes a still scene for Linux and for Windows with Burning's Video and
# plays both on a private X server, the Windows one under Wine with a Wine
# prefix of its own. Both get the same keys (H hides the box, Q quits); their
# window contents must be the same pixels before and after H, the caption
# must carry the document's non-ASCII title, and Q must end both programs.
#   wine_player_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$1
here=$2/tests/windows
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -d "$work/prefix" ]; then WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

cp "$here/still.json" "$here/../../examples/motion/cube.obj" "$work/"
"$bin/tandril" pack "$work/still.json" -o "$work/still.vorn" >/dev/null
common=(--driver burnings --width 320 --height 240)
"$bin/tandril" publish "${common[@]}" "$work/still.vorn" -o "$work/still" >/dev/null
"$bin/tandril" publish --target windows "${common[@]}" "$work/still.vorn" -o "$work/still.exe" >/dev/null
title="Stillleben mit Würfel"

# Plays one program: waits for its window, shoots it, sends H, shoots it
# again, sends Q and waits for the program to end. Shots are the bottom-right
# 320x240 pixels of the window: the client area, whatever frame Wine draws.
play() {
  local label=$1 timeout=$2; shift 2
  "$@" -windowed >"$work/$label.log" 2>&1 &
  local pid=$! window=""
  for _ in $(seq $((timeout * 2))); do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$label ended before opening its window: $(cat "$work/$label.log")"
    sleep 0.5
  done
  [ -n "$window" ] || fail "$label: no window titled '$title' after ${timeout}s"
  [ "$(xdotool getwindowname "$window")" = "$title" ] || fail "$label: caption is '$(xdotool getwindowname "$window")'"
  sleep 3
  shoot "$window" "$work/$label-still.png"
  xdotool key --window "$window" h
  sleep 2
  shoot "$window" "$work/$label-hidden.png"
  xdotool key --window "$window" q
  for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "$label did not quit on Q"; fi
}
shoot() {
  import -window "$1" "$work/raw.png"
  convert "$work/raw.png" -gravity SouthEast -crop 320x240+0+0 +repage "$2"
}

play linux 30 "$work/still"
play windows 300 wine "$work/still.exe"

for shot in still hidden; do
  differing=$(compare -metric AE "$work/linux-$shot.png" "$work/windows-$shot.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "$shot: $differing pixels differ between the Linux and the Windows player"
done
# The box was there and H hid it: the two shots of one player differ.
differing=$(compare -metric AE "$work/windows-still.png" "$work/windows-hidden.png" null: 2>&1 || true)
[ "$differing" != 0 ] || fail "H changed nothing in the picture"
echo "the Windows player under Wine drew the same pixels as the Linux player"
