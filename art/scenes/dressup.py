#!/usr/bin/env python3
"""The dressing room: DressUp.csb, DressUpSelection.csb, DressUpDog1.csb, DressUpDog2.csb.

DressUp.csb (root 960 x 640, placed by the game at (0, 0)): the puppy being dressed stands
on the stage in the middle ("dogs/dog1", the golden puppy; "dogs/dog2", the dalmatian,
waits off-screen at the right until the child switches). "rect" is the invisible drop
area over the stage puppy. "select1" (right arrow) brings puppy 2, "select2" (left arrow)
puppy 1. "mainGrid" holds the category buttons "btn1".."btn8" (dress, cap, belt, ribbon
for each puppy; the game hides 5-8 at first). "grid" is the item panel at the left (the
game hides it and adds the 80 x 80 thumbnails at (47, 280), (47, 185), (47, 90) of its
own coordinates) with the page buttons "up" and "down" (84 x 84 each). "selecItem" is the
thumbnail that follows the finger; "handP0".."handP7" point at the wear points (cap
(440, 430), belt (470, 160), dress (530, 130), ribbon (480, 70)), one per category.
Bottom-left stays free for home (40, 42), camera (129.93, 42) and sound (221.46, 42);
"apppromotionbtn" is at the top right.
  "gridIn" : the category buttons slide in from the right (frame 0: off-screen).
  "blink"  : loop; the category buttons twinkle and the arrows nudge.

DressUpSelection.csb: its timeline is run on "dogs": "dog2" walks puppy 1 off to the left
and puppy 2 in from the right, "dog1" the other way round.

DressUpDog1.csb / DressUpDog2.csb: a puppy (220 x 240, anchored at its bottom-left) with
"ani1" (idle loop). Puppy 1's rig is "centreBone2" with the worn slots "dress", "belt" and
"ribbon", and "cap" under "centreBone2/faceBone2", which turns with the head; puppy 2's the
same under "centreBone" and "faceBone". The slots are hidden until something is put on
them; their images are the wardrobe's crops (art/wardrobe.py), placed where they fit.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import screenlib  # noqa: E402
import activitylib as act  # noqa: E402
import wardrobe  # noqa: E402
from scenelib import Timeline, file, node, sprite, write  # noqa: E402

IMG = "misc/dressUp/"
PUP_S = 1.55
PUP_AT = (476 - 110 * PUP_S, 44)
PUP_LEFT, PUP_RIGHT = (-420, PUP_AT[1]), (1100, PUP_AT[1])
MAIN_AT, MAIN_AWAY = (830, 70), (1000, 70)
CATS = ["catDress", "catCap", "catBelt", "catRibbon"]
BTN_Y = [385, 275, 165, 55]
SEL1, SEL2 = (770, 250), (200, 250)
# Where a dropped item flies, by kind (dress, cap, belt, ribbon); the hands point there.
WEAR = [(530, 130), (440, 430), (470, 160), (480, 70)]
HAND_TIP = (-35, 36)   # the fingertip of "hand-XS.png" from its centre


# ---------------------------------------------------------------- the two puppies

def slot_position(kind):
    """Centre of a worn image's crop in the rig's coordinates (y up); caps in the face bone's."""
    x, y, w, h = wardrobe.CROP[kind]
    cx, cy = x + w / 2, screenlib.PUP_H - (y + h / 2)
    if kind == "cap":
        return cx - screenlib.PUP_NECK[0], cy - screenlib.PUP_NECK[1]
    return cx, cy


def dress_dog(number, breed, bone, face_bone, first_category, phase, blink, answer):
    rig = screenlib.rigs.reactive(screenlib.rigs.puppy(breed, bone))
    slot = lambda kind: sprite(kind, f"DressUp/item_{first_category + wardrobe.KINDS.index(kind)}/1.png",
                               position=slot_position(kind), visible=False)
    kids = rig["children"]  # tail, body, head
    head = kids.pop()
    # dress, belt and ribbon over the body and under the head, which hides the ribbon's
    # top under the chin; the cap turns with the head
    kids += [slot("dress"), slot("belt"), slot("ribbon"), head,
             node(face_bone, position=screenlib.PUP_NECK, children=[slot("cap")])]
    root = node(f"dog{number}", [rig], size=(screenlib.PUP_W, screenlib.PUP_H), anchor=(0, 0))
    tl = Timeline()
    tl.anim("ani1", 0, 120)
    screenlib.rigs.puppy_idle(tl, 0, 120, prefix=bone + "/", phase=phase, blink_at=blink)
    # the cap tilts with the head
    for f, key in sorted(tl.tracks[(bone + "/head", "rotation")].items()):
        tl.key(f"{bone}/{face_bone}", "rotation", f, key["value"], key["ease"])
    answer(tl, 121, bone)  # its answer to a touch
    write(f"scenes/DressUpDog{number}.csb", root, tl)


