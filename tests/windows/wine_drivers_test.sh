#!/usr/bin/env bash
# The Windows player under Wine on a private X server: the trailer's renderer
# and the fallback chain (Direct3D 9, then Direct3D 8, then OpenGL), and the
# -debug, -script: and -windowed options. A renderer is made to fail by switching its
# DLL off in Wine (WINEDLLOVERRIDES="d3d9="), which is what a Windows without
# that Direct3D looks like to the player; Wine's DLL trace tells which
# Direct3D the player loaded, and the picture which kind of renderer drew.
# Each case must draw the scene: its background (#203040) in the corner and,
# unless hidden, the box.
#   wine_drivers_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/wine_session.sh" "$1" "$2"

cp "$here/still.json" "$here/../../examples/motion/cube.obj" "$work/"
"$bin/tandril" pack "$work/still.json" -o "$work/still.vorn" >/dev/null
for driver in d3d9 d3d8 opengl; do
  "$bin/tandril" publish --target windows --driver "$driver" --width 320 --height 240 "$work/still.vorn" \
    -o "$work/still-$driver.exe" >/dev/null
done
# A script given on the command line that hides the box from the first frame.
cat >"$work/hide.nut" <<'NUT'
function hideBox() { tdbSetSceneNodeProperty(tdbGetSceneNodeFromName("box"), "Visible", false); }
tdbRegisterOnFrameEvent("hideBox");
NUT
mkdir "$work/folder.nut"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# The prefix once, so that each case starts quickly.
WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"

# Plays one case: waits for the window, lets the picture settle, shoots the
# client area (the bottom-right 320x240), types Q and waits for the end.
play() {
  local label=$1 exe=$2 off=$3; shift 3
  WINEDEBUG=-all,+loaddll WINEDLLOVERRIDES="mscoree,mshtml=;$off" wine "$work/$exe" -windowed "$@" \
    >"$work/$label.log" 2>&1 &
  local pid=$! window
  window=$(wait_for_window "$pid" "^Stillleben" 120 "$label" "$work/$label.log")
  xdotool windowfocus "$window"
  local previous=""
  for _ in $(seq 60); do
    sleep 1
    import -window "$window" "$work/raw.png"
    convert "$work/raw.png" -gravity SouthEast -crop 320x240+0+0 +repage "$work/$label.png"
    if [ -n "$previous" ] && same "$work/$label.png" "$previous" \
        && [ "$(convert "$work/$label.png" -format '%[pixel:p{4,236}]' info:)" = "srgb(32,48,64)" ]; then
      break
    fi
    cp "$work/$label.png" "$work/previous.png"
    previous=$work/previous.png
  done
  [ "$(convert "$work/$label.png" -format '%[pixel:p{4,236}]' info:)" = "srgb(32,48,64)" ] \
    || fail "$label: the scene's background was never drawn"
  xdotool windowfocus "$window" key q
  for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "$label did not quit on Q"; fi
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
loaded() { grep -qiE "Loaded L\"C:.{1,2}windows.{1,2}system32.{1,2}$2\\.dll\"" "$work/$1.log"; }
colours() { convert "$work/$1.png" -format '%k' info:; }

# label | program | DLLs switched off | Direct3D DLLs loaded | not loaded |
# the run whose picture it must be. Under Wine the Direct3D renderers draw
# the box's edges a little differently from OpenGL (some 275 pixels), so the
# picture tells which kind of renderer drew it; the first two runs are the
# references.
cases=(
  "opengl|still-opengl.exe|||d3d9 d3d8|opengl"
  "d3d9|still-d3d9.exe||d3d9|d3d8|d3d9"
  "d3d9_to_d3d8|still-d3d9.exe|d3d9=|d3d8|d3d9|d3d9"
  "d3d9_to_opengl|still-d3d9.exe|d3d9=;d3d8=||d3d9 d3d8|opengl"
  "d3d8|still-d3d8.exe||d3d8|d3d9|d3d9"
  "d3d8_to_opengl|still-d3d8.exe|d3d8=||d3d9 d3d8|opengl"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r label exe off want refuse like <<<"$entry"
  play "$label" "$exe" "$off"
  for dll in $want; do loaded "$label" "$dll" || fail "$label: $dll.dll was not loaded"; done
  for dll in $refuse; do ! loaded "$label" "$dll" || fail "$label: $dll.dll was loaded"; done
  [ "$(colours "$label")" -gt 1 ] || fail "$label: the box was not drawn"
  same "$work/$label.png" "$work/$like.png" || fail "$label: the picture is not the one $like drew"
  echo "$label: drew the scene as $like does"
done
! same "$work/d3d9.png" "$work/opengl.png" || fail "Direct3D and OpenGL drew the same pixels: the pictures tell nothing"

# -script: a file whose script hides the box: only the background is left.
play script still-opengl.exe "" "-script:$(windows_path "$work/hide.nut")"
[ "$(colours script)" = 1 ] || fail "-script: the script file's code did not run (the box is still drawn)"
# -script: naming a folder is refused, and with -debug the refusal shows in
# the debug console (top right); the rest of the picture is the plain one.
play folder still-opengl.exe "" "-script:$(windows_path "$work/folder.nut")"
same "$work/folder.png" "$work/opengl.png" || fail "-script: a folder changed the picture without -debug"
play debug_folder still-opengl.exe "" -debug "-script:$(windows_path "$work/folder.nut")"
convert "$work/debug_folder.png" -crop 120x130+0+110 +repage "$work/debug-rest.png"
convert "$work/opengl.png" -crop 120x130+0+110 +repage "$work/plain-rest.png"
same "$work/debug-rest.png" "$work/plain-rest.png" || fail "-debug changed the picture outside the console"
convert "$work/debug_folder.png" -crop 300x90+20+0 +repage "$work/debug-console.png"
convert "$work/opengl.png" -crop 300x90+20+0 +repage "$work/plain-console.png"
! same "$work/debug-console.png" "$work/plain-console.png" || fail "-debug showed no console for the refused script"

# The trailer's fullscreen, and -windowed over it: Wine on Xvfb keeps the
# screen's size but puts a fullscreen window at the origin, while a window
# is centred on the screen (1024x768).
"$bin/tandril" publish --target windows --driver opengl --fullscreen --width 320 --height 240 "$work/still.vorn" \
  -o "$work/still-fullscreen.exe" >/dev/null
position() {
  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine "$work/still-fullscreen.exe" "$@" >"$work/position.log" 2>&1 &
  local pid=$! window
  window=$(wait_for_window "$pid" "^Stillleben" 60 "the fullscreen program" "$work/position.log")
  sleep 2
  xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p'
  xdotool windowfocus "$window" key q
  for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "the fullscreen program did not quit on Q"; fi
}
[ "$(position)" = "0 0" ] || fail "the trailer's fullscreen did not open at the screen's origin"
read -r x y <<<"$(position -windowed)"
[ "$x" = $(((1024 - 320) / 2)) ] && [ "$y" -gt 0 ] || fail "-windowed did not open a centred window (at $x,$y)"
echo "the Windows player chose and fell back between renderers, and took -script:, -debug and -windowed"
