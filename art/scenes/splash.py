"""The splash: "promotion/loadingSc.csb".

A happy puppy wagging its tail under the title, and a row of paw prints that light up
one by one. "loadingAni" loops; "Empty" is the end state (every paw lit, the puppy at rest),
shown for the last half second before the main menu.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "lib"))

from scenelib import Timeline, node, sprite, write  # noqa: E402
import rigs  # noqa: E402

IMG = "promotion/loading/"
PAWS = 5
PAW_Y = 58
DIM, LIT = 90, 255

paws = [sprite(f"paw{i + 1}", IMG + "paw.png", position=(480 + (i - (PAWS - 1) / 2) * 72, PAW_Y),
               rotation=-12 if i % 2 else 12, scale=0.8, opacity=DIM)
        for i in range(PAWS)]
scale = 1.45
puppy_x = 480 - rigs.PUPPY_W * scale / 2
root = node("loadingSc", size=(960, 640), anchor=(0, 0), children=[
    sprite("bg", IMG + "bg.png", anchor=(0, 0)),
    rigs.puppy("golden", "puppy", position=(puppy_x, 112), scale=scale),
    sprite("title", IMG + "title.png", position=(480, 548)),
    node("loading", children=paws),
])

tl = Timeline()
loop = 90  # a second and a half
tl.anim("loadingAni", 0, loop)
tl.anim("Empty", loop + 1, loop + 1)
rigs.puppy_idle(tl, 0, loop, prefix="puppy/", wag=22, tilt=5, blink_at=50)
for i in range(PAWS):
    t = 6 + i * 12
    path = f"loading/paw{i + 1}"
    # dim, then a pop as it lights; all lit at the end of the loop, dim again as it wraps
    tl.keys(path, "scale", (0, 0.8), (t, 0.8, "quadOut"), (t + 7, 1.2, "sineInOut"), (t + 14, 1.0),
            (loop, 1.0), (loop + 1, 1.0))
    tl.keys(path, "opacity", (0, DIM), (t, DIM), (t + 5, LIT), (loop, LIT), (loop + 1, LIT))
tl.keys("title", "scale", (0, 1, "sineInOut"), (loop // 2, 1.04, "sineInOut"), (loop, 1), (loop + 1, 1))
write("promotion/loadingSc.csb", root, tl)
