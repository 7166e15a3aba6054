"""Shared pieces for the scene scripts art/scenes/*.py, on top of tools/scenelib.py.

A generator does:   import screenlib; from scenelib import node, sprite, particle, file, Timeline, write
"""
import os
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from scenelib import ASSETS_DIR as ASSETS, SEARCH_FOLDERS as SEARCH, resolve  # noqa: E402


def png_size(name):
    """(w, h) of an image asset; falls back to the width/height of its SVG source."""
    p = resolve(name)
    if p and p.endswith(".png"):
        with open(p, "rb") as f:
            head = f.read(24)
        w, h = struct.unpack(">II", head[16:24])
        return w, h
    for folder in SEARCH:
        svg = os.path.join(ROOT, "art", "svg", folder, os.path.splitext(name)[0] + ".svg")
        if os.path.exists(svg):
            import re
            txt = open(svg).read(2000)
            w = float(re.search(r'width="([\d.]+)"', txt).group(1))
            h = float(re.search(r'height="([\d.]+)"', txt).group(1))
            return int(w), int(h)
    raise FileNotFoundError(name)


def screen_root(children, name="root"):
    """Root of a canvas-sized file: 960 x 640, so children sit in layer coordinates."""
    from scenelib import node
    return node(name, children, size=(960, 640))


def out_path(name):
    """Where the game finds the scene file `name`: with a folder under assets/,
    without one in assets/scenes/."""
    if "/" in name:
        return os.path.join(ASSETS, name)
    return os.path.join(ASSETS, "scenes", name)


def pivot_anchor(px, py, w, h):
    """Anchor of a part drawn on a w x h canvas whose pivot is (px, py) in SVG
    coordinates (y down)."""
    return (round(px / w, 4), round(1 - py / h, 4))


# ---------------------------------------------------------------- puppies
# The shared rigs (art/scenes/lib/rigs.py) build every puppy and the girl, so that all
# characters of the game match; the functions below only add what some screens need.
sys.path.insert(0, os.path.join(ROOT, "art", "scenes", "lib"))
import rigs  # noqa: E402

PUP_W, PUP_H = rigs.PUPPY_W, rigs.PUPPY_H
PUP_NECK = (110, PUP_H - 140)      # the head node's position in the puppy (y up)


def head_part(name, image, **fields):
    """A sprite drawn on the puppy canvas, placed as a child of the rig's "head" node."""
    from scenelib import sprite
    return sprite(name, image, position=(PUP_W / 2 - PUP_NECK[0], PUP_H / 2 - PUP_NECK[1]), **fields)


def child(n, name):
    return next(c for c in n.get("children", []) if c.get("name") == name)


def puppy(breed, name="", face_extra=(), **fields):
    """rigs.puppy with extra sprites drawn over the face (they turn with the head)."""
    p = rigs.puppy(breed, name, **fields)
    child(p, "head")["children"].extend(face_extra)
    return p
