#!/usr/bin/env bash
# Publishes a still scene for Linux and for Windows with Burning's Video and
# plays both on a private X server, the Windows one under Wine with a Wine
# prefix of its own. Both get the same keys (H hides the box, Q quits); their
# window contents must be the same pixels before and after H, the caption
# of the Windows one must carry the document's non-ASCII title, and Q must
# end both programs. (The Linux engine's X11 device cannot show a title
# outside ASCII in the C locale and keeps its first caption.)
#   wine_player_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/wine_session.sh" "$1" "$2"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

cp "$here/still.json" "$here/../../examples/motion/cube.obj" "$work/"
"$bin/tandril" pack "$work/still.json" -o "$work/still.vorn" >/dev/null
common=(--driver burnings --width 320 --height 240)
"$bin/tandril" publish "${common[@]}" "$work/still.vorn" -o "$work/still" >/dev/null
"$bin/tandril" publish --target windows "${common[@]}" "$work/still.vorn" -o "$work/still.exe" >/dev/null
# The document keeps the JSON's UTF-8 bytes and the player reads its 8-bit
# texts as Latin-1, so "ü" shows as two characters: matched loosely here.
title="Stillleben mit W.+rfel - Testing. Press ESCAPE to close"

# Plays one program: waits for its window, shoots it, sends H, shoots it
# again, sends Q and waits for the program to end. Shots are the bottom-right
# 320x240 pixels of the window: the client area, whatever frame Wine draws.
play() {
  local label=$1 timeout=$2 name=$3; shift 3
  "$@" -windowed >"$work/$label.log" 2>&1 &
  local pid=$! window
  window=$(wait_for_window "$pid" "$name" "$timeout" "$label" "$work/$label.log")
  # The player draws only while its window is active; without a window
  # manager nothing gives it the focus.
  xdotool windowfocus "$window"
  settle "$label" "$window" "$work/$label-still.png" ""
  # Keys through the XTEST extension, as a keyboard would type them, to
  # the window given the focus (there is no window manager).
  xdotool windowfocus "$window" key h
  settle "$label" "$window" "$work/$label-hidden.png" "$work/$label-still.png"
  xdotool windowfocus "$window" key q
  for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "$label did not quit on Q"; fi
}
# Shoots the window once a second until two shots in a row are the same,
# show the scene's background (#203040) in the corner, not the loading
# picture's black, and differ from the shot named.
settle() {
  local label=$1 window=$2 out=$3 before=$4
  shoot "$window" "$work/previous.png"
  for _ in $(seq 120); do
    sleep 1
    shoot "$window" "$out"
    if same "$out" "$work/previous.png" \
        && [ "$(convert "$out" -format '%[pixel:p{4,4}]' info:)" = "srgb(32,48,64)" ] \
        && { [ -z "$before" ] || ! same "$out" "$before"; }; then
      return 0
    fi
    cp "$out" "$work/previous.png"
  done
  fail "$label: the picture did not settle to a new one ($out)"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
shoot() {
  import -window "$1" "$work/raw.png"
  convert "$work/raw.png" -gravity SouthEast -crop 320x240+0+0 +repage "$2"
}

play linux 60 "^Tandril Engine|Testing" "$work/still"
play windows 300 "^$title\$" wine "$work/still.exe"

for shot in still hidden; do
  differing=$(compare -metric AE "$work/linux-$shot.png" "$work/windows-$shot.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "$shot: $differing pixels differ between the Linux and the Windows player"
done
# The box was there and H hid it: the two shots of one player differ.
differing=$(compare -metric AE "$work/windows-still.png" "$work/windows-hidden.png" null: 2>&1 || true)
[ "$differing" != 0 ] || fail "H changed nothing in the picture"
echo "the Windows player under Wine drew the same pixels as the Linux player"
