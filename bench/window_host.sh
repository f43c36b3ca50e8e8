#!/usr/bin/env bash
# The window host over a played Blitz game at 640x960, under a virtual display of its own, paced at 60
# frames a second: the guest's day (sessions/guest-blitz-bomb.txt) from the logo through the Blitz game to
# its game-over screen (79 s of simulated time, 4,740 frames, each stepped, drawn and shown).
#
#   bench/window_host.sh [BUILD_DIR]      (default build/release; scripts/play builds it)
#
# Prints the window host's own line (frames shown, frames late, the heaviest frame with its step, draw
# and present times and the scene it came in), the screens reached with their times (to name what the
# heaviest frame did), and the CPU the process used over the wall time: at 60 frames a second the target
# is under half of one core.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
window="$build/host/window/quorvix-window"
[[ -x "$window" ]] || { echo "bench/window_host.sh: $window is missing (build the release preset)" >&2; exit 2; }

display_file=$(mktemp)
writable=$(mktemp -d)
out=$(mktemp)
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$display_file" "$writable" "$out"' EXIT
for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.05; done
display=":$(head -n 1 "$display_file")"

TIMEFORMAT="%U %S %R"
times=$( { time DISPLAY="$display" "$window" --script sessions/guest-blitz-bomb.txt --duration 79 --narrate \
  --resources "$PWD/Resources" --writable "$writable" >"$out" 2>/dev/null; } 2>&1 )
read -r user sys wall <<<"$times"

grep '^\[screen\]' "$out" | sed -n '1,14p'
grep '^window: ' "$out"
awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN {
  printf "CPU: %.2f s user + %.2f s system over %.2f s of wall time = %.1f%% of one core\n", u, s, w, 100 * (u + s) / w }'
