#!/usr/bin/env python3
"""Level1.csb: the spa's bathroom (root 960 x 640, placed by the game at the centre of
the canvas, so children sit in layer coordinates).

Laid out for the bath: the puppy "dog" (a nested dog1.csb) sits in the tub so that its
body is under the hand hint (630, 330) and its right ear near (715, 380); the girl
("girl", a nested girl.csb) stands at the left; the bath tools stand on the counter at
their resting points ("shampo" (203, 94), "shower" (415, 68), "towel" (535, 55),
"droper" (863, 90)). The left column stays free for next (45, 213), home (45, 306) and
sound (45, 122); "apppromotionbtn" is at the top right.
  "btnIn"  : the counter and its tools slide up into view (frame 0: below the screen).
  "shampo" : loop; the shampoo bottle glows and bounces, asking to be picked.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens2"))
import s2lib  # noqa: E402
from scenelib import Timeline, file, sprite, write  # noqa: E402

IMG = "misc/spa/"
DROP = 170                      # how far below its place each piece waits on frame 0
TOOLS = [("shampo", (203, 94)), ("shower", (415, 68)), ("towel", (535, 55)), ("droper", (863, 90))]
TRAY_AT = (530, 62)

down = lambda p: (p[0], p[1] - DROP)  # noqa: E731

root = s2lib.screen_root([
    sprite("bg", IMG + "bg.png", position=(480, 320)),
    file("girl", "girl.csb", position=(150, 105)),
    sprite("tubBack", IMG + "tubBack.png", position=(630, 280)),
    file("dog", "dog1.csb", position=(492, 178), scale=1.25),
    sprite("tubFront", IMG + "tubFront.png", position=(630, 185)),
    sprite("tray", IMG + "tray.png", position=down(TRAY_AT)),
    sprite("shampoGlow", "misc/popup/glow.png", position=TOOLS[0][1], opacity=0),
    *[sprite(name, IMG + name + ".png", position=down(at)) for name, at in TOOLS],
    sprite("apppromotionbtn", "misc/popup/moreApps.png", position=(895, 574)),
])

tl = Timeline()
BTN_IN, SHAMPO = (0, 45), (46, 106)
tl.anim("btnIn", *BTN_IN)
tl.anim("shampo", *SHAMPO)

tl.keys("tray", "position", (0, down(TRAY_AT), "cubicOut"), (18, TRAY_AT))
for i, (name, at) in enumerate(TOOLS):
    s = 6 + i * 6
    tl.keys(name, "position", (0, down(at)), (s, down(at), "backOut"), (s + 21, at))

# shampo: two bounces per loop while the glow breathes
tl.keys("shampo", "scale", (46, 1, "sineInOut"), (61, 1.12, "sineInOut"), (76, 1, "sineInOut"),
        (91, 1.12, "sineInOut"), (106, 1))
tl.keys("shampo", "rotation", (46, 0, "sineInOut"), (61, -6, "sineInOut"), (76, 0, "sineInOut"),
        (91, 6, "sineInOut"), (106, 0))
tl.keys("shampoGlow", "opacity", (0, 0), (46, 0, "sineInOut"), (76, 230, "sineInOut"), (106, 0))
tl.keys("shampoGlow", "scale", (0, 0.85), (46, 0.85, "sineInOut"), (76, 1.1, "sineInOut"), (106, 0.85))
write("scenes/Level1.csb", root, tl)
