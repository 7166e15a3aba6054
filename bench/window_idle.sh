#!/usr/bin/env bash
# The main menu idling in a real window under Xvfb, as a family leaves it: the CPU of the
# whole process (its main thread and the rasteriser's) as a share of one core, and the
# frames it presented. The cookie banner is accepted first, in a headless run on the same
# data folder, so the window opens on the menu a child comes back to.
#   bench/window_idle.sh [BUILD_DIR] [SECONDS]     (default: build, 30)
#   LP_NUM_THREADS=1 bench/window_idle.sh          OpenGL's rasteriser on one thread
#   DRAWING=opengl bench/window_idle.sh            a renderer of choice (--drawing; default auto)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build}" && pwd)/tailwaggers
seconds=${2:-30}
work=$(mktemp -d)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$work/present_count.so" "$root/bench/present_count.c" -ldl
display=
for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "window_idle: no free display" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

mkdir -p "$work/data/tailwaggers"
printf 'wait 4.5\ntap-node cookiesOkBtn 0 22\nwait 1\nquit\n' > "$work/accept.script"
SDL_AUDIODRIVER=dummy "$bin" --headless --script "$work/accept.script" --data-dir "$work/data/tailwaggers" >/dev/null

out=$( { DISPLAY=":$display" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/present_count.so" \
         /usr/bin/time -f 'time %U %S %e' timeout -s TERM "$seconds" "$bin" --drawing "${DRAWING:-auto}" >/dev/null; } 2>&1 || true)
presents=$(echo "$out" | awk '/^presents:/ {print $2}')
read -r user sys wall < <(echo "$out" | awk '/^time / {print $2, $3, $4}')
awk -v u="$user" -v s="$sys" -v w="$wall" -v p="$presents" 'BEGIN {
    printf "idle main menu in a window, %.0f s: CPU %.1f %% of a core (user %.2f s, system %.2f s), %d presents (%.1f a second)\n",
           w, 100 * (u + s) / w, u, s, p, p / w }'
