"""Poses a scene file the way the game would at a given frame, for art tools that
draw or check scene files without the game (art/preview.py, art/scenekit/).

    doc = load("exitMenu.csb"); root = expand(doc["root"]); apply(root, doc["timeline"], 48)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenelib  # noqa: E402


def _bounce_out(t):
    n, d = 7.5625, 2.75
    if t < 1 / d:
        return n * t * t
    if t < 2 / d:
        t -= 1.5 / d
        return n * t * t + 0.75
    if t < 2.5 / d:
        t -= 2.25 / d
        return n * t * t + 0.9375
    t -= 2.625 / d
    return n * t * t + 0.984375


def _elastic_out(t):
    if t in (0, 1):
        return t
    return 2 ** (-10 * t) * math.sin((t * 10 - 0.75) * (2 * math.pi / 3)) + 1


# The eases scene files may name, as the engine computes them.
EASES = {
    "linear": lambda t: t,
    "step": lambda t: 0.0,
    "sineInOut": lambda t: -(math.cos(math.pi * t) - 1) / 2,
    "quadIn": lambda t: t * t,
    "quadOut": lambda t: 1 - (1 - t) * (1 - t),
    "quadInOut": lambda t: 2 * t * t if t < 0.5 else 1 - (-2 * t + 2) ** 2 / 2,
    "cubicIn": lambda t: t ** 3,
    "cubicOut": lambda t: 1 - (1 - t) ** 3,
    "cubicInOut": lambda t: 4 * t ** 3 if t < 0.5 else 1 - (-2 * t + 2) ** 3 / 2,
    "backOut": lambda t: 1 + 2.70158 * (t - 1) ** 3 + 1.70158 * (t - 1) ** 2,
    "bounceOut": _bounce_out,
    "bounceIn": lambda t: 1 - _bounce_out(1 - t),
    "bounceInOut": lambda t: (1 - _bounce_out(1 - 2 * t)) / 2 if t < 0.5 else (1 + _bounce_out(2 * t - 1)) / 2,
    "elasticOut": _elastic_out,
}


def ease(name, t):
    if name not in EASES:
        raise ValueError(name)
    return EASES[name](t)


def lerp(a, b, u):
    if isinstance(a, list):
        return [x + (y - x) * u for x, y in zip(a, b)]
    return a + (b - a) * u


def track_value(prop, keys, frame):
    """A track's value at `frame`: held before the first key and after the last."""
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame < b["frame"]:
            if prop in ("visible", "image") or a.get("ease") == "step":
                return a["value"]
            u = ease(a.get("ease", "linear"), (frame - a["frame"]) / (b["frame"] - a["frame"]))
            va, vb = a["value"], b["value"]
            if prop == "scale" and (isinstance(va, list) or isinstance(vb, list)):
                va = va if isinstance(va, list) else [va, va]
                vb = vb if isinstance(vb, list) else [vb, vb]
            return lerp(va, vb, u)
    return keys[-1]["value"]


def load(name):
    """A scene file by the name the game loads it with, or an absolute path."""
    path = name if os.path.isabs(name) else scenelib.resolve(name)
    if path is None:
        sys.exit(f"cannot find scene file {name}")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def expand(n, pose_nested=False):
    """A copy of the tree with every file node replaced by the nested file's root (the
    file node's own fields on top, its timeline kept under "_timeline"). pose_nested
    puts each nested tree in frame 0 of its own timeline, as the screens usually do."""
    if n.get("type") == "file":
        doc = load(n["file"])
        root = expand(doc["root"], pose_nested)
        if pose_nested and doc.get("timeline"):
            apply(root, doc["timeline"], 0)
        for k, v in n.items():
            if k not in ("type", "file", "children"):
                root[k] = v
        root["children"] = root.get("children", []) + [expand(c, pose_nested) for c in n.get("children", [])]
        root["_timeline"] = doc.get("timeline")
        return root
    n = dict(n)
    n["children"] = [expand(c, pose_nested) for c in n.get("children", [])]
    return n


def find(root, path):
    """The node a track or lookup path names ("" is root itself), or None."""
    n = root
    for part in [p for p in path.split("/") if p]:
        n = next((c for c in n.get("children", []) if c.get("name") == part), None)
        if n is None:
            return None
    return n


def apply(root, timeline, frame):
    """Sets every tracked property of the tree to its value at the absolute `frame`."""
    if not timeline:
        return
    for tr in timeline["tracks"]:
        n = find(root, tr["node"])
        if n is None:
            print(f"warning: track names no node: {tr['node']}", file=sys.stderr)
            continue
        n[tr["property"]] = track_value(tr["property"], tr["keys"], frame)
