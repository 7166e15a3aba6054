#!/usr/bin/env python3
"""Draws a scene file as the game would show it, to look at the art without the game.

    python3 art/preview.py mainMenu.csb -o /tmp/menu.png
    python3 art/preview.py mainMenu.csb --anim BirdAni --frame 90 \
        --nested playBtn=inComing:end --nested title=ani:20 -o /tmp/menu.png
    python3 art/preview.py mainDog1.csb --anim ani1 --strip 0,30,60,90 -o /tmp/dog.png
    python3 art/preview.py exitMenu.csb --anim exitIn --frame end --bg /tmp/menu.png --boxes -o /tmp/exit.png

The scene file is found through the game's search folders. --frame is relative to the
animation's start ("end" = its last frame). --nested NAME=ANIM:FRAME applies the timeline
of a nested file node (a path from the root, e.g. "playBtn") at that frame. Particle
emitters are drawn as dashed circles (--markers); --boxes outlines what a finger hits. Colour tints are ignored.
"""

import argparse
import base64
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import scenelib  # noqa: E402
import scenepose  # noqa: E402
from scenepose import expand, find, load  # noqa: E402


def apply(root, timeline, anim, frame):
    """Poses the tree at `frame` counted from the start of `anim` ("end": its last frame)."""
    if not timeline:
        sys.exit("preview: no timeline")
    start, end = timeline["animations"][anim] if anim else (0, timeline["duration"])
    scenepose.apply(root, timeline, end if frame == "end" else start + float(frame))


def image_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def draw(n, out, markers, boxes=False):
    kind = n.get("type", "node")
    if not n.get("visible", True):
        return
    img = None
    size = n.get("size", [0, 0])
    if kind == "sprite":
        img = scenelib.resolve(n["image"])
        if img is None:
            print(f"preview: missing image {n['image']}", file=sys.stderr)
            size = [40, 40]
        elif "size" not in n:
            size = list(image_size(img))
    anchor = n.get("anchor", [0.5, 0.5] if kind in ("sprite", "color", "particle") else [0, 0])
    x, y = n.get("position", [0, 0])
    s = n.get("scale", 1)
    sx, sy = (s, s) if not isinstance(s, list) else s
    rot = n.get("rotation", 0)
    op = n.get("opacity", 255) / 255
    out.append(f'<g transform="translate({x} {y}) rotate({-rot}) scale({sx} {sy}) '
               f'translate({-anchor[0] * size[0]} {-anchor[1] * size[1]})" opacity="{op:.3f}">')
    kids = sorted(n.get("children", []), key=lambda c: c.get("z", 0))
    for c in kids:
        if c.get("z", 0) < 0:
            draw(c, out, markers, boxes)
    if kind == "sprite":
        w, h = size
        fx = -1 if n.get("flipX") else 1
        fy = -1 if n.get("flipY") else 1
        if img:
            data = base64.b64encode(open(img, "rb").read()).decode()
            out.append(f'<g transform="translate({w / 2} {h / 2}) scale({fx} {-fy}) translate({-w / 2} {-h / 2})">'
                       f'<image width="{w}" height="{h}" href="data:image/png;base64,{data}"/></g>')
        else:
            out.append(f'<rect width="{w}" height="{h}" fill="#ff00ff"/>')
    if kind == "color":
        r, g, b = n.get("color", [255, 255, 255])
        out.append(f'<rect width="{size[0]}" height="{size[1]}" fill="rgb({r},{g},{b})"/>')
    if kind == "particle" and markers:
        out.append('<circle r="18" fill="none" stroke="#ff00ff" stroke-width="3" stroke-dasharray="6 4"/>')
    if boxes and n.get("name") and size[0] > 0:
        # The node's bounding box: what a finger hits.
        out.append(f'<rect width="{size[0]}" height="{size[1]}" fill="none" stroke="#00c000" '
                   f'stroke-width="2" stroke-dasharray="6 4"/>')
    for c in kids:
        if c.get("z", 0) >= 0:
            draw(c, out, markers, boxes)
    out.append("</g>")


def render(doc, args, anim, frame):
    root = expand(doc["root"])
    if anim is not None or frame is not None:
        apply(root, doc.get("timeline"), anim, frame if frame is not None else 0)
    for spec in args.nested:
        path, rest = spec.split("=", 1)
        a, f = rest.split(":")
        n = find(root, path)
        if n is None:
            sys.exit(f"preview: no node {path}")
        apply(n, n.get("_timeline"), a, f)
    w, h = args.size
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">']
    if os.path.isfile(args.bg):
        # A picture of the screen beneath (a popup over its menu, say).
        data = base64.b64encode(open(args.bg, "rb").read()).decode()
        out.append(f'<image width="{w}" height="{h}" href="data:image/png;base64,{data}"/>')
    else:
        out.append(f'<rect width="{w}" height="{h}" fill="{args.bg}"/>')
    out.append(f'<g transform="matrix(1 0 0 -1 {args.offset[0]} {h - args.offset[1]})">')
    draw(root, out, args.markers, args.boxes)
    out.append("</g></svg>")
    return "\n".join(out)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("scene")
    p.add_argument("--anim")
    p.add_argument("--frame")
    p.add_argument("--strip", help="comma-separated frames, drawn side by side")
    p.add_argument("--nested", action="append", default=[])
    p.add_argument("--size", type=int, nargs=2, default=[960, 640])
    p.add_argument("--offset", type=float, nargs=2, default=[0, 0], help="where the root's origin goes")
    p.add_argument("--bg", default="#ffffff", help="a colour, or a PNG of the screen beneath")
    p.add_argument("--markers", action="store_true", help="mark particle emitters")
    p.add_argument("--boxes", action="store_true", help="outline every named node's box (hit areas)")
    p.add_argument("-o", "--out", required=True)
    args = p.parse_args()
    doc = load(args.scene)
    frames = args.strip.split(",") if args.strip else [args.frame]
    pngs = []
    for i, f in enumerate(frames):
        svg = render(doc, args, args.anim, f)
        png = args.out if len(frames) == 1 else f"{args.out}.{i}.png"
        subprocess.run(["rsvg-convert", "-o", png], input=svg.encode(), check=True)
        pngs.append(png)
    if len(pngs) > 1:
        subprocess.run(["convert", *pngs, "+append", args.out], check=True)
        for f in pngs:
            os.remove(f)


if __name__ == "__main__":
    main()
