#!/usr/bin/env python3
"""birdFly_1.csb: a little bird that flies across the sky of the selection, flapping.

The outer file places the root (90 x 70, bottom-left corner) at the left edge of the
screen at the height of the flight. In "fly" the child "flyer" crosses from just off
the left edge to just off the right (1140 points), waits off-screen, and the loop starts
again; "flyer/swoop" bobs up and down and the wings flap. One seamless loop of 10 s:
30 flaps of 20 frames.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
from scenelib import Timeline, node, sprite, write  # noqa: E402

W, H = 90, 70
START_X, END_X = -100, 1040
LOOP = 600       # frames
CROSS = 500      # frames spent crossing; the rest is spent off-screen
FLAP = 20


def bird(name):
    wing_anchor = screenlib.pivot_anchor(10, 10, 50, 40)
    swoop = node("swoop", [
        sprite("wingBack", "misc/birds/wing.png", position=(36, 44), anchor=wing_anchor,
               rotation=-20, opacity=170),
        sprite("body", "misc/birds/body.png", position=(W / 2, H / 2)),
        sprite("wing", "misc/birds/wing.png", position=(34, 40), anchor=wing_anchor),
    ], size=(W, H))
    flyer = node("flyer", [swoop], size=(W, H), position=(START_X, 0))
    return node(name, [flyer], size=(W, H), anchor=(0, 0))


def flap_keys(tl, prefix, start, end, period, up=-38, down=22):
    for f in range(start, end + 1, period // 2):
        i = (f - start) // (period // 2)
        tl.key(prefix + "wing", "rotation", f, up if i % 2 else down, "sineInOut")
        tl.key(prefix + "wingBack", "rotation", f, (up if i % 2 else down) - 20, "sineInOut")


root = bird("bird")
tl = Timeline()
tl.anim("fly", 0, LOOP)
tl.keys("flyer", "position", (0, (START_X, 0)), (CROSS, (END_X, 0)), (LOOP, (END_X, 0)))
flap_keys(tl, "flyer/swoop/", 0, LOOP, FLAP)
# gentle swoops: five up-and-downs on the way across
for i in range(0, 11):
    tl.key("flyer/swoop", "position", i * LOOP // 10, (0, 0 if i % 2 == 0 else -22), "sineInOut")
write("scenes/birdFly_1.csb", root, tl)
