#!/usr/bin/env python3
"""The vet room of the treatment activity and its pieces:

Level3.csb (root 960 x 640, placed by the game at the centre of the canvas, so children sit
in layer coordinates). The patient sits on the examination table with its chest at the
treatment spot: "dummy" (440..590 x 165..285) is what every instrument is dragged onto, and
the hint hand at (530, 175) points into it. The instrument shelf "grid" stands at the right
edge with "btn1".."btn4" (thermometer, x-ray, stethoscope, syringe; tested in the shelf's
space). Each instrument waits on the front of the table at the place the game slides it
back to: "thermometer" (610, 110), "xray" (580, 44), "scope" (445, 14), "injection"
(595, 137), "bandage" (620, 85). "working" is the bone board (Level3_Working.csb), hidden.
The girl ("girl") stands at the left above the bottom-left buttons.

Timeline (60 fps). Each instrument is hidden before its "...In" and after its "...Move",
so every pose frame shows only the instrument of its step:
  "btnIn", "shampo"          selectors drop in; selector 1 glows (loop)
  "gridIn"                   the shelf slides in from the right
  "meterIn", "meterBlink"    thermometer out of button 1; it glows (loop); 560 lifted
  "meterMove"                in the puppy's mouth, the reading rises, then it goes away
  "xrayIn", "xrayBlink"      the x-ray viewer; 905 lifted
  "xrayMove"                 held to the puppy: the screen shows the broken leg bone
  "scopeIn", "scopeBlink"    the stethoscope; 1270 lifted
  "scopeMove"                on the chest; a heart beats
  "injIn"                    the syringe; 120: tapped
  "sringe"                   the syringe fills from a little bottle
  "handP1"                   a hand taps the syringe (loop); 285 lifted
  "injectionApply"           a gentle poke on the haunch, the medicine goes in, a heart
  "bandageIn", "blink"       the bandage roll rolls in; it glows (loop); 1645 lifted
  "apply"                    it winds round the front leg and is gone

Level3Dogs.csb: "dog1" on the table, "dog2" waiting outside the room (right); "dog1": the
first patient hops on the table; "dog2": it hops down to the floor and the second one leaps
on. Level3_Dog1.csb / Level3_Dog2.csb: the puppies (rig in "centreBone2" / "centreBone",
each with a hidden "bandage" on its left front leg) and "ani1", an idle loop.

Level3_Working.csb: the bone board in layer coordinates: "boneShadow" (the outline, the
drop target), "boneFull" (hidden), pieces "bone1".."bone5" at their places on the sides.
"bone<n>" loops make piece n wiggle; frames 55, 145, 270, 400 and 535 show piece n lifted
(n = 1..5) with the earlier pieces in the outline; "boneMove<n>" snaps piece n into place
(after piece 5 the whole bone shines).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
import activitylib as act  # noqa: E402
from scenelib import Timeline, file, node, sprite, write  # noqa: E402

IMG = "misc/treatment/"
GLOW = "misc/popup/glow.png"


def hold_between_animations(tl):
    """Keys of one track that lie in different animations hold their value until the next
    key (a step) instead of tweening across an animation's edge, so each animation moves
    only what it keys and every pose frame shows a clean state."""
    ranges = list(tl.animations.values())
    for (path, prop), keys in tl.tracks.items():
        frames = sorted(keys)
        for a, b in zip(frames, frames[1:]):
            ka, kb = keys[a], keys[b]
            if ka["ease"] == "step" or ka["value"] == kb["value"]:
                continue
            if any(a < e and b > s and not (s <= a and b <= e) for s, e in ranges):
                ka["ease"] = "step"


def pulse_keys(tl, path, start, end, base=1.0, peak=1.12, wiggle=5):
    """A glow-and-wiggle loop on `path` (with a "glow" child), resting at both ends."""
    mid = (start + end) // 2
    q = (end - start) // 4
    tl.keys(path + "/glow", "opacity", (start, 0, "sineInOut"), (mid, 230, "sineInOut"), (end, 0))
    tl.keys(path, "scale", (start, base, "sineInOut"), (mid, base * peak, "sineInOut"), (end, base))
    tl.keys(path, "rotation", (start, 0, "sineInOut"), (start + q, -wiggle, "sineInOut"), (mid, 0, "sineInOut"),
            (start + 3 * q, wiggle, "sineInOut"), (end, 0))


def instrument(name, image, at, anchor, children=(), glow_scale=0.85):
    return sprite(name, IMG + image, [sprite("glow", GLOW, position=(0, 0), opacity=0, scale=glow_scale, z=-1),
                                      *children], position=at, anchor=anchor, visible=False)


def glow_at_centre(inst, w, h):
    inst["children"][0]["position"] = [w / 2, h / 2]
    return inst


# ------------------------------------------------------------------ the two puppies

TABLE_SPOT = (395, 148)          # bottom-left of the patient on the table
OUTSIDE = (1000, 148)            # the second puppy waits beyond the right edge
FLOOR_SPOT = (670, 4)            # where the first puppy sits once treated
LEG = (92, 49)                   # the left front leg on the puppy canvas (y up)


def dog_file(fname, rig_name, breed, phase, answer):
    rig = screenlib.rigs.reactive(screenlib.rigs.puppy(breed, rig_name))
    rig["children"].append(sprite("bandage", IMG + "legBandage.png", position=LEG, visible=False))
    root = node("root", [rig], size=(screenlib.PUP_W, screenlib.PUP_H), anchor=(0, 0))
    tl = Timeline()
    tl.anim("ani1", 0, 120)
    screenlib.rigs.puppy_idle(tl, 0, 120, prefix=rig_name + "/", phase=phase)
    answer(tl, 121, rig_name)  # its answer to a touch
    write("scenes/" + fname, root, tl)


dog_file("Level3_Dog1.csb", "centreBone2", "beagle", 0, screenlib.rigs.puppy_wiggle)
dog_file("Level3_Dog2.csb", "centreBone", "husky", 1, screenlib.rigs.puppy_hop)

dogs_root = screenlib.screen_root([
    file("dog1", "Level3_Dog1.csb", position=TABLE_SPOT),
    file("dog2", "Level3_Dog2.csb", position=OUTSIDE),
])
dtl = Timeline()
dtl.anim("dog1", 0, 40)
dtl.anim("dog2", 41, 170)
tx, ty = TABLE_SPOT
# the first patient: two happy hops on the table
dtl.keys("dog1", "position", (0, TABLE_SPOT, "quadOut"), (10, (tx, ty + 36), "quadIn"), (20, TABLE_SPOT, "quadOut"),
         (28, (tx, ty + 18), "quadIn"), (36, TABLE_SPOT), (40, TABLE_SPOT))
dtl.keys("dog1", "scale", (0, 1), (36, [1.06, 0.94], "quadOut"), (40, 1))
# the second: the first hops down to the floor, the second leaps over onto the table
dtl.keys("dog1", "position", (41, TABLE_SPOT, "quadOut"), (60, (560, 300), "quadIn"), (84, FLOOR_SPOT, "bounceOut"),
         (96, FLOOR_SPOT))
dtl.keys("dog1", "scale", (41, 1, "quadInOut"), (84, 0.7), (96, 0.7))
dtl.keys("dog2", "position", (0, OUTSIDE), (80, OUTSIDE, "quadOut"), (122, (720, 360), "quadIn"),
         (156, TABLE_SPOT, "bounceOut"), (170, TABLE_SPOT))
write("scenes/Level3Dogs.csb", dogs_root, dtl)

# ------------------------------------------------------------------ the bone board

SLOTS = {1: (497, 472), 2: (427, 472), 3: (462, 375), 4: (497, 278), 5: (427, 278)}
HOMES = {1: (672, 500), 2: (258, 500), 3: (258, 310), 4: (672, 340), 5: (672, 180)}
# bone n: its loop, the frame it is lifted at, and the snap into place
BONE_ANIMS = {1: ((1, 50), 55, (56, 86)), 2: ((91, 140), 145, (146, 176)), 3: ((181, 265), 270, (271, 301)),
              4: ((306, 395), 400, (401, 431)), 5: ((436, 530), 535, (536, 620))}
FULL_AT = 566

pieces = [sprite("bone%d" % n, IMG + ("boneShaft.png" if n == 3 else "boneLobe.png"), position=HOMES[n])
          for n in (3, 1, 2, 4, 5)]
work_root = screenlib.screen_root([
    sprite("panel", IMG + "panel.png", position=(465, 360)),
    sprite("boneShadow", IMG + "boneShadow.png", position=SLOTS[3]),
    *pieces,
    sprite("boneFull", IMG + "boneFull.png", position=SLOTS[3], visible=False),
])
wtl = Timeline()
for n, ((ls, le), lifted, (ms, me)) in BONE_ANIMS.items():
    wtl.anim("bone%d" % n, ls, le)
    wtl.anim("boneMove%d" % n, ms, me)
    b = "bone%d" % n
    wtl.keys(b, "position", (0, HOMES[n]), (ls, HOMES[n]), (le, HOMES[n]), (lifted, HOMES[n]), (ms, SLOTS[n]))
    ln = min(48, le - ls)
    mid = ls + ln // 2
    wtl.keys(b, "scale", (0, 1), (ls, 1, "sineInOut"), (mid, 1.14, "sineInOut"), (ls + ln, 1), (le, 1),
             (lifted, 1.15), (ms, 1.3, "backOut"), (ms + 18, 1), (me, 1))
    wtl.keys(b, "rotation", (0, 0), (ls, 0, "sineInOut"), (ls + ln // 4, -8, "sineInOut"), (mid, 0, "sineInOut"),
             (ls + 3 * ln // 4, 8, "sineInOut"), (ls + ln, 0), (le, 0))
wtl.keys("boneFull", "visible", (0, False), (FULL_AT, True))
wtl.keys("boneFull", "scale", (0, 1), (FULL_AT, 0.8, "backOut"), (FULL_AT + 20, 1.08, "sineInOut"),
         (FULL_AT + 36, 1, "sineInOut"), (FULL_AT + 48, 1.06, "sineInOut"), (620, 1))
hold_between_animations(wtl)
write("scenes/Level3_Working.csb", work_root, wtl)

# ------------------------------------------------------------------ the room

SEL1, SEL2 = (505, 470), (735, 420)
HIDDEN_Y = 760
GRID_AT, GRID_OUT = (835, 70), (1045, 70)
BTN = {n: (60, 363 - 106 * (n - 1)) for n in range(1, 5)}    # in the shelf's space, 8 points apart
BTN_CANVAS = {n: (GRID_AT[0] + x, GRID_AT[1] + y) for n, (x, y) in BTN.items()}

HOME = {"thermometer": (610, 110), "xray": (580, 44), "scope": (445, 14), "injection": (595, 137),
        "bandage": (620, 85)}

parts, tl = act.frame_parts(SEL1, SEL2, HIDDEN_Y, IMG + "select.png")

thermometer = instrument("thermometer", "thermometer.png", HOME["thermometer"], (22 / 150, 0.5), [
    sprite("level", IMG + "thermoLevel.png", anchor=(0, 0.5), position=(30, 24), scale=[0.15, 1]),
])
glow_at_centre(thermometer, 150, 48)
xray = glow_at_centre(instrument("xray", "xray.png", HOME["xray"], (0.5, 0)), 124, 108)
scope = glow_at_centre(instrument("scope", "scope.png", HOME["scope"], (0.5, 0)), 130, 140)
injection = glow_at_centre(instrument("injection", "injection.png", HOME["injection"], (0.5, 0.5), [
    sprite("liquid", IMG + "injLiquid.png", anchor=(0, 0), position=(37, 16), scale=[0, 1]),
]), 160, 52)
bandage = glow_at_centre(instrument("bandage", "bandage.png", HOME["bandage"], (0.5, 0.5)), 110, 84)

root = screenlib.screen_root([
    sprite("bg", IMG + "bg.png", position=(480, 320)),
    act.girl(),
    sprite("table", IMG + "table.png", position=(505, 85)),
    file("dogs", "Level3Dogs.csb"),
    node("dummy", position=(440, 165), size=(150, 120)),
    node("grid", [
        sprite("shelf", IMG + "grid.png", position=(60, 230)),
        *[sprite("btn%d" % n, IMG + img, position=BTN[n])
          for n, img in zip(range(1, 5), ("btnMeter.png", "btnXray.png", "btnScope.png", "btnInj.png"))],
    ], size=(120, 460), position=GRID_OUT),
    sprite("xrayView", IMG + "xrayView.png", [
        sprite("ring", IMG + "xrayRing.png", position=(99, 72), opacity=0),
    ], position=(505, 255), visible=False),
    sprite("heartBeat", IMG + "heartBeat.png", position=(610, 330), visible=False),
    thermometer, xray, scope,
    sprite("vial", IMG + "vial.png", position=(521, 190), rotation=180, visible=False),
    injection,
    sprite("handP", "hand-XS.png", position=(630, 101), visible=False, z=1),
    bandage,
    *parts,
    # the board covers the room, selectors included, while the bone is mended
    file("working", "Level3_Working.csb", visible=False),
])

A = {  # every animation of the room after the frame's own, in frames
    "sringe": (121, 240), "handP1": (241, 280), "injectionApply": (286, 436),
    "meterIn": (440, 480), "meterBlink": (481, 555), "meterMove": (561, 771),
    "xrayIn": (775, 815), "xrayBlink": (816, 900), "xrayMove": (906, 1150),
    "scopeIn": (1155, 1190), "scopeBlink": (1191, 1265), "scopeMove": (1271, 1560),
    "bandageIn": (1565, 1600), "blink": (1601, 1640), "apply": (1646, 1720),
    "injIn": (1725, 1765), "gridIn": (1770, 1810),
}
POSE = {"injection tapped": 120, "injection lifted": 285, "thermometer": 560, "xray": 905, "scope": 1270,
        "bandage": 1645}
for name, (s, e) in A.items():
    tl.anim(name, s, e)

# the shelf: out until the frame's own animations are over, in for every step after them
tl.keys("grid", "position", (0, GRID_OUT), (110, GRID_AT), (A["gridIn"][0], GRID_OUT, "backOut"),
        (A["gridIn"][1], GRID_AT))


def comes_out(name, anim, button, scale=1.0):
    """`name` appears on shelf button `button` and flies to its place on the table."""
    s, e = A[anim]
    tl.keys(name, "visible", (s, True))
    tl.keys(name, "position", (s, BTN_CANVAS[button], "backOut"), (e, HOME[name]))
    tl.keys(name, "scale", (s, 0.4 * scale, "backOut"), (e, scale))
    tl.keys(name, "rotation", (s, 0), (e, 0))


def lifted(name, frame):
    tl.keys(name, "visible", (frame, True))
    tl.keys(name, "position", (frame, HOME[name]))
    tl.keys(name, "scale", (frame, 1.12))
    tl.keys(name, "rotation", (frame, 0))
    tl.keys(name + "/glow", "opacity", (frame, 0))


def goes_away(name, end, at):
    tl.keys(name, "scale", (end - 14, at, "quadIn"), (end, 0))
    tl.keys(name, "visible", (end, False))


def offered(name, in_anim, blink_anim, button):
    """Hidden until `in_anim` brings it out of shelf button `button`; then it glows on the
    table (`blink_anim`) and is shown lifted at its pose frame."""
    tl.keys(name, "visible", (0, False))
    comes_out(name, in_anim, button)
    pulse_keys(tl, name, *A[blink_anim])
    tl.keys(name, "position", *[(f, HOME[name]) for f in A[blink_anim]])
    lifted(name, POSE[name])


def held_to(name, anim, approach, at, rotation):
    """From near the puppy, `name` settles at `at`, turned by `rotation`, for `anim`."""
    s, e = A[anim]
    tl.keys(name, "position", (s, approach, "quadOut"), (s + 24, at), (e, at))
    tl.keys(name, "rotation", (s, 0, "quadOut"), (s + 24, rotation), (e, rotation))
    tl.keys(name, "scale", (s, 1.12, "quadOut"), (s + 24, 1))


# thermometer: out of button 1, glows, in the puppy's mouth, the reading rises
offered("thermometer", "meterIn", "meterBlink", 1)
s, e = A["meterMove"]
held_to("thermometer", "meterMove", (520, 230), (548, 300), 28)
tl.keys("thermometer/level", "scale", (0, [0.15, 1]), (s + 40, [0.15, 1], "sineInOut"), (s + 140, [1, 1]),
        (e, [1, 1]))
goes_away("thermometer", e, 1)
tl.keys("thermometer/level", "scale", (e + 1, [0.15, 1]))

# x-ray: the viewer is held to the puppy and shows the broken bone, ringed
offered("xray", "xrayIn", "xrayBlink", 2)
s, e = A["xrayMove"]
tl.keys("xray", "position", (s, (515, 160), "quadOut"), (s + 20, (505, 130)), (e, (505, 130)))
tl.keys("xray", "scale", (s, 1.12, "quadOut"), (s + 20, 0.0), (e, 0.0))
tl.keys("xray", "visible", (s + 20, False))
tl.keys("xrayView", "visible", (0, False), (s + 16, True), (e, False))
tl.keys("xrayView", "scale", (0, 1), (s + 16, 0.3, "backOut"), (s + 40, 1), (e - 16, 1, "quadIn"), (e - 1, 0.2))
blinks = [(0, 0), (s + 50, 0)]
for i in range(4):
    f = s + 56 + i * 40
    blinks += [(f, 255, "step"), (f + 22, 0, "step")]
tl.keys("xrayView/ring", "opacity", *blinks, (e, 0))

# stethoscope: on the chest, a heart beats
offered("scope", "scopeIn", "scopeBlink", 3)
s, e = A["scopeMove"]
held_to("scope", "scopeMove", (500, 190), (504, 179), 24)
goes_away("scope", e, 1)
tl.keys("heartBeat", "visible", (0, False), (s + 30, True), (e - 10, False))
beats = [(0, 1), (s + 30, 0.6)]
for i in range(7):
    f = s + 40 + i * 32
    beats += [(f, 0.8, "quadOut"), (f + 6, 1.15, "quadIn"), (f + 12, 0.9, "quadOut"), (f + 18, 1.1, "quadIn"),
              (f + 26, 0.8)]
tl.keys("heartBeat", "scale", *beats, (e, 0.8))

# syringe: out of button 4; tapped (120) it fills from a little bottle; a hand shows it can
# be taken (loop); lifted (285); a gentle poke on the haunch, the medicine goes in
tl.keys("injection", "visible", (0, False))
tl.keys("injection", "visible", (POSE["injection tapped"], True))
tl.keys("injection", "position", (POSE["injection tapped"], HOME["injection"]))
tl.keys("injection", "scale", (POSE["injection tapped"], 1.05))
tl.keys("injection", "rotation", (POSE["injection tapped"], 0))
tl.keys("injection/glow", "opacity", (0, 0))
tl.keys("injection/liquid", "scale", (0, [0, 1]))
s, e = A["sringe"]
tl.keys("vial", "visible", (0, False), (s, True), (e - 10, False))
tl.keys("vial", "scale", (0, 1), (s, 0.2, "backOut"), (s + 18, 1), (e - 26, 1, "quadIn"), (e - 10, 0.2))
tl.keys("injection/liquid", "scale", (s + 24, [0, 1], "sineInOut"), (s + 84, [1, 1]), (e, [1, 1]))
tl.keys("injection", "scale", (s, 1.05), (e, 1))
s, e = A["handP1"]
tl.keys("handP", "visible", (0, False), (s, True), (e, True), (e + 1, False))
tl.keys("handP", "position", (0, (630, 101)), (s, (642, 88), "sineInOut"), (s + 20, (630, 101), "sineInOut"),
        (e, (642, 88)))
tl.keys("injection/glow", "opacity", (s, 0, "sineInOut"), (s + 20, 200, "sineInOut"), (e, 0))
lifted("injection", POSE["injection lifted"])
s, e = A["injectionApply"]
HAUNCH_AT = (619, 227)  # the tip rests on the far haunch
tl.keys("injection", "position", (s, (612, 236), "quadOut"), (s + 24, HAUNCH_AT), (e, HAUNCH_AT))
tl.keys("injection", "rotation", (s, -10, "quadOut"), (s + 24, -30), (e, -30))
tl.keys("injection", "scale", (s, 1.12, "quadOut"), (s + 24, 1))
tl.keys("injection/liquid", "scale", (s + 36, [1, 1], "sineInOut"), (s + 96, [0, 1]))
goes_away("injection", e - 20, 1)
tl.keys("heartBeat", "visible", (s + 100, True), (e, False))
tl.keys("heartBeat", "scale", (s + 100, 0.2, "backOut"), (s + 120, 1.1, "sineInOut"), (e - 10, 0.9), (e, 0.8))
tl.keys("heartBeat", "position", (0, (610, 330)), (s + 100, (600, 250), "sineInOut"), (e, (610, 330)))
comes_out("injection", "injIn", 4)

# bandage: rolls in from the bottom, glows, winds round the front leg and is gone
tl.keys("bandage", "visible", (0, False))
s, e = A["bandageIn"]
bx, by = HOME["bandage"]
tl.keys("bandage", "visible", (s, True))
tl.keys("bandage", "position", (s, (bx + 220, -60), "backOut"), (e, HOME["bandage"]))
tl.keys("bandage", "rotation", (s, 360, "quadOut"), (e, 0))
tl.keys("bandage", "scale", (s, 1), (e, 1))
pulse_keys(tl, "bandage", *A["blink"])
tl.keys("bandage", "position", *[(f, HOME["bandage"]) for f in A["blink"]])
lifted("bandage", POSE["bandage"])
s, e = A["apply"]
LEG_AT = (TABLE_SPOT[0] + LEG[0], TABLE_SPOT[1] + LEG[1])
tl.keys("bandage", "position", (s, (500, 220), "quadInOut"), (s + 20, LEG_AT), (e, LEG_AT))
tl.keys("bandage", "rotation", (s, 0), (s + 20, 0), (e - 10, 720))
tl.keys("bandage", "scale", (s, 1.12, "quadIn"), (s + 20, 0.7), (e - 10, 0.35))
tl.keys("bandage", "visible", (e - 10, False))

hold_between_animations(tl)
write("scenes/Level3.csb", root, tl)
