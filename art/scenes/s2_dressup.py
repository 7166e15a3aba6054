#!/usr/bin/env python3
"""DressUp.csb: the dressing room (root 960 x 640, placed by the game at (0, 0)).

The puppy being dressed stands on the stage in the middle ("dogs/dog1"; "dogs/dog2"
waits off-screen at the right until the child switches puppies), big enough for the
wear points (cap (440, 430), belt (470, 160), dress (530, 130), ribbon (480, 70)).
"select1" (right arrow) and "select2" (left arrow) switch puppies. "mainGrid" holds the
category buttons "btn1".."btn8" (dress, cap, belt, ribbon for each puppy; the game
hides 5-8 at first). "grid" is the item panel at the left (the game hides it and adds
the thumbnails at (47, 280), (47, 185), (47, 90) of its own coordinates), with the page
buttons "up" and "down". Bottom-left stays free for home (40, 42), camera (129.93, 42)
and sound (221.46, 42); "apppromotionbtn" is at the top right.
  "gridIn" : the category buttons slide in from the right (frame 0: off-screen).
  "blink"  : loop; the category buttons twinkle and the arrow nudges.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens2"))
import s2lib  # noqa: E402
import s2activity as act  # noqa: E402
from scenelib import Timeline, node, sprite, write  # noqa: E402

IMG = "misc/dressUp/"
PUP_S = 1.55
PUP_AT = (476 - 110 * PUP_S, 44)
MAIN_AT, MAIN_AWAY = (830, 70), (1000, 70)
CATS = ["catDress", "catCap", "catBelt", "catRibbon"]
BTN_Y = [385, 275, 165, 55]
SEL1, SEL2 = (770, 250), (200, 250)

buttons = []
for n in range(8):
    k = n % 4
    buttons.append(sprite(f"btn{n + 1}", IMG + CATS[k] + ".png", position=(55, BTN_Y[k]), children=[
        sprite("shine", "misc/particles/sparkle.png", position=(78, 80), scale=0),
    ]))

root = s2lib.screen_root([
    sprite("bg", IMG + "bg.png", position=(480, 320)),
    node("dogs", [
        s2lib.rigs.puppy("golden", "dog1", position=PUP_AT, scale=PUP_S),
        s2lib.rigs.puppy("dalmatian", "dog2", position=(1100, PUP_AT[1]), scale=PUP_S),
    ], size=(960, 640)),
    sprite("select1", IMG + "arrow.png", position=SEL1),
    sprite("select2", IMG + "arrow.png", position=SEL2, flipX=True),
    node("mainGrid", buttons, size=(120, 450), position=MAIN_AWAY),
    node("grid", [
        sprite("panel", IMG + "grid.png", position=(55, 200)),
        sprite("up", IMG + "pageUp.png", position=(55, 392)),
        sprite("down", IMG + "pageUp.png", position=(55, 10), flipY=True),
    ], size=(110, 400), position=(10, 120)),
    sprite("apppromotionbtn", act.MORE_APPS[0], position=act.MORE_APPS[1]),
])

tl = Timeline()
GRID_IN, BLINK = (0, 40), (41, 160)
tl.anim("gridIn", *GRID_IN)
tl.anim("blink", *BLINK)
tl.keys("mainGrid", "position", (0, MAIN_AWAY), (4, MAIN_AWAY, "backOut"), (34, MAIN_AT))
for n in range(8):
    k = n % 4
    t0 = BLINK[0] + 6 + k * 26
    p = f"mainGrid/btn{n + 1}/shine"
    tl.keys(p, "scale", (0, 0), (t0, 0, "quadOut"), (t0 + 10, 1.3, "quadIn"), (t0 + 24, 0))
    tl.keys(p, "rotation", (0, 0), (t0, 0), (t0 + 24, 90), (BLINK[1], 90))
tl.keys("select1", "position", (0, SEL1), (BLINK[0], SEL1, "sineInOut"), (BLINK[0] + 15, (SEL1[0] + 10, SEL1[1]), "sineInOut"),
        (BLINK[0] + 30, SEL1, "sineInOut"), (BLINK[0] + 45, (SEL1[0] + 10, SEL1[1]), "sineInOut"),
        (BLINK[0] + 60, SEL1), (BLINK[1], SEL1))
write("scenes/DressUp.csb", root, tl)
