#!/usr/bin/env bash
# Whole-session figures of the headless binary: start-up, the demo, a full tour of the four
# activities, and a long --render session's resident memory. One core for the rasteriser.
#   bench/sessions.sh [BUILD_DIR]      (default: build; a Release or RelWithDebInfo build)
#   LONG=600 bench/sessions.sh         seconds of the long session (default 600)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build}" && pwd)/tailwaggers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
cd "$work"

run() {  # data dir name, then the binary's arguments
    local d=$1; shift
    rm -rf "$d" && mkdir -p "$d"
    "$bin" --headless --trace "$d/trace.jsonl" --data-dir "$d/data" "$@" >/dev/null
}
seconds() {  # wall time of a command, in seconds
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    awk "BEGIN{printf \"%.3f\", ($end - $start) / 1e9}"
}

printf 'quit\n' > quit.script
best=
for _ in $(seq 20); do
    t=$(seconds run up --script quit.script)
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
done
echo "start-up (launch to exit, best of 20): $best s"

mkdir -p demo
echo "demo (--render, 44 screenshots): $(cd demo && seconds run d --render --script "$root/tools/demo.script") s wall"
echo "four activities, headless: $(seconds run tour --script "$root/tests/e2e/scripts/activities_tour.txt") s wall"

long=${LONG:-600}
printf 'wait %s\nquit\n' "$long" > long.script
for mode in --render --render-every-frame; do
    out=$( { /usr/bin/time -f '%M %e' "$bin" --headless $mode --script long.script --data-dir "long$mode" >/dev/null; } 2>&1 | tail -1)
    echo "$long s $mode session: $(( ${out% *} / 1024 )) MB resident at most, ${out#* } s wall"
done
