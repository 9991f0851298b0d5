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

# Prints the id of the first window whose name matches PATTERN, waiting up to
# SECONDS while the program PID runs; fails naming LABEL, with LOG (without
# Wine's DLL trace) when the program ends first.
#   window=$(wait_for_window PID PATTERN SECONDS LABEL LOG)
wait_for_window() {
  local pid=$1 pattern=$2 seconds=$3 label=$4 log=$5 window=""
  for _ in $(seq $((seconds * 2))); do
    window=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1 || true)
    if [ -n "$window" ]; then echo "$window"; return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "$label ended before opening its window: $(grep -v loaddll "$log")"
    sleep 0.5
  done
  fail "$label: no window named like '$pattern' after ${seconds}s"
}
