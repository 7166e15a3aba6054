#!/usr/bin/env python3
"""promotion/BigBannerland.csb: the full-screen banner of a promoted app.

Children the game uses: "cross" (close) and "white" (the picture it may replace with a
downloaded one). "cross" sits clear of the picture, so that closing never also counts as a
tap on the picture, and clear of the scenes' more-apps button at (895, 574) beneath it, so
that a second tap on the cross after the banner has gone opens nothing.
Animations: "ShowAdd" zooms the banner in; "Empty" shrinks it away and ends hidden.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402,F401  (puts tools/ on the path)
from scenelib import Timeline, rect, sprite, write  # noqa: E402

CROSS_AT = (885, 460)      # right of the picture (x <= 825), below the more-apps button (y >= 524)

root = screenlib.screen_root([
    rect("shade", (960, 640), (0, 0, 0), position=(480, 320), opacity=0),
    sprite("white", "promotion/BigBanner/banner.png", position=(445, 310), scale=0.3, opacity=0),
    sprite("cross", "misc/popup/close.png", position=CROSS_AT,
           scale=0, opacity=0),
])

tl = Timeline()
SHOW, EMPTY = (0, 40), (41, 58)
tl.anim("ShowAdd", *SHOW)
tl.anim("Empty", *EMPTY)

# ShowAdd: dim the screen, zoom the picture in with a little overshoot, pop the cross.
tl.keys("shade", "opacity", (0, 0, "quadOut"), (15, 150), (41, 150, "quadIn"), (55, 0))
tl.keys("white", "scale", (0, 0.3, "backOut"), (30, 1), (41, 1, "quadIn"), (53, 0.2))
tl.keys("white", "opacity", (0, 0), (12, 255), (41, 255, "quadIn"), (53, 0))
tl.keys("cross", "scale", (0, 0), (22, 0, "backOut"), (40, 1), (41, 1, "quadIn"), (49, 0))
tl.keys("cross", "opacity", (0, 0), (22, 0), (28, 255), (41, 255), (47, 0))
# Empty ends with nothing shown and nothing touchable (the game tests the cross's visibility).
for n in ("shade", "white", "cross"):
    tl.keys(n, "visible", (0, True), (58, False))

write("promotion/BigBannerland.csb", root, tl)
