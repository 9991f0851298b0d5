#!/usr/bin/env bash
# Compiles each source file of src/ and squirrel/ alone with em++ -std=c++20
# against the web libraries (scripts/build-web-deps) and lists those that do
# not compile, with their first error. A measure of how far the player is
# from the web, not a test: it fails only when it cannot run.
#   tests/web/compile_survey.sh [OUT_DIR]    (default: build/web/survey)
# Writes OUT_DIR/failures.txt (file: first error) and prints the counts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/web/survey}
jobs=${TANDRIL_JOBS:-2}
[ "$jobs" -gt 2 ] && jobs=2

prefix=$("$root/scripts/build-web-deps")
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# Header-only, or libraries the web build will have but does not build yet:
# the Linux headers stand in, each alone (all of /usr/include would bring
# glibc's headers along). OpenAL is Emscripten's own and fontconfig has no
# place on the web, so neither stands in.
rm -rf "$out"; mkdir -p "$out/include" "$out/obj"
for h in nlohmann ode libopenmpt stb x86_64-linux-gnu/mpg123.h x86_64-linux-gnu/fmt123.h; do
  if [ -e "/usr/include/$h" ]; then ln -s "/usr/include/$h" "$out/include/$(basename "$h")"; fi
done

flags=(-std=c++20 -O0 -fsyntax-only -DAL_ALEXT_PROTOTYPES
  -I"$root/src" -I"$root/src/sound/include" -I"$root/src/sound" -I"$root/squirrel/include"
  -I"$root/squirrel/stdlib/include" -isystem "$prefix/include/irrlicht" -isystem "$prefix/include"
  -isystem "$prefix/include/freetype2" -isystem "$out/include")
compile_one() {
  local f=$1 log
  log=$out/obj/$(echo "${f#"$root"/}" | tr / _).log
  if em++ "${flags[@]}" "$f" >"$log" 2>&1; then
    rm -f "$log"
  else
    echo "${f#"$root"/}: $(grep -m1 -E 'error:' "$log" | sed -E 's/^[^ ]+ error: //')"
  fi
}
start=$(date +%s)
find "$root/src" "$root/squirrel" -name '*.cpp' -not -path '*/windows/*' | LC_ALL=C sort >"$out/files.txt"
: >"$out/failures.txt"
while IFS= read -r f; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  (compile_one "$f" >>"$out/failures.txt") &
done <"$out/files.txt"
wait
total=$(wc -l <"$out/files.txt")
failed=$(wc -l <"$out/failures.txt")
sort -o "$out/failures.txt" "$out/failures.txt"
echo "$((total - failed)) of $total files compile with em++ -std=c++20 ($(($(date +%s) - start))s); the others:"
cat "$out/failures.txt"
