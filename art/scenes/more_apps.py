#!/usr/bin/env python3
"""promotion/moreappPromotionland.csb: the more-apps screen, eleven game tiles on two pages.

Children the game uses, all direct children of the root: "crossbtn" (close), "nextbtn"
(second page), "backbtn" (first page) and the tiles "exitAd_0" ... "exitAd_10" (sprites
whose pictures the game may replace with downloaded ones, stretched to the tile's box).
Page one holds tiles 0-7 in two rows of four, page two tiles 8-10 in one row over a
puppy ("pagePup") who wags hello when the page has come in.

The game tests a control by its visibility and box, and a closed page must not take a
touch, so a page that is not shown waits outside the canvas, where no finger reaches,
instead of being hidden: that way every animation may start from any page.
  "showScreen" : page one pops in, page two (and the back arrow) wait off to the side.
  "nextScreen" : page one slides out to the left, page two slides in from the right.
  "Empty"      : the screen fades away and ends with every control hidden.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
from scenelib import Timeline, rect, sprite, write  # noqa: E402

TILES = 11
PAGE_ONE = [(190 + 185 * (i % 4), 390 - 200 * (i // 4)) for i in range(8)]
PAGE_TWO = [(295 + 185 * i, 370) for i in range(3)]
PUP_SCALE = 0.55
PUP_AT = (480 - screenlib.PUP_W * PUP_SCALE / 2, 86)  # bottom-left corner, under the middle tile
HOME = PAGE_ONE + PAGE_TWO
AWAY = 960  # a page that is not shown sits one canvas width to the side
SOON = ["tileBlue", "tilePink", "tileGreen", "tileYellow"]

NEXT_AT, BACK_AT = (878, 290), (82, 290)
CROSS_AT = (885, 568)
DOTS = [(455, 62), (505, 62)]


def left(p):
    return (p[0] - AWAY, p[1])


def right(p):
    return (p[0] + AWAY, p[1])


tiles = [sprite(f"exitAd_{i}", f"misc/moreApps/{SOON[i % len(SOON)]}.png",
                position=HOME[i] if i < 8 else right(HOME[i]))
         for i in range(TILES)]
root = screenlib.screen_root([
    rect("shade", (960, 640), (0, 0, 0), position=(480, 320), opacity=150),
    sprite("panel", "misc/moreApps/panel.png", position=(480, 320)),
    sprite("dot1", "misc/moreApps/dot.png", position=DOTS[0]),
    sprite("dot2", "misc/moreApps/dot.png", position=DOTS[1]),
    sprite("dotOn", "misc/moreApps/dotOn.png", position=DOTS[0]),
    *tiles,
    screenlib.puppy("golden", "pagePup", position=right(PUP_AT), scale=PUP_SCALE),
    sprite("nextbtn", "misc/next.png", position=NEXT_AT),
    sprite("backbtn", "misc/next.png", position=left(BACK_AT), flipX=True),
    sprite("crossbtn", "misc/popup/close.png", position=CROSS_AT),
])

tl = Timeline()
SHOW, NEXT, EMPTY = (0, 40), (41, 80), (81, 100)
tl.anim("showScreen", *SHOW)
tl.anim("nextScreen", *NEXT)
tl.anim("Empty", *EMPTY)

for i in range(TILES):
    n = f"exitAd_{i}"
    if i < 8:
        pop = 2 + 3 * i
        tl.keys(n, "position", (0, HOME[i]), (41 + i % 4, HOME[i], "quadIn"), (56 + i % 4, left(HOME[i])))
        tl.keys(n, "scale", (0, 0), (pop, 0, "backOut"), (pop + 14, 1))
    else:
        k = i - 8
        tl.keys(n, "position", (0, right(HOME[i])), (48 + 3 * k, right(HOME[i]), "backOut"),
                (68 + 3 * k, HOME[i]))
        tl.keys(n, "scale", (0, 1))
    tl.keys(n, "visible", (0, True), (100, False))

# The puppy comes with page two, then wags and tilts its head.
tl.keys("pagePup", "position", (0, right(PUP_AT)), (52, right(PUP_AT), "backOut"), (72, PUP_AT))
tl.keys("pagePup/tail", "rotation", (0, 0), (70, 0, "sineInOut"), (74, 20, "sineInOut"), (78, -20, "sineInOut"),
        (80, 0))
tl.keys("pagePup/head", "rotation", (0, 0), (68, 0, "sineInOut"), (76, -8, "sineInOut"), (80, -6))
tl.keys("pagePup", "visible", (0, True), (100, False))

# The arrows and the page dots follow the pages.
tl.keys("nextbtn", "position", (0, NEXT_AT), (41, NEXT_AT, "quadIn"), (52, right(NEXT_AT)))
tl.keys("nextbtn", "scale", (0, 0), (24, 0, "backOut"), (36, 1))
tl.keys("backbtn", "position", (0, left(BACK_AT)), (56, left(BACK_AT), "backOut"), (72, BACK_AT))
tl.keys("dotOn", "position", (0, DOTS[0]), (41, DOTS[0], "quadInOut"), (60, DOTS[1]))
for n in ("nextbtn", "backbtn", "crossbtn", "panel", "shade", "dot1", "dot2", "dotOn"):
    tl.keys(n, "visible", (0, True), (100, False))

# Closing: the whole screen fades while the card shrinks a little.
tl.keys("", "opacity", (0, 255), (81, 255, "quadIn"), (97, 0))
tl.keys("panel", "scale", (0, 1), (81, 1, "quadIn"), (97, 0.85))

write("promotion/moreappPromotionland.csb", root, tl)
