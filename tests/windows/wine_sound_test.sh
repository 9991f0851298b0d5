#!/usr/bin/env bash
# The Windows player's sound under Wine: OpenAL Soft's wave-file writer,
# chosen by an alsoft.ini beside the program, records what the player plays.
# A presentation whose script plays a one-second tone at start must leave a
# recording that is not silent and in which the tone lasts about a second.
#   wine_sound_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/wine_session.sh" "$1" "$2"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

python3 - "$work/tone.wav" <<'PY'
import math, struct, sys, wave
rate = 22050
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(rate)
    out.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / rate)))
                             for i in range(rate)))
PY
cat >"$work/tone.json" <<'JSON'
{
	"StartSceneIndex": 0,
	"Settings": {"Title": "Tone"},
	"GlobalScript": "tdbPlaySound(\"tone.wav\");",
	"Scenes": [{
		"SceneType": "3d",
		"Name": "Quiet",
		"BackgroundColor": "#FF203040",
		"SceneGraph": [{"type": "smng", "children": [
			{"type": "fcam", "id": 1, "name": "eye", "position": [0, 0, -10], "payload": {"Active": true}}
		]}]
	}],
	"EmbeddedFiles": [{"kind": "sound", "name": "tone.wav", "file": "tone.wav"}]
}
JSON
"$bin/tandril" publish --target windows --driver burnings --width 320 --height 240 "$work/tone.json" \
  -o "$work/tone.exe" >/dev/null

wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
cat >"$work/alsoft.ini" <<INI
drivers = wave
channels = stereo
sample-type = int16
frequency = 44100

[wave]
file = $(winepath -w "$work/recording.wav")
INI

wine "$work/tone.exe" -windowed >"$work/tone.log" 2>&1 &
pid=$!
window=$(wait_for_window "$pid" "^Tone" 60 "the player" "$work/tone.log")
xdotool windowfocus "$window"
sleep 3
xdotool windowfocus "$window" key Escape
for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "the player did not quit on Escape"; fi
[ -s "$work/recording.wav" ] || fail "no recording: OpenAL Soft did not take alsoft.ini's wave writer"

# OpenAL Soft writes WAVE_FORMAT_EXTENSIBLE, which Python's wave module
# refuses: the chunks are read by hand.
python3 - "$work/recording.wav" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
chunks, at = {}, 12
while at + 8 <= len(data):
    name, size = struct.unpack_from("<4sI", data, at)
    chunks[name] = data[at + 8:at + 8 + size]
    at += 8 + size + (size & 1)
channels, rate = struct.unpack_from("<HI", chunks[b"fmt "], 2)
bits = struct.unpack_from("<H", chunks[b"fmt "], 14)[0]
if bits != 16:
    sys.exit("FAILED: the recording has %d-bit samples, not the 16 alsoft.ini asks for" % bits)
samples = struct.unpack("<%dh" % (len(chunks[b"data"]) // 2), chunks[b"data"][:len(chunks[b"data"]) // 2 * 2])
loud = [i // channels for i, s in enumerate(samples) if abs(s) > 1000]
if not loud:
    sys.exit("FAILED: the recording is silent")
seconds = (loud[-1] - loud[0]) / rate
peak = max(abs(s) for s in samples)
print("the tone sounds for %.2f s, peak %d, in %.2f s recorded" % (seconds, peak, len(samples) / channels / rate))
if not 0.9 <= seconds <= 1.2:
    sys.exit("FAILED: the tone should sound for about 1 s")
PY
echo "the Windows player played its sound through OpenAL Soft under Wine"
