#!/usr/bin/env python3
"""selection.csb: the garden where the child picks one of the four activities.

The game places the root at (0, 0) and hit-tests the children "spa", "eating",
"treatment" and "dressUp" (the four choice tiles) and "apppromotionbtn" (more apps) in
canvas coordinates. "bird" and "dog1".."dog3" are nested files with their own loops.
The bottom-right corner stays free for the sound button (750, 45) and home (830, 45).

The game runs two timelines of this file on the root at the same time, one playing
"ButtonAni" and one "btnBlink", both looped and started together. Both animations
therefore cover the same frames with the same keys, so the two never disagree:
"ButtonAni" is named for the tiles' bobbing, "btnBlink" for their twinkles.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
from scenelib import Timeline, file, sprite, write  # noqa: E402

CHOICES = [("spa", 135), ("eating", 365), ("treatment", 595), ("dressUp", 825)]
CHOICE_Y = 338
BOB = 7
LOOP = 120
# twinkle spots on each tile (tile coordinates, origin bottom-left) and when they flash
SPARKS = [((44, 168), 0), ((176, 70), 30), ((170, 178), 60), ((36, 62), 90)]

children = [
    sprite("bg", "misc/selection/bg.png", position=(480, 320)),
    file("bird", "birdFly_1.csb", position=(0, 470)),
    sprite("title", "misc/selection/title.png", position=(470, 588)),
]
for i, (name, x) in enumerate(CHOICES):
    spots = [SPARKS[(i + k) % 4] for k in (0, 2)]
    children.append(sprite(name, f"misc/selection/{name}.png", position=(x, CHOICE_Y), children=[
        sprite(f"shine{k + 1}", "misc/particles/sparkle.png", position=pos, scale=0)
        for k, (pos, _) in enumerate(spots)
    ]))
children += [
    # puppies are placed by their bottom-left corner
    file("dog1", "dog1.csb", position=(120 - 88, 14), scale=0.8),
    file("dog2", "dog2.csb", position=(335 - 88, 14), scale=0.8),
    file("dog3", "dog3.csb", position=(555 - 88, 14), scale=0.8),
    sprite("apppromotionbtn", "misc/popup/moreApps.png", position=(895, 574)),
]
root = screenlib.screen_root(children)

tl = Timeline()
tl.anim("ButtonAni", 0, LOOP)
tl.anim("btnBlink", 0, LOOP)
for i, (name, x) in enumerate(CHOICES):
    up = i % 2 == 0           # neighbours bob in turn
    lo, hi = (x, CHOICE_Y - BOB), (x, CHOICE_Y + BOB)
    a, b = (lo, hi) if up else (hi, lo)
    tl.keys(name, "position", (0, a, "sineInOut"), (LOOP // 2, b, "sineInOut"), (LOOP, a))
    r = 2 if up else -2
    tl.keys(name, "rotation", (0, -r, "sineInOut"), (LOOP // 2, r, "sineInOut"), (LOOP, -r))
    spots = [SPARKS[(i + k) % 4] for k in (0, 2)]
    for k, (_, t0) in enumerate(spots):
        t0 = (t0 + i * 15) % LOOP
        path = f"{name}/shine{k + 1}"
        seq = [(t0, 0, "quadOut"), (t0 + 10, 1.4, "quadIn"), (t0 + 24, 0)]
        if t0 + 24 > LOOP:          # keep every flash inside one loop
            seq = [(f - (t0 + 24 - LOOP), v, *e) for f, v, *e in seq]
        frames = [(0, 0)] + seq + [(LOOP, 0)]
        seen = {}
        for f, v, *e in frames:
            seen[f] = (f, v, *e)
        tl.keys(path, "scale", *sorted(seen.values()))
        tl.keys(path, "rotation", (0, 0), (seq[0][0], 0), (seq[-1][0], 90), (LOOP, 90))
write("scenes/selection.csb", root, tl)
