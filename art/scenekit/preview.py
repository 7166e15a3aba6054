#!/usr/bin/env python3
"""Draws a scene file at given frames, for looking at layouts and animation poses.

python3 art/scenekit/preview.py SCENE OUT.png [FRAME|ANIM|ANIM@K ...] [--bg FILE.png] [--boxes]
  SCENE   a scene name as the game loads it ("exitMenu.csb", "promotion/BigBannerland.csb")
  FRAME   a frame number; ANIM the start of an animation, ANIM@K its K-th frame,
          ANIM@end its last frame. Several poses are laid side by side.
  --bg    draw the poses over a picture of the screen beneath (e.g. a menu preview)
  --boxes outline every named node's bounding box (hit areas)
  --at X,Y  shift the whole file (for character files whose root sits at the origin)
Nested files are drawn at frame 0 of their own timeline. Particles show as a marker.
"""
import base64
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screenlib  # noqa: E402
import scenepose  # noqa: E402
from scenepose import apply as apply_timeline, find, load  # noqa: E402

def expand(nd):
    """The tree with nested files loaded and posed at frame 0 of their own timelines."""
    return scenepose.expand(nd, pose_nested=True)


def img_data(name, cache={}):
    if name not in cache:
        p = screenlib.resolve(name)
        if p is None:
            cache[name] = None
        else:
            cache[name] = (base64.b64encode(open(p, "rb").read()).decode(), screenlib.png_size(name))
    return cache[name]


def draw(nd, out, boxes, depth=0):
    if not nd.get("visible", True):
        return
    typ = nd.get("type", "node")
    size = nd.get("size")
    if typ == "sprite":
        d = img_data(nd["image"])
        if size is None:
            size = list(d[1]) if d else [40, 40]
    size = size or [0, 0]
    anchor = nd.get("anchor", [0.5, 0.5] if typ in ("sprite", "particle") else [0, 0])
    x, y = nd.get("position", [0, 0])
    sc = nd.get("scale", 1)
    sx, sy = (sc, sc) if not isinstance(sc, list) else sc
    rot = nd.get("rotation", 0)
    op = nd.get("opacity", 255) / 255
    ax, ay = anchor[0] * size[0], anchor[1] * size[1]
    out.append(f'<g transform="translate({x:.2f} {y:.2f}) rotate({-rot:.2f}) scale({sx:.4f} {sy:.4f}) '
               f'translate({-ax:.2f} {-ay:.2f})" opacity="{op:.3f}">')
    kids = sorted(enumerate(nd.get("children", [])), key=lambda ic: (ic[1].get("z", 0), ic[0]))
    for _, c in kids:
        if c.get("z", 0) < 0:
            draw(c, out, boxes, depth + 1)
    if typ == "sprite":
        d = img_data(nd["image"])
        fx = -1 if nd.get("flipX") else 1
        fy = -1 if nd.get("flipY") else 1
        if d:
            w, h = d[1]
            out.append(f'<g transform="translate({size[0] / 2} {size[1] / 2}) scale({fx * size[0] / w} {-fy * size[1] / h}) '
                       f'translate({-w / 2} {-h / 2})"><image width="{w}" height="{h}" '
                       f'xlink:href="data:image/png;base64,{d[0]}"/></g>')
        else:
            out.append(f'<rect width="{size[0]}" height="{size[1]}" fill="#ff00ff" opacity="0.5"/>')
    if typ == "particle":
        out.append('<circle r="10" fill="none" stroke="#ff3399" stroke-width="3" stroke-dasharray="4 3"/>')
    if boxes and nd.get("name") and size[0] > 0:
        out.append(f'<rect width="{size[0]}" height="{size[1]}" fill="none" stroke="#00c000" '
                   f'stroke-width="2" stroke-dasharray="6 4"/>')
    for _, c in kids:
        if c.get("z", 0) >= 0:
            draw(c, out, boxes, depth + 1)
    out.append("</g>")


def frame_of(tl, pose):
    if pose.lstrip("-").isdigit():
        return int(pose)
    name, _, k = pose.partition("@")
    a, b = tl["animations"][name]
    if k == "end":
        return b
    return a + int(k or 0)


def main():
    args = [a for a in sys.argv[1:]]
    boxes = "--boxes" in args
    if boxes:
        args.remove("--boxes")
    at = (0, 0)
    if "--at" in args:
        i = args.index("--at")
        at = tuple(float(v) for v in args[i + 1].split(","))
        del args[i:i + 2]
    bg = None
    if "--bg" in args:
        i = args.index("--bg")
        bg = args[i + 1]
        del args[i:i + 2]
    scene, out, poses = args[0], args[1], args[2:] or ["0"]
    data = load(scene)
    W, H = 960, 640
    parts = []
    for i, pose_name in enumerate(poses):
        root = expand(data["root"])
        f = frame_of(data.get("timeline"), pose_name)
        apply_timeline(root, data.get("timeline"), f)
        g = [f'<clipPath id="c{i}"><rect width="{W}" height="{H}"/></clipPath>',
             f'<g transform="translate({i * W} 0)"><g clip-path="url(#c{i})">']
        if bg:
            b64 = base64.b64encode(open(bg, "rb").read()).decode()
            g.append(f'<image width="{W}" height="{H}" xlink:href="data:image/png;base64,{b64}"/>')
        else:
            g.append(f'<rect width="{W}" height="{H}" fill="#808890"/>')
        g.append(f'<g transform="translate({at[0]} {H - at[1]}) scale(1 -1)">')
        draw(root, g, boxes)
        g.append("</g>")
        g.append(f'<text x="8" y="{H - 8}" font-family="DejaVu Sans" font-size="18" fill="#000" '
                 f'stroke="#fff" stroke-width="3" paint-order="stroke">{pose_name} (frame {f})</text></g></g>')
        parts += g
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{W * len(poses)}" height="{H}">'] + parts + ["</svg>"]
    tmp = out + ".svg"
    with open(tmp, "w") as fh:
        fh.write("\n".join(svg))
    subprocess.run(["rsvg-convert", tmp, "-o", out], check=True)
    os.remove(tmp)


if __name__ == "__main__":
    main()
