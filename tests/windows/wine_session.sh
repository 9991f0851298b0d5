# Sourced by the Wine tests: a scratch folder removed on exit, a private X
# server and a Wine prefix of the test's own, both ended with the test.
#   . wine_session.sh BIN_DIR SOURCE_DIR
# Sets bin, here (this folder), work, DISPLAY and WINEPREFIX, and fail.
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
export WINEPREFIX=$work/prefix