dress_dog(1, "golden", "centreBone2", "faceBone2", 0, 0, 70, screenlib.rigs.puppy_wiggle)
dress_dog(2, "dalmatian", "centreBone", "faceBone", 4, 1, 40, screenlib.rigs.puppy_hop)


def dogs_node():
    return node("dogs", [
        file("dog1", "DressUpDog1.csb", position=PUP_AT, scale=PUP_S),
        file("dog2", "DressUpDog2.csb", position=PUP_RIGHT, scale=PUP_S),
    ], size=(960, 640))


# The switch: the puppy that leaves trots out, the other one comes in with a little bounce.
tl = Timeline()
DOG2, DOG1 = (0, 54), (60, 114)
tl.anim("dog2", *DOG2)
tl.anim("dog1", *DOG1)
tl.keys("dog1", "position", (DOG2[0], PUP_AT, "quadIn"), (DOG2[0] + 30, PUP_LEFT),
        (DOG1[0], PUP_LEFT, "backOut"), (DOG1[1], PUP_AT))
tl.keys("dog2", "position", (DOG2[0], PUP_RIGHT), (DOG2[0] + 14, PUP_RIGHT, "backOut"), (DOG2[1], PUP_AT),
        (DOG1[0], PUP_AT, "quadIn"), (DOG1[0] + 30, PUP_RIGHT))
write("scenes/DressUpSelection.csb", dogs_node(), tl)


# ---------------------------------------------------------------- the room

buttons = []
for n in range(8):
    k = n % 4
    buttons.append(sprite(f"btn{n + 1}", IMG + CATS[k] + ".png", position=(55, BTN_Y[k]), children=[
        sprite("shine", "misc/particles/sparkle.png", position=(78, 80), scale=0),
    ]))

hands = []
for c in range(8):
    wx, wy = WEAR[c % 4]
    hands.append(sprite(f"handP{c}", "hand-XS.png", position=(wx - HAND_TIP[0], wy - HAND_TIP[1]),
                        visible=False))

root = screenlib.screen_root([
    sprite("bg", IMG + "bg.png", position=(480, 320)),
    dogs_node(),
    # the stage puppy's box: an item dropped so that it touches this is put on
    node("rect", position=(330, 56), size=(300, 370)),
    sprite("select1", IMG + "arrow.png", position=SEL1),
    sprite("select2", IMG + "arrow.png", position=SEL2, flipX=True),
    node("mainGrid", buttons, size=(120, 450), position=MAIN_AWAY),
    node("grid", [
        sprite("panel", IMG + "grid.png", position=(55, 200)),
        sprite("up", IMG + "pageUp.png", position=(55, 392)),
        sprite("down", IMG + "pageUp.png", position=(55, 0), flipY=True),
    ], size=(110, 400), position=(10, 120)),
    sprite("selecItem", "DressUp/item_0/small/1.png", position=(50, 330), visible=False),
] + hands + [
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
# both arrows nudge outwards, towards the puppy they bring
for name, (x, y), d in (("select1", SEL1, 10), ("select2", SEL2, -10)):
    tl.keys(name, "position", (0, (x, y)), (BLINK[0], (x, y), "sineInOut"), (BLINK[0] + 15, (x + d, y), "sineInOut"),
            (BLINK[0] + 30, (x, y), "sineInOut"), (BLINK[0] + 45, (x + d, y), "sineInOut"),
            (BLINK[0] + 60, (x, y)), (BLINK[1], (x, y)))
write("scenes/DressUp.csb", root, tl)
