"""Writes scene files (the ".csb" names the game loads) in our JSON scene format.

The format is described in engine/timeline/FORMAT.md. A scene script builds a node
tree and, optionally, a timeline, then calls write():

    from scenelib import node, sprite, particle, file, Timeline, write

    root = node("root", size=(960, 640), children=[
        sprite("sky", "misc/mainMenu/sky.png", position=(480, 320)),
        file("playBtn", "MainplayBtn.csb", position=(480, 300)),
    ])
    tl = Timeline()
    tl.anim("ani", 0, 60)
    tl.keys("sky", "opacity", (0, 255, "sineInOut"), (30, 200), (60, 255))
    write("scenes/mainMenu.csb", root, tl)

Paths given to write() are relative to the asset root (assets/, or $ASSETS_DIR).
write() checks the things that are easy to get wrong: unknown fields, properties and
easings, track paths that name no node, and a tween that runs across the start or
end of a named animation (each animation must start and end on its own keys).
"""

import json
import os
import sys

ASSETS_DIR = os.environ.get("ASSETS_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Folders appended to the asset root at run time, in this order.
SEARCH_FOLDERS = ["", "Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"]

NODE_FIELDS = {"type", "name", "tag", "position", "anchor", "size", "scale", "rotation",
               "opacity", "color", "visible", "z", "globalZ", "image", "flipX", "flipY",
               "particle", "autoStart", "file", "children"}
PROPERTIES = {"position", "scale", "rotation", "opacity", "visible", "image"}
EASES = {"linear", "step", "sineInOut", "quadIn", "quadOut", "quadInOut", "cubicIn",
         "cubicOut", "cubicInOut", "backOut", "bounceOut", "elasticOut"}


def _num(v):
    """Rounds to 3 decimals and writes whole numbers as integers, so files stay stable."""
    if isinstance(v, bool):
        return v
    if isinstance(v, (int, float)):
        r = round(float(v), 3)
        return int(r) if r == int(r) else r
    if isinstance(v, (list, tuple)):
        return [_num(x) for x in v]
    return v


def node(name="", children=(), **fields):
    """A plain node. Fields are those of FORMAT.md: position, anchor, size, scale, ..."""
    n = {"type": fields.pop("type", "node"), "name": name}
    for k, v in fields.items():
        if k not in NODE_FIELDS:
            raise ValueError(f"node '{name}': unknown field '{k}'")
        n[k] = _num(v)
    if children:
        n["children"] = list(children)
    return n


def sprite(name, image, children=(), **fields):
    """A sprite showing `image` (resolved through the search paths)."""
    return node(name, children, type="sprite", image=image, **fields)


def rect(name, size, color, children=(), **fields):
    """A flat rectangle of `size` in `color` (a dim behind a popup: no picture to read)."""
    return node(name, children, type="color", size=size, color=color, **fields)


def particle(name, plist, auto_start=True, children=(), **fields):
    """A particle emitter reading `plist`, e.g. "particles/explosion11.plist"."""
    return node(name, children, type="particle", particle=plist, autoStart=auto_start, **fields)


def file(name, path, **fields):
    """A nested scene file; the fields given here override those of its root."""
    return node(name, (), type="file", file=path, **fields)


def add(parent, *children):
    """Appends children to a node and returns the parent."""
    parent.setdefault("children", []).extend(children)
    return parent


class Timeline:
    """Keyframed tracks plus named animations (inclusive frame ranges)."""

    def __init__(self, fps=60):
        self.fps = fps
        self.animations = {}
        self.tracks = {}  # (node path, property) -> {frame: key}

    def anim(self, name, start, end):
        if name in self.animations:
            raise ValueError(f"animation '{name}' defined twice")
        if not 0 <= start <= end:
            raise ValueError(f"animation '{name}': bad range {start}..{end}")
        self.animations[name] = [start, end]
        return self

    def key(self, path, prop, frame, value, ease="linear"):
        if prop not in PROPERTIES:
            raise ValueError(f"track '{path}': unknown property '{prop}'")
        if ease not in EASES:
            raise ValueError(f"track '{path}.{prop}': unknown ease '{ease}'")
        if not isinstance(frame, int) or frame < 0:
            raise ValueError(f"track '{path}.{prop}': frame must be a whole number >= 0")
        keys = self.tracks.setdefault((path, prop), {})
        old = keys.get(frame)
        if old is not None and (old["value"] != _num(value) or old["ease"] != ease):
            raise ValueError(f"track '{path}.{prop}': two different keys at frame {frame}")
        keys[frame] = {"frame": frame, "value": _num(value), "ease": ease}
        return self

    def keys(self, path, prop, *keys):
        """keys: (frame, value) or (frame, value, ease) tuples."""
        for k in keys:
            self.key(path, prop, *k)
        return self

    def duration(self):
        last = [e for _, e in self.animations.values()]
        last += [f for keys in self.tracks.values() for f in keys]
        return max(last, default=0)

    def to_json(self):
        tracks = []
        for (path, prop), keys in self.tracks.items():
            out = []
            for f in sorted(keys):
                k = {"frame": f, "value": keys[f]["value"]}
                if keys[f]["ease"] != "linear":
                    k["ease"] = keys[f]["ease"]
                out.append(k)
            tracks.append({"node": path, "property": prop, "keys": out})
        return {"duration": self.duration(), "animations": dict(self.animations), "tracks": tracks}

    def check(self, root, where):
        problems = []
        for (path, prop), keys in self.tracks.items():
            if _find(root, path) is None:
                problems.append(f"{where}: track '{path}' names no node")
            frames = sorted(keys)
            for a, b in zip(frames, frames[1:]):
                ka, kb = keys[a], keys[b]
                if ka["ease"] == "step" or prop in ("visible", "image") or ka["value"] == kb["value"]:
                    continue
                for name, (s, e) in self.animations.items():
                    overlaps = a < e and b > s  # open interval (a, b) meets [s, e]
                    inside = s <= a and b <= e
                    if overlaps and not inside:
                        problems.append(f"{where}: '{path}.{prop}' tweens from frame {a} to {b},"
                                        f" across the edge of '{name}' [{s}, {e}]")
        return problems


def _find(root, path):
    if path == "":
        return root
    n = root
    for part in path.split("/"):
        if n.get("type") == "file":
            return n  # inside a nested file: its tree is checked where it is written
        n = next((c for c in n.get("children", []) if c.get("name") == part), None)
        if n is None:
            return None
    return n


def resolve(name):
    """Where the game finds an asset name, or None."""
    for folder in SEARCH_FOLDERS:
        p = os.path.join(ASSETS_DIR, folder, name)
        if os.path.isfile(p):
            return p
    return None


def _missing_assets(n, out):
    for key in ("image", "file"):
        if key in n and resolve(n[key]) is None:
            out.append(n[key])
    for c in n.get("children", []):
        _missing_assets(c, out)
    return out


def _dump(v, ind):
    """JSON with one node field or one key per line, short values kept on one line."""
    flat = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if not isinstance(v, (dict, list)) or not v:
        return flat
    parts = v.values() if isinstance(v, dict) else v
    if len(flat) <= 90 and not any(isinstance(x, dict) and x for x in parts):
        return flat
    inner = ind + "  "
    if isinstance(v, dict):
        items = [f"{inner}{json.dumps(k)}: {_dump(x, inner)}" for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + ind + "}"
    return "[\n" + ",\n".join(inner + _dump(x, inner) for x in v) + "\n" + ind + "]"


def write(path, root, timeline=None):
    """Writes the scene file at assets/<path>. Stops the build on a broken timeline."""
    doc = {"fps": timeline.fps if timeline else 60, "root": root}
    if timeline is not None:
        problems = timeline.check(root, path)
        if problems:
            sys.exit("scenelib: " + "\n scenelib: ".join(problems))
        doc["timeline"] = timeline.to_json()
    out = os.path.join(ASSETS_DIR, path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    text = _dump(doc, "") + "\n"
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)
    # Nested files and images of the other drawings may be written later in the same build.
    for name in _missing_assets(root, []):
        print(f"scenelib: warning: {path} names '{name}', not found under the search paths",
              file=sys.stderr)
    return out
