#!/usr/bin/env bash
# Renders SVG sources to their PNGs the way the asset build does
# (art/svg/<path>.svg -> assets/<path>.png at the drawing's own size).
#   art/scenekit/render.sh [SUBFOLDER ...]   e.g. misc/exitMenu promotion/Adloading
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$ROOT/art/svg"
for dir in "${@:-.}"; do
    find "$dir" -name '*.svg' | while read -r f; do
        out="$ROOT/assets/${f%.svg}.png"
        mkdir -p "$(dirname "$out")"
        rsvg-convert "$f" -o "$out"
    done
done
