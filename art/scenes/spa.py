#!/usr/bin/env python3
"""Level1.csb: the spa's bathroom (root 960 x 640, placed by the game at the centre of
the canvas, so children sit in layer coordinates).

Laid out for the bath: the puppy "dog" (a nested dog1.csb) sits in the tub so that its
body is under the hand hint (630, 330) and its right ear near (715, 380); the girl
("girl", a nested girl.csb) stands at the left; the bath tools stand on the counter at
their resting points ("shampo" (203, 94), "shower" (415, 68), "towel" (548, 55), the
tooth-brush cup "brush" (693, 80) with "brush1" standing in it, "droper" (863, 90)). The
left column stays free for next (45, 213), home (45, 306) and sound (45, 122);
"apppromotionbtn" is at the top right.

What the game finds here: the copies that follow the finger ("shampo1" with the emitter
"dropPart", "shower1" with "showerParticles", "towel1"), the invisible targets "dummy"
(the puppy's body) and "droper1" (its right ear), the dirt on the teeth "teethDummy"
(over the open mouth "teeth"), the emitters "bubble" and "toothPart", and the progress
bar "bar" with "inner" (scaled from its left edge, 0 at first).

Animations (60 frames a second):
  "btnIn"    0-45    the counter and its tools slide up into view (frame 0: below the screen)
  "shampo"   46-106  loop: the shampoo bounces and glows, asking to be picked
  "shower"   107-167 loop: the same for the shower
             185     rest pose: the pick-up frame of the shampoo, shower and towel
  "towel"    190-250 loop: the towel
  "brush"    251-311 loop: the tooth-brush cup
  "brushIn"  312-400 the brush rises out of its cup and the puppy opens its mouth wide
  "brush1"   401-461 loop: the brush bounces and glows; the mouth stays open
             475     rest pose with the mouth open: the pick-up frame of the brush
  "brushOut" 490-540 the brush goes back into its cup and the mouth closes
  "droper"   541-601 loop: the ear drops
             620     rest pose: the pick-up frame of the ear drops
  "dropMove" 630-810 the bottle turns over above the ear, three drops fall, it goes home
A highlight loop sets every other tool's glow and bounce back to rest at its ends, so
whichever loop the game starts, only one tool is asking to be picked.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
from scenelib import Timeline, file, node, particle, sprite, write  # noqa: E402

IMG = "misc/spa/"
GLOW = "misc/popup/glow.png"
DROP = 170                      # how far below its place each piece waits on frame 0
TRAY_AT = (530, 62)
# Shelf tools: name -> resting point (the counter's order, left to right).
TOOLS = {"shampo": (203, 94), "shower": (415, 68), "towel": (548, 55), "brush": (693, 80),
         "droper": (863, 90)}
BRUSH_IN_CUP = (693, 120)       # "brush1" standing in its cup, mostly hidden by it
BRUSH_REST = (693, 165)         # where the brush waits once it is out, and glides back to
MOUTH_AT = (630, 312)           # over the puppy's snout (its mouth is at about (630, 330))
MOUTH_SCALE = 0.9
EAR_AT = (712, 380)
DROPPER_OVER_EAR = (697, 474)   # the bottle upside down, its tip just above the ear

down = lambda p: (p[0], p[1] - DROP)  # noqa: E731


def glow(name, at):
    return sprite(name + "Glow", GLOW, position=at, opacity=0, scale=0.85)


root = screenlib.screen_root([
    sprite("bg", IMG + "bg.png", position=(480, 320)),
    file("girl", "girl.csb", position=(150, 105)),
    sprite("tubBack", IMG + "tubBack.png", position=(630, 280)),
    file("dog", "dog1.csb", position=(492, 178), scale=1.25),
    # the open mouth and the dirt on the teeth, shown while the teeth are brushed
    sprite("teeth", IMG + "teeth.png", position=MOUTH_AT, scale=MOUTH_SCALE, visible=False),
    sprite("teethDummy", IMG + "teethDummy.png", position=MOUTH_AT, scale=MOUTH_SCALE, visible=False),
    particle("toothPart", "particles/toothPart.plist", auto_start=False, position=(630, 318)),
    sprite("tubFront", IMG + "tubFront.png", position=(630, 185)),
    particle("bubble", "particles/bubble.plist", auto_start=False, position=(630, 300)),
    # the invisible targets: the puppy's body and its right ear
    node("dummy", size=(220, 190), anchor=(0.5, 0.5), position=(630, 335)),
    node("droper1", size=(60, 80), anchor=(0.5, 0.5), position=EAR_AT),
    sprite("tray", IMG + "tray.png", position=down(TRAY_AT)),
    *[glow(name, at) for name, at in TOOLS.items()],
    glow("brush1", (BRUSH_REST[0], BRUSH_REST[1] + 20)),
    sprite("shampo", IMG + "shampo.png", position=down(TOOLS["shampo"])),
    sprite("shower", IMG + "shower.png", position=down(TOOLS["shower"])),
    sprite("towel", IMG + "towel.png", position=down(TOOLS["towel"])),
    sprite("brush1", IMG + "brush1.png", position=down(BRUSH_IN_CUP)),
    sprite("brush", IMG + "brush.png", position=down(TOOLS["brush"])),
    sprite("earDrop", IMG + "earDrop.png", position=EAR_AT, opacity=0),
    sprite("droper", IMG + "droper.png", position=down(TOOLS["droper"])),
    # the copies in the hand: the bottle upside down, the shower head turned to the puppy
    sprite("shampo1", IMG + "shampo.png", position=TOOLS["shampo"], rotation=150, visible=False, children=[
        particle("dropPart", "particles/dropPart.plist", auto_start=False, position=(74, 118)),
    ]),
    sprite("shower1", IMG + "shower.png", position=TOOLS["shower"], rotation=135, visible=False, children=[
        particle("showerParticles", "particles/showerParticles.plist", auto_start=False, position=(110, 76)),
    ]),
    sprite("towel1", IMG + "towel.png", position=TOOLS["towel"], rotation=-12, visible=False),
    sprite("bar", IMG + "bar.png", position=(600, 556), children=[
        sprite("inner", IMG + "barInner.png", anchor=(0, 0.5), position=(18, 28), scale=(0, 1)),
    ]),
    sprite("apppromotionbtn", "misc/popup/moreApps.png", position=(895, 574)),
])

tl = Timeline()
ANIMS = [("btnIn", 0, 45), ("shampo", 46, 106), ("shower", 107, 167), ("towel", 190, 250),
         ("brush", 251, 311), ("brushIn", 312, 400), ("brush1", 401, 461), ("brushOut", 490, 540),
         ("droper", 541, 601), ("dropMove", 630, 810)]
for name, s, e in ANIMS:
    tl.anim(name, s, e)
span = {name: (s, e) for name, s, e in ANIMS}

# btnIn: the counter, then each tool a little after the one before it
tl.keys("tray", "position", (0, down(TRAY_AT), "cubicOut"), (18, TRAY_AT))
for i, name in enumerate(["shampo", "shower", "towel", "brush", "droper"]):
    at, s = TOOLS[name], 6 + i * 4
    tl.keys(name, "position", (0, down(at)), (s, down(at), "backOut"), (s + 21, at))
tl.keys("brush1", "position", (0, down(BRUSH_IN_CUP)), (21, down(BRUSH_IN_CUP), "backOut"),
        (42, BRUSH_IN_CUP))

# The highlight loops. Each keys every tool's bounce and glow at both its ends (at rest),
# and the asking tool's in between: two bounces while its glow breathes.
BOUNCERS = ["shampo", "shower", "towel", "brush", "brush1", "droper"]
for asking in BOUNCERS:
    s, e = span[asking]
    for name in BOUNCERS:
        if name == asking:
            continue
        for prop, rest in (("scale", 1), ("rotation", 0)):
            tl.keys(name, prop, (s, rest), (e, rest))
        tl.keys(name + "Glow", "opacity", (s, 0), (e, 0))
        tl.keys(name + "Glow", "scale", (s, 0.85), (e, 0.85))
    q = (e - s) // 4
    tl.keys(asking, "scale", (s, 1, "sineInOut"), (s + q, 1.12, "sineInOut"), (s + 2 * q, 1, "sineInOut"),
            (s + 3 * q, 1.12, "sineInOut"), (e, 1))
    tl.keys(asking, "rotation", (s, 0, "sineInOut"), (s + q, -6, "sineInOut"), (s + 2 * q, 0, "sineInOut"),
            (s + 3 * q, 6, "sineInOut"), (e, 0))
    tl.keys(asking + "Glow", "opacity", (s, 0, "sineInOut"), (s + 2 * q, 230, "sineInOut"), (e, 0))
    tl.keys(asking + "Glow", "scale", (s, 0.85, "sineInOut"), (s + 2 * q, 1.1, "sineInOut"), (e, 0.85))

# brushIn: the brush jumps out of its cup with a wiggle, the mouth opens with a pop
s, e = span["brushIn"]
tl.keys("brush1", "position", (s, BRUSH_IN_CUP, "backOut"), (s + 30, (BRUSH_REST[0], BRUSH_REST[1] + 25), "sineInOut"),
        (s + 50, BRUSH_REST))
tl.keys("brush1", "rotation", (s, 0, "sineInOut"), (s + 40, -12, "sineInOut"), (s + 58, 10, "sineInOut"),
        (s + 76, 0))
tl.keys("brush1", "scale", (s, 1), (s + 30, 1.15, "sineInOut"), (e, 1))
MOUTH_OPEN = s + 30
for part in ("teeth", "teethDummy"):
    tl.keys(part, "visible", (0, False), (MOUTH_OPEN, True))
    tl.keys(part, "scale", (0, [MOUTH_SCALE, 0.15]), (MOUTH_OPEN, [MOUTH_SCALE, 0.15], "backOut"),
            (MOUTH_OPEN + 18, MOUTH_SCALE))

# brushOut: back into the cup; the mouth closes behind it
s, e = span["brushOut"]
tl.keys("brush1", "position", (s, BRUSH_REST, "cubicIn"), (s + 30, BRUSH_IN_CUP))
for part in ("teeth", "teethDummy"):
    tl.keys(part, "scale", (s + 10, MOUTH_SCALE, "quadIn"), (s + 28, [MOUTH_SCALE, 0.15]))
    tl.keys(part, "visible", (s + 29, False))

# dropMove: the bottle upside down over the ear, three squeezes, a drop each, then home
s, e = span["dropMove"]
home = TOOLS["droper"]
# at rest up to the frame before, so that the pick-up frame 620 is the resting pose
for prop, rest in (("position", home), ("rotation", 0), ("scale", 1)):
    tl.key("droper", prop, s - 1, rest)
tl.keys("droper", "position", (s, DROPPER_OVER_EAR), (e - 30, DROPPER_OVER_EAR, "cubicInOut"), (e, home))
tl.keys("droper", "rotation", (s, 150, "sineInOut"), (s + 12, 160), (e - 30, 160, "cubicInOut"), (e, 0))
scale_keys = [(s, 1)]
TIP = (715, 421)
for i in range(3):
    sq = s + 24 + i * 40
    scale_keys += [(sq, 1, "quadOut"), (sq + 8, [1.08, 0.86], "quadIn"), (sq + 18, 1)]
    tl.keys("earDrop", "position", (sq + 8, TIP, "quadIn"), (sq + 28, (EAR_AT[0], EAR_AT[1] + 8)))
    tl.keys("earDrop", "opacity", (sq + 7, 0, "step"), (sq + 8, 255), (sq + 24, 255), (sq + 28, 0))
tl.keys("droper", "scale", *scale_keys, (e, 1))

write("scenes/Level1.csb", root, tl)
