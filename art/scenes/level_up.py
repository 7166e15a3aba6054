#!/usr/bin/env python3
"""levelUpMenu_0.csb: the reward popup shown when an activity is finished.

Canvas-sized (the game centres it on the canvas), so the buttons' boxes are in canvas
coordinates. Children the game uses: "home", "next_btn", "replay", "capture" (kept
hidden), "popup" with the sprite "Text", and the emitters "heart0", "heart1" and "star".
The file's own pose is the hidden one: the popup is brought in by its animations.
  "ToyRewardGiven" (1.4 s): the screen dims, the card pops, the trophy springs up,
                            the ribbon drops, the buttons pop in one by one.
  "TextAni" (loop, 1 s)   : the ribbon wobbles, the rays turn, "next" nods.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
from scenelib import Timeline, node, particle, rect, sprite, write  # noqa: E402

CARD_AT = (480, 350)
CARD_W, CARD_H = 600, 420
BTN_Y = 152
HOME_AT, REPLAY_AT, NEXT_AT = (320, BTN_Y), (480, BTN_Y), (640, BTN_Y)
HOME_S, REPLAY_S, NEXT_S = 1.15, 1.0, 1.3        # home/next are 96 px, replay 112 px

c = lambda x, y: (x - CARD_AT[0] + CARD_W / 2, y - CARD_AT[1] + CARD_H / 2)  # noqa: E731

popup = node("popup", [
    sprite("card", "misc/levelUp/panel.png", position=(CARD_W / 2, CARD_H / 2)),
    sprite("rays", "misc/levelUp/rays.png", position=c(480, 360), opacity=0),
    sprite("trophy", "misc/levelUp/trophy.png", position=c(480, 345), scale=0),
    sprite("Text", "misc/levelUp/text.png", position=c(480, 548), scale=0),
], size=(CARD_W, CARD_H), anchor=(0.5, 0.5), position=CARD_AT, scale=0)

root = screenlib.screen_root([
    rect("dim", (960, 640), (0, 0, 0), position=(480, 320), opacity=0),
    particle("heart0", "particles/hearts.plist", auto_start=False, position=(300, 60)),
    particle("heart1", "particles/hearts.plist", auto_start=False, position=(660, 60)),
    popup,
    particle("star", "particles/stars.plist", auto_start=False, position=(480, 380)),
    sprite("home", "misc/home.png", position=HOME_AT, scale=0),
    sprite("replay", "misc/popup/replay.png", position=REPLAY_AT, scale=0),
    sprite("next_btn", "misc/next.png", position=NEXT_AT, scale=0),
    sprite("capture", "misc/camera.png", position=(800, BTN_Y), scale=1, visible=False),
])

tl = Timeline()
GIVE, TEXT = (0, 84), (85, 144)
tl.anim("ToyRewardGiven", *GIVE)
tl.anim("TextAni", *TEXT)

tl.keys("dim", "opacity", (0, 0, "quadOut"), (14, 140))
tl.keys("popup", "scale", (0, 0, "backOut"), (22, 1))
tl.keys("popup/rays", "opacity", (0, 0), (18, 0, "quadOut"), (34, 230))
tl.keys("popup/trophy", "scale", (0, 0), (18, 0, "backOut"), (36, 1.15, "sineInOut"), (46, 1))
tl.keys("popup/trophy", "rotation", (0, 0), (30, 0, "sineInOut"), (38, -8, "sineInOut"),
        (46, 6, "sineInOut"), (54, 0))
tl.keys("popup/Text", "scale", (0, 0), (28, 0, "backOut"), (44, 1))
for name, at, s, pop in (("home", HOME_AT, HOME_S, 50), ("replay", REPLAY_AT, REPLAY_S, 58),
                         ("next_btn", NEXT_AT, NEXT_S, 66)):
    tl.keys(name, "scale", (0, 0), (pop, 0, "backOut"), (pop + 14, s))

# TextAni: keyed only inside its own range, starting and ending on the rest pose.
tl.keys("popup/Text", "scale", (85, 1, "sineInOut"), (100, 1.07, "sineInOut"), (115, 1, "sineInOut"),
        (130, 1.07, "sineInOut"), (144, 1))
tl.keys("popup/Text", "rotation", (0, 0), (85, 0, "sineInOut"), (100, -3, "sineInOut"),
        (130, 3, "sineInOut"), (144, 0))
tl.keys("popup/rays", "rotation", (0, 0), (85, 0), (144, 29.5))
tl.keys("next_btn", "scale", (85, NEXT_S, "sineInOut"), (114, NEXT_S * 1.08, "sineInOut"), (144, NEXT_S))
write("scenes/levelUpMenu_0.csb", root, tl)
