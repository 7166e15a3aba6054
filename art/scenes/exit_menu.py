#!/usr/bin/env python3
"""exitMenu.csb (the leave-the-game dialog) and Armatures/black.csb (its dimming layer).

exitMenu.csb: child "text" is the dialog card (a node centred on the canvas, 560 x 440),
holding "yes" and "no" and a worried puppy asking "Exit?". The game tests the buttons
without regard to visibility, so whenever the dialog is closed (frame 0 and the end of
"exitOut") the card waits far below the screen, out of reach of any touch.
  "exitIn"  : the card drops in from above and bounces to rest.
  "exitOut" : the card sinks away below the screen.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
from scenelib import Timeline, node, rect, sprite, write  # noqa: E402

W, H = 560, 440
CENTRE = (480, 320)
AWAY = (480, -400)      # closed: the whole card (and yes/no) is below the screen
ABOVE = (480, 1000)     # where the drop starts

PUP_S = 0.8
pup = screenlib.puppy("golden", "puppy", position=(165 - 110 * PUP_S, 168), scale=PUP_S,
                  face_extra=[screenlib.head_part("sad", "misc/exitMenu/sadFaceGolden.png")])
card = node("text", [
    sprite("panel", "misc/exitMenu/panel.png", position=(W / 2, H / 2)),
    pup,
    sprite("bubble", "misc/exitMenu/bubble.png", position=(400, 300)),
    # Clear of the main menu's play button, which still hears taps under the dialog.
    sprite("yes", "misc/popup/yes.png", position=(110, 92)),
    sprite("no", "misc/popup/no.png", position=(450, 92)),
], size=(W, H), anchor=(0.5, 0.5), position=AWAY)

root = screenlib.screen_root([card])

tl = Timeline()
IN, OUT = (0, 48), (49, 72)
tl.anim("exitIn", *IN)
tl.anim("exitOut", *OUT)
tl.keys("text", "position",
        (0, AWAY, "step"), (1, ABOVE, "bounceOut"), (40, CENTRE),
        (49, CENTRE, "quadIn"), (72, AWAY))
# The puppy tips its head when the card lands, and the bubble pops.
tl.keys("text/puppy/head", "rotation", (0, 0), (38, 0, "sineInOut"), (44, -8, "sineInOut"), (48, -5))
tl.keys("text/puppy/head/earL", "rotation", (0, 0), (38, 0, "sineInOut"), (44, 10, "sineInOut"), (48, 8))
tl.keys("text/puppy/head/earR", "rotation", (0, 0), (38, 0, "sineInOut"), (44, -6, "sineInOut"), (48, -4))
tl.keys("text/bubble", "scale", (0, 0), (36, 0, "backOut"), (46, 1))
write("scenes/exitMenu.csb", root, tl)

# Dimming layer: full-screen black at 60 %.
shade = screenlib.screen_root([rect("black", (960, 640), (0, 0, 0), position=(480, 320), opacity=153)])
write("Armatures/black.csb", shade)
