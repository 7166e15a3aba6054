#!/usr/bin/env python3
"""rateusland.csb: the rate-us popup of the main menu (canvas-sized, canvas coordinates).

Children the game uses: "yes" (opens the store page) and "no". They are tested by their
boxes whatever their opacity, so on frame 0 and at the end of "rateusout" they wait
below the screen; nothing of the popup shows on those frames.
  "rateusShow": the card pops up, the stars twinkle in one by one, the buttons pop.
  "rateusout" : everything shrinks away; the buttons leave the screen.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
from scenelib import Timeline, node, sprite, write  # noqa: E402

CARD_AT = (480, 320)
# The answers stay clear of the menu's play button (380-580 x 192-392): the menu still
# hears taps while the popup is up, and play is tested first.
YES_AT, NO_AT = (631, 230), (742, 230)
BTN_SCALE = 0.85
OFF = -200                       # y of the buttons while the popup is away
STARS_X = (444, 516, 588, 660, 732)
STAR_Y = 380

PUP_AT = (290 - 110, 130)       # bottom-left corner of the puppy
pup = screenlib.puppy("dalmatian", "puppy", position=PUP_AT)
card = node("panel", [
    sprite("card", "misc/rateus/panel.png", position=(330, 230)),
    # the puppy and the stars in card coordinates (card origin = its bottom-left corner)
    dict(pup, position=[PUP_AT[0] - 150, PUP_AT[1] - 90]),
    *[sprite(f"star{i + 1}", "misc/rateus/star.png", position=(x - 150, STAR_Y - 90), scale=0)
      for i, x in enumerate(STARS_X)],
], size=(660, 460), anchor=(0.5, 0.5), position=CARD_AT, scale=0, opacity=0)

root = screenlib.screen_root([
    card,
    sprite("yes", "misc/popup/yes.png", position=(YES_AT[0], OFF), scale=0),
    sprite("no", "misc/popup/no.png", position=(NO_AT[0], OFF), scale=0),
])

tl = Timeline()
SHOW, OUT = (0, 48), (49, 72)
tl.anim("rateusShow", *SHOW)
tl.anim("rateusout", *OUT)

tl.keys("panel", "scale", (0, 0), (1, 0, "backOut"), (22, 1), (49, 1, "quadIn"), (64, 0))
tl.keys("panel", "opacity", (0, 0), (1, 0), (8, 255), (49, 255), (60, 255), (64, 0))
for i in range(5):
    s = 12 + i * 5
    tl.keys(f"panel/star{i + 1}", "scale", (0, 0), (s, 0, "backOut"), (s + 10, 1), (49, 1, "quadIn"), (58, 0))
for name, at, pop in (("yes", YES_AT, 20), ("no", NO_AT, 26)):
    tl.keys(name, "position", (0, (at[0], OFF), "step"), (1, at), (49, at, "step"), (64, (at[0], OFF)))
    tl.keys(name, "scale", (0, 0), (pop, 0, "backOut"), (pop + 12, BTN_SCALE), (49, BTN_SCALE, "quadIn"), (58, 0))
# the puppy wags while the card is up
tl.keys("panel/puppy/tail", "rotation", (0, 0), (20, 0, "sineInOut"), (28, 18, "sineInOut"),
        (36, -10, "sineInOut"), (44, 14, "sineInOut"), (48, 0))
tl.keys("panel/puppy/head", "rotation", (0, 0), (22, 0, "sineInOut"), (34, 6, "sineInOut"), (48, 0))
write("scenes/rateusland.csb", root, tl)
